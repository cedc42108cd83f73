// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace veltrano::sim {
namespace {

// Creates a pseudo-terminal pair and tracks which programs use its slave side. open prepares the
// master, then opens and configures the slave, and only then starts the inotify watch;
// takeOpenings later turns the queued events into the count in programs_. A failed setup step
// throws std::system_error made from errno.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

UniqueFd openRawSlave(const std::string& path) {
  UniqueFd slave(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave.valid()) {
    fail("open pseudo-terminal slave");
  }
  termios settings{};
  if (::tcgetattr(slave.get(), &settings) != 0) {
    fail("tcgetattr");
  }
  ::cfmakeraw(&settings);
  // Added to the eight data bits that cfmakeraw selects: two stop bits, modem control lines
  // ignored, receiver enabled.
  settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
  ::cfsetispeed(&settings, B4800);
  ::cfsetospeed(&settings, B4800);
  if (::tcsetattr(slave.get(), TCSANOW, &settings) != 0) {
    fail("tcsetattr");
  }
  return slave;
}

}  // namespace

PseudoTerminal::PseudoTerminal(UniqueFd master, UniqueFd slave, UniqueFd watch, std::string slavePath)
    : master_(std::move(master)),
      slave_(std::move(slave)),
      watch_(std::move(watch)),
      slavePath_(std::move(slavePath)) {}

PseudoTerminal PseudoTerminal::open() {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master.valid()) {
    fail("posix_openpt");
  }
  // The slave cannot be opened until the master has unlocked it, so this comes before
  // openRawSlave.
  if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
    fail("unlockpt");
  }
  std::array<char, 128> name{};
  if (::ptsname_r(master.get(), name.data(), name.size()) != 0) {
    fail("ptsname_r");
  }
  // The present flags are read first so that adding O_NONBLOCK keeps the others.
  const int flags = ::fcntl(master.get(), F_GETFL);
  if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    fail("fcntl");
  }
  std::string path(name.data());
  UniqueFd slave = openRawSlave(path);
  // Watched from now on: the radio's own opening above is not counted.
  UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!watch.valid() || ::inotify_add_watch(watch.get(), path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    fail("inotify");
  }
  return PseudoTerminal(std::move(master), std::move(slave), std::move(watch), std::move(path));
}

PseudoTerminal::Openings PseudoTerminal::takeOpenings() {
  Openings result;
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(watch_.get(), buffer.data(), buffer.size());
    // The watch descriptor does not block, so an empty queue makes read fail and ends the loop.
    if (n <= 0) {
      break;
    }
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      // Events vary in length: each header is followed by len bytes of name, which must be skipped
      // to reach the next event.
      at += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        programs_ = 1;  // the count is lost: better answer nobody than miss a program
      }
      if ((event.mask & IN_OPEN) != 0) {
        ++programs_;
      }
      // Only the step from 1 to 0 reports a close: after two opens, the first close leaves 1 and
      // the second sets closed. If another open follows in the same batch, closed and programThere
      // are both true.
      if ((event.mask & IN_CLOSE) != 0 && programs_ > 0 && --programs_ == 0) {
        result.closed = true;
      }
    }
  }
  result.programThere = programs_ > 0;
  return result;
}

void PseudoTerminal::discardUnread() {
  ::tcflush(master_.get(), TCOFLUSH);
  ::tcflush(slave_.get(), TCIFLUSH);
}

// Exclusive mode belongs to the terminal, not to the descriptor that set it, so the radio's own
// slave descriptor can clear it.
void PseudoTerminal::releaseExclusiveUse() { ::ioctl(slave_.get(), TIOCNXCL); }

}  // namespace veltrano::sim
