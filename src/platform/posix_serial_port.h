// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <termios.h>

#include <string>
#include <vector>

#include "platform/posix_port_lock.h"
#include "platform/serial_port.h"
#include "platform/unique_fd.h"

namespace veltrano {

struct PosixPortOptions {
  // RTS/CTS hardware flow control where the line has modem lines; off for a
  // three-wire cable (receive, transmit and ground only), whose CTS never rises.
  bool hardwareHandshake = true;
  // Where the UUCP lock files are.
  std::vector<std::string> lockDirectories{"/run/lock", "/var/lock"};
};

// The radio's port on a POSIX tty (a USB-serial adapter, a real UART, or a
// pseudo-terminal standing in for the radio). The port is the program's
// alone while it is open: a UUCP lock file, an flock and the tty's exclusive
// mode keep other programs off, and the line settings it found are put back
// when it closes.
class PosixSerialPort : public SerialPort {
 public:
  // How long a write waits for room in a port that is full (the radio has
  // held clear-to-send down for kilobytes) before it gives up.
  static constexpr int fullPortWaitMs = 1000;

  explicit PosixSerialPort(PosixPortOptions options = {});
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override;

  void open(const std::string& device) override;
  void close() override;
  bool isOpen() const override { return fd_.valid(); }
  void write(std::string_view text) override;
  bool clearToSend() override;
  void discardOutput() override;
  std::size_t outputPending() override;
  std::size_t waiting() override;
  std::string takeAll() override;
  int fd() const override { return fd_.get(); }
  PortOpening opening() const override { return opening_; }

 private:
  [[noreturn]] void linkFailed(const char* what);
  PosixPortOptions options_;
  posix::UucpLock lock_;
  UniqueFd fd_;
  std::string device_;
  termios found_{};         // the line settings as the port was found
  bool checksCts_ = false;  // the line has modem lines and the handshake is on
  PortOpening opening_;
};

}  // namespace veltrano
