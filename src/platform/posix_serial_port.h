// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/serial_port.h"
#include "platform/unique_fd.h"

namespace veltrano {

// The radio's port on a POSIX tty (a USB-serial adapter, a real UART, or a
// pseudo-terminal standing in for the radio).
class PosixSerialPort : public SerialPort {
 public:
  // How long a write waits for the radio's clear-to-send before it gives up.
  static constexpr int ctsTimeoutMs = 1000;

  PosixSerialPort() = default;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;
  ~PosixSerialPort() override;

  void open(const std::string& device) override;
  void close() override;
  bool isOpen() const override { return fd_.valid(); }
  void write(std::string_view text) override;
  std::size_t outputPending() override;
  std::size_t waiting() override;
  std::string takeAll() override;
  int fd() const override { return fd_.get(); }

 private:
  void waitForClearToSend();
  [[noreturn]] void linkFailed(const char* what);
  UniqueFd fd_;
  std::string device_;
};

}  // namespace veltrano
