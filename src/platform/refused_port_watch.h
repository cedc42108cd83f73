// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port that notes what the program should say about its ports once
// the terminal is back: each device it was refused for lack of permission
// (permissionDenied), so the program can say how to get access; each port it
// found in use by another program, with who has it; and each port it opened
// while another process had it open too. The wrapped port's behaviour,
// failures included, is passed on unchanged.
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
  bool clearToSend() override { return port_.clearToSend(); }
  void discardOutput() override { port_.discardOutput(); }
  std::size_t outputPending() override { return port_.outputPending(); }
  std::size_t waiting() override { return port_.waiting(); }
  std::string takeAll() override { return port_.takeAll(); }
  int fd() const override { return port_.fd(); }
  PortOpening opening() const override { return port_.opening(); }

  // Each refused device once, in the order of the first refusal.
  const std::vector<std::string>& refusedDevices() const { return refused_; }
  // Lines for standard error, each once, in the order they came about:
  // "veltrano: /dev/ttyUSB0: in use by process 1234 (minicom)\n".
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  void note(std::string line);
  SerialPort& port_;
  std::vector<std::string> refused_;
  std::vector<std::string> notes_;
};

}  // namespace veltrano
