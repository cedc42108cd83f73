// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/platform_error.h"
#include "platform/posix_clock.h"
#include "platform/posix_device_users.h"

namespace veltrano {

namespace {

ErrorKind openErrorKind(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return ErrorKind::noSuchDevice;
    case EACCES:
    case EPERM:
      return ErrorKind::permissionDenied;
    default:
      return ErrorKind::ioError;
  }
}

// The device a path leads to (a /dev/serial/by-id link is followed); the
// path itself where it leads nowhere.
std::string realDevice(const std::string& device) {
  std::unique_ptr<char, decltype(&::free)> real(::realpath(device.c_str(), nullptr), &::free);
  return real ? std::string(real.get()) : device;
}

// "in use by process 1234 (minicom)", or without the process where nobody
// can be named.
std::string inUseBy(std::optional<pid_t> holder) {
  return "in use by " + (holder ? posix::processText(*holder) : std::string("another program"));
}

bool hasModemLines(int fd) {
  int lines = 0;
  return ::ioctl(fd, TIOCMGET, &lines) == 0;
}

// 4800 baud, 8 data bits, no parity, 2 stop bits, raw; the carrier line is
// ignored (CLOCAL); with the handshake the port holds back what it has to
// send while the radio's CTS is down (CRTSCTS), as the radio asks of it
// while it is busy.
bool setLine(int fd, termios tio, bool handshake) {
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  if (handshake) tio.c_cflag |= CRTSCTS;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B4800);
  ::cfsetospeed(&tio, B4800);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// The first other process that has the device open, and how many more.
std::string sharedWith(const std::string& realPath) {
  const std::vector<pid_t> others = posix::otherOpeners(realPath);
  if (others.empty()) return {};
  std::string text = posix::processText(others.front());
  if (others.size() > 1) text += " and " + std::to_string(others.size() - 1) + " more";
  return text;
}

}  // namespace

PosixSerialPort::PosixSerialPort(PosixPortOptions options)
    : options_(std::move(options)), lock_(options_.lockDirectories) {}

PosixSerialPort::~PosixSerialPort() { close(); }

void PosixSerialPort::open(const std::string& device) {
  close();
  const std::string real = realDevice(device);
  if (::access(real.c_str(), F_OK) != 0) {
    const int err = errno;
    throw PlatformError(openErrorKind(err), device + ": " + std::strerror(err));
  }
  // Another program's lock file is honoured before the device is touched.
  if (std::optional<pid_t> holder = lock_.take(real)) {
    throw PlatformError(ErrorKind::deviceInUse,
                        device + ": " + inUseBy(holder) + ", its lock file " + posix::lockFileName(real));
  }
  struct LockUntilOpen {
    posix::UucpLock& lock;
    bool kept = false;
    ~LockUntilOpen() {
      if (!kept) lock.release();
    }
  } held{lock_};
  UniqueFd fd(retryOnEintr([&] { return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }));
  if (!fd.valid()) {
    const int err = errno;
    // EBUSY: another program has it in the tty's exclusive mode.
    if (err == EBUSY) {
      const std::vector<pid_t> others = posix::otherOpeners(real);
      throw PlatformError(ErrorKind::deviceInUse,
                          device + ": " + inUseBy(others.empty() ? std::nullopt : std::optional(others.front())));
    }
    throw PlatformError(openErrorKind(err), device + ": " + std::strerror(err));
  }
  if (!::isatty(fd.get())) throw PlatformError(ErrorKind::otherFailure, device + ": not a serial port");
  // One program at a time on the radio's port.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    throw PlatformError(ErrorKind::deviceInUse, device + ": " + inUseBy(posix::flockHolder(real)));
  }
  ::ioctl(fd.get(), TIOCEXCL);
  termios found{};
  const bool modemLines = hasModemLines(fd.get());
  const bool handshake = modemLines && options_.hardwareHandshake;
  if (::tcgetattr(fd.get(), &found) != 0 || !setLine(fd.get(), found, handshake)) {
    const int err = errno;
    ::ioctl(fd.get(), TIOCNXCL);
    throw PlatformError(ErrorKind::ioError, device + ": " + std::strerror(err));
  }
  // Raise RTS (and DTR); a pseudo-terminal has no modem lines and refuses this.
  int lines = TIOCM_RTS | TIOCM_DTR;
  ::ioctl(fd.get(), TIOCMBIS, &lines);
  ::tcflush(fd.get(), TCIOFLUSH);
  held.kept = true;
  fd_ = std::move(fd);
  device_ = device;
  found_ = found;
  checksCts_ = handshake;
  opening_.line = handshake     ? "RTS/CTS handshake"
                  : !modemLines ? "no modem lines (a pseudo-terminal): no hardware handshake"
                                : "no handshake (three-wire cable)";
  opening_.line += lock_.path().empty() ? ", no lock file" : ", lock " + lock_.path();
  opening_.sharedWith = sharedWith(real);
}

void PosixSerialPort::close() {
  if (!fd_.valid()) return;
  // Nothing held back by a radio's clear-to-send goes when it comes back
  // (or at once, once the handshake is off), and closing does not wait for it.
  ::tcflush(fd_.get(), TCOFLUSH);
  // The line as it was found, as a terminal program leaves it.
  ::tcsetattr(fd_.get(), TCSANOW, &found_);
  ::ioctl(fd_.get(), TIOCNXCL);
  ::flock(fd_.get(), LOCK_UN);
  fd_.reset();
  lock_.release();
  opening_ = {};
}

void PosixSerialPort::linkFailed(const char* what) {
  int err = errno;
  throw PlatformError(ErrorKind::deviceGone, device_ + ": " + what + ": " + std::strerror(err));
}

bool PosixSerialPort::clearToSend() {
  if (!fd_.valid() || !checksCts_) return true;
  int lines = 0;
  // A device that cannot tell says so at its next read or write.
  return ::ioctl(fd_.get(), TIOCMGET, &lines) != 0 || (lines & TIOCM_CTS) != 0;
}

void PosixSerialPort::discardOutput() {
  if (fd_.valid() && ::tcflush(fd_.get(), TCOFLUSH) != 0) linkFailed("discard");
}

void PosixSerialPort::write(std::string_view text) {
  if (!fd_.valid()) throw PlatformError(ErrorKind::deviceGone, "the radio's port is not open");
  std::int64_t deadline = posix::monotonicMs() + fullPortWaitMs;
  while (!text.empty()) {
    const ssize_t n = retryOnEintr([&] { return ::write(fd_.get(), text.data(), text.size()); });
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN) linkFailed("write");
    std::int64_t left = deadline - posix::monotonicMs();
    if (left <= 0) throw PlatformError(ErrorKind::deviceTimeout, device_ + ": the radio takes no more characters");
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
  // No characters can mean a quiet radio or a lost device; a poll with zero timeout tells them
  // apart.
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
