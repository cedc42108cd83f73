// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/platform_error.h"
#include "platform/posix_clock.h"
#include "platform/unique_fd.h"

namespace veltrano {

namespace {

int openErrorClass(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return errorClass::deviceUnavailable;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
      return errorClass::permissionDenied;
    default:
      return errorClass::deviceIoError;
  }
}

// 4800 baud, 8 data bits, no parity, 2 stop bits, raw; the carrier line is
// ignored (CLOCAL) and the handshake is checked by hand before each write.
bool setLine(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B4800);
  ::cfsetospeed(&tio, B4800);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() { close(); }

void PosixSerialPort::open(const std::string& device) {
  close();
  UniqueFd fd(retryOnEintr([&] { return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
  if (!fd.valid()) {
    int err = errno;
    throw PlatformError(openErrorClass(err), device + ": " + std::strerror(err));
  }
  if (!::isatty(fd.get())) throw PlatformError(errorClass::badFileName, device + ": not a serial port");
  // One program at a time on the radio's port.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    throw PlatformError(errorClass::permissionDenied, device + ": in use by another program");
  }
  ::ioctl(fd.get(), TIOCEXCL);
  if (!setLine(fd.get())) {
    int err = errno;
    ::ioctl(fd.get(), TIOCNXCL);
    throw PlatformError(errorClass::deviceIoError, device + ": " + std::strerror(err));
  }
  // Raise RTS (and DTR); a pseudo-terminal has no modem lines and refuses this.
  int lines = TIOCM_RTS | TIOCM_DTR;
  ::ioctl(fd.get(), TIOCMBIS, &lines);
  ::tcflush(fd.get(), TCIOFLUSH);
  fd_ = std::move(fd);
  device_ = device;
}

void PosixSerialPort::close() {
  if (!fd_.valid()) return;
  ::ioctl(fd_.get(), TIOCNXCL);
  ::flock(fd_.get(), LOCK_UN);
  fd_.reset();
}

void PosixSerialPort::linkFailed(const char* what) {
  int err = errno;
  throw PlatformError(errorClass::deviceFault, device_ + ": " + what + ": " + std::strerror(err));
}

void PosixSerialPort::waitForClearToSend() {
  std::int64_t deadline = posix::monotonicMs() + ctsTimeoutMs;
  for (;;) {
    int lines = 0;
    // Where the device has no modem lines (a pseudo-terminal), CTS counts as raised.
    if (::ioctl(fd_.get(), TIOCMGET, &lines) != 0 || (lines & TIOCM_CTS)) return;
    if (posix::monotonicMs() >= deadline) {
      throw PlatformError(errorClass::deviceTimeout, device_ + ": no clear-to-send");
    }
    posix::sleepMs(10);
  }
}

void PosixSerialPort::write(std::string_view text) {
  if (!fd_.valid()) throw PlatformError(errorClass::deviceFault, "the radio's port is not open");
  waitForClearToSend();
  std::int64_t deadline = posix::monotonicMs() + ctsTimeoutMs;
  while (!text.empty()) {
    const ssize_t n = retryOnEintr([&] { return ::write(fd_.get(), text.data(), text.size()); });
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN) linkFailed("write");
    std::int64_t left = deadline - posix::monotonicMs();
    if (left <= 0) throw PlatformError(errorClass::deviceTimeout, device_ + ": the radio takes no more characters");
    pollfd p{fd_.get(), POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      errno = EIO;
      linkFailed("write");
    }
  }
}

std::size_t PosixSerialPort::waiting() {
  if (!fd_.valid()) return 0;
  int count = 0;
  if (::ioctl(fd_.get(), FIONREAD, &count) != 0) linkFailed("read");
  if (count > 0) return static_cast<std::size_t>(count);
  pollfd p{fd_.get(), POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
    errno = EIO;
    linkFailed("the device has gone");
  }
  return 0;
}

std::size_t PosixSerialPort::outputPending() {
  if (!fd_.valid()) return 0;
  int count = 0;
  if (::ioctl(fd_.get(), TIOCOUTQ, &count) != 0) linkFailed("write");
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::string PosixSerialPort::takeAll() {
  if (!fd_.valid()) return {};
  // The line discipline holds at most 4096 characters; one read takes them all.
  char buf[4096];
  const ssize_t n = retryOnEintr([&] { return ::read(fd_.get(), buf, sizeof buf); });
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  if (n < 0 && errno != EAGAIN) linkFailed("read");
  return {};
}

}  // namespace veltrano
