// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port that records in the CAT trace everything that goes over the
// port it wraps: each write and each take of received characters, the port's
// opening and closing, and every failure with its error number. The wrapped
// port's behaviour, failures included, is passed on unchanged.
#include "platform/cat_trace.h"
#include "platform/serial_port.h"

namespace veltrano {

class TracedSerialPort : public SerialPort {
 public:
  TracedSerialPort(SerialPort& port, CatTrace& trace) : port_(port), trace_(trace) {}

  void open(const std::string& device) override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  void write(std::string_view text) override;
  // A change of clear-to-send is a line of its own ("clear-to-send down").
  bool clearToSend() override;
  void discardOutput() override;
  std::size_t outputPending() override;
  std::size_t waiting() override;
  std::string takeAll() override;
  int fd() const override { return port_.fd(); }
  PortOpening opening() const override { return port_.opening(); }

 private:
  SerialPort& port_;
  CatTrace& trace_;
  bool clearToSend_ = true;  // as last seen
};

}  // namespace veltrano
