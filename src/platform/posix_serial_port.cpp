#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform_error.h"
#include "platform/posix_clock.h"

namespace veltrano {

namespace {

int openErrorClass(int err) {
  switch (err) {
    case ENOENT: case ENXIO: case ENODEV: return errorClass::deviceUnavailable;
    case EACCES: case EPERM: case EBUSY: case EWOULDBLOCK: return errorClass::permissionDenied;
    default: return errorClass::deviceIoError;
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
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    throw PlatformError(openErrorClass(err), device + ": " + std::strerror(err));
  }
  if (!::isatty(fd)) {
    ::close(fd);
    throw PlatformError(errorClass::badFileName, device + ": not a serial port");
  }
  // One program at a time on the radio's port.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw PlatformError(errorClass::permissionDenied, device + ": in use by another program");
  }
  ::ioctl(fd, TIOCEXCL);
  if (!setLine(fd)) {
    int err = errno;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    throw PlatformError(errorClass::deviceIoError, device + ": " + std::strerror(err));
  }
  // Raise RTS (and DTR); a pseudo-terminal has no modem lines and refuses this.
  int lines = TIOCM_RTS | TIOCM_DTR;
  ::ioctl(fd, TIOCMBIS, &lines);
  ::tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  device_ = device;
}

void PosixSerialPort::close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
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
    if (::ioctl(fd_, TIOCMGET, &lines) != 0 || (lines & TIOCM_CTS)) return;
    if (posix::monotonicMs() >= deadline) {
      throw PlatformError(errorClass::deviceTimeout, device_ + ": no clear-to-send");
    }
    posix::sleepMs(10);
  }
}

void PosixSerialPort::write(std::string_view text) {
  if (fd_ < 0) throw PlatformError(errorClass::deviceFault, "the radio's port is not open");
  waitForClearToSend();
  std::int64_t deadline = posix::monotonicMs() + ctsTimeoutMs;
  while (!text.empty()) {
    ssize_t n = ::write(fd_, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) linkFailed("write");
    std::int64_t left = deadline - posix::monotonicMs();
    if (left <= 0) throw PlatformError(errorClass::deviceTimeout, device_ + ": the radio takes no more characters");
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      errno = EIO;
      linkFailed("write");
    }
  }
}

std::size_t PosixSerialPort::waiting() {
  if (fd_ < 0) return 0;
  int count = 0;
  if (::ioctl(fd_, FIONREAD, &count) != 0) linkFailed("read");
  if (count > 0) return static_cast<std::size_t>(count);
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
    errno = EIO;
    linkFailed("the device has gone");
  }
  return 0;
}

std::size_t PosixSerialPort::outputPending() {
  if (fd_ < 0) return 0;
  int count = 0;
  if (::ioctl(fd_, TIOCOUTQ, &count) != 0) linkFailed("write");
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::string PosixSerialPort::takeAll() {
  if (fd_ < 0) return {};
  // The line discipline holds at most 4096 characters; one read takes them all.
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) linkFailed("read");
    return {};
  }
}

}  // namespace veltrano
