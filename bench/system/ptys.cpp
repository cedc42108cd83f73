// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptys.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace bench {

namespace {

// Sets up pseudo-terminals as raw serial ports and writes to them without blocking. RadioPty opens
// the master first, because the slave's path comes from it; a step that fails leaves slave_ at -1,
// so ok() is false. Its own slave and a port from openLikeAPort get the same line settings here.
void makeRaw(int fd) {
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  tio.c_cflag |= CSTOPB | CLOCAL | CREAD;
  ::cfsetispeed(&tio, B4800);
  ::cfsetospeed(&tio, B4800);
  ::tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace

RadioPty::RadioPty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  device_ = ::ptsname(master_);
  slave_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ >= 0) makeRaw(slave_);
}

RadioPty::~RadioPty() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

int RadioPty::unread() const {
  // Stays 0 if the ioctl fails.
  int n = 0;
  ::ioctl(master_, FIONREAD, &n);
  return n;
}

int openLikeAPort(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) makeRaw(fd);
  return fd;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // The descriptor is full: each wait for room lasts up to a second. After a false return, the
      // first part of the text may already have been sent.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace bench
