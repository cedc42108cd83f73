// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's serial port: 4800 baud, 8 data bits, no parity, 2 stop bits,
// RTS raised, DCD and DSR ignored. Failures throw PlatformError with the error
// class the program's error handling expects. With the RTS/CTS handshake,
// what is written while the radio holds clear-to-send down waits in the port
// until it rises: whoever writes decides how long that may last (see
// platform/clear_to_send.h), and throws away what should not go later.
#include <cstddef>
#include <string>
#include <string_view>

namespace veltrano {

// One character on the line: start bit, 8 data bits, 2 stop bits at 4800 baud.
inline constexpr int characterMicros = 11 * 1'000'000 / 4800 + 1;  // 2292 us

// What the program and its trace are told of a port just opened.
struct PortOpening {
  // How the line runs: its handshake and its lock file ("RTS/CTS handshake,
  // lock /run/lock/LCK..ttyUSB0").
  std::string line;
  // Another process that has the device open too, and may take the radio's
  // replies ("process 1234 (rigctld)"); empty when there is none.
  std::string sharedWith;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens and locks the device; a port another program holds cannot be opened.
  virtual void open(const std::string& device) = 0;
  // What has not left the port by then is thrown away, not sent later;
  // nothing happens if it is not open.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Writes the bytes unchanged, into the port's queue also while the radio
  // holds clear-to-send down; a failing device is deviceGone.
  virtual void write(std::string_view text) = 0;
  // Whether the radio raises clear-to-send; always where the line runs
  // without the handshake, and where the device cannot tell.
  virtual bool clearToSend() = 0;
  // What was written and has not left the port is thrown away.
  virtual void discardOutput() = 0;
  // Characters written and still in the port, not yet on the line; 0 where
  // the device cannot tell (a pseudo-terminal passes them on at once).
  virtual std::size_t outputPending() = 0;
  virtual std::size_t waiting() = 0;  // characters received and not yet taken
  // Every waiting character, in arrival order, taken in one read; "" if none.
  virtual std::string takeAll() = 0;
  virtual int fd() const = 0;  // to wait on, -1 when closed
  // The last opening; empty while the port is closed.
  virtual PortOpening opening() const = 0;
};

}  // namespace veltrano
