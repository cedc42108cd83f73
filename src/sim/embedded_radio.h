// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "sim/serial_line.h"
#include "sim/transceiver.h"

namespace veltrano::sim {

struct SimulatorOptions {
  TransceiverSettings radio;
  LineSettings line;
  TraceSink trace;  // called on the radio's thread; may be empty
};

// A simulated TS-850S inside this process. The constructor creates a
// pseudo-terminal; open devicePath() as the radio's serial port (raw mode,
// 4800 8N2 as for the real cable). start() runs the radio on a background
// thread; stop() or the destructor ends it.
class EmbeddedRadio {
 public:
  explicit EmbeddedRadio(SimulatorOptions options = {});  // throws std::system_error
  ~EmbeddedRadio();
  EmbeddedRadio(EmbeddedRadio&&) noexcept;
  EmbeddedRadio& operator=(EmbeddedRadio&&) noexcept;
  EmbeddedRadio(const EmbeddedRadio&) = delete;
  EmbeddedRadio& operator=(const EmbeddedRadio&) = delete;

  // The slave device, for example "/dev/pts/7"; valid from construction on.
  std::string devicePath() const;
  void start();          // does nothing if already running
  void stop() noexcept;  // waits for the radio's thread; does nothing if not running
  bool running() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace veltrano::sim
