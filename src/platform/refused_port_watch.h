// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port that notes each device it was refused for lack of permission
// (error class 70), so the program can say after its end how to get access.
// The wrapped port's behaviour, failures included, is passed on unchanged.
#include <string>
#include <vector>

#include "platform/serial_port.h"

namespace veltrano {

class RefusedPortWatch : public SerialPort {
 public:
  explicit RefusedPortWatch(SerialPort& port) : port_(port) {}

  void open(const std::string& device) override;
  void close() override { port_.close(); }
  bool isOpen() const override { return port_.isOpen(); }
  void write(std::string_view text) override { port_.write(text); }
  std::size_t outputPending() override { return port_.outputPending(); }
  std::size_t waiting() override { return port_.waiting(); }
  std::string takeAll() override { return port_.takeAll(); }
  int fd() const override { return port_.fd(); }

  // Each refused device once, in the order of the first refusal.
  const std::vector<std::string>& refusedDevices() const { return refused_; }

 private:
  SerialPort& port_;
  std::vector<std::string> refused_;
};

}  // namespace veltrano
