#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace veltrano::sim {
namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void makeRaw(const std::string& path) {
  const UniqueFd slave(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave.valid()) {
    fail("open pseudo-terminal slave");
  }
  termios settings{};
  if (::tcgetattr(slave.get(), &settings) != 0) {
    fail("tcgetattr");
  }
  ::cfmakeraw(&settings);
  settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
  ::cfsetispeed(&settings, B4800);
  ::cfsetospeed(&settings, B4800);
  if (::tcsetattr(slave.get(), TCSANOW, &settings) != 0) {
    fail("tcsetattr");
  }
  // The settings stay with the pair after this descriptor closes.
}

}  // namespace

PseudoTerminal::PseudoTerminal(UniqueFd master, std::string slavePath)
    : master_(std::move(master)), slavePath_(std::move(slavePath)) {}

PseudoTerminal PseudoTerminal::open() {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master.valid()) {
    fail("posix_openpt");
  }
  if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
    fail("unlockpt");
  }
  std::array<char, 128> name{};
  if (::ptsname_r(master.get(), name.data(), name.size()) != 0) {
    fail("ptsname_r");
  }
  const int flags = ::fcntl(master.get(), F_GETFL);
  if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    fail("fcntl");
  }
  std::string path(name.data());
  makeRaw(path);
  return PseudoTerminal(std::move(master), std::move(path));
}

}  // namespace veltrano::sim
