// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "sim/pseudo_terminal.h"
#include "sim/transceiver.h"

namespace veltrano::sim {

struct LineSettings {
  // Characters leave at the pace of 4800 baud with 2 stop bits.
  bool pacing = true;
  // Time the radio takes before it starts a reply. The real radio often
  // needs more than a second; the default keeps everyday use brisk.
  Millis latency{20};
};

enum class Direction { fromComputer, fromRadio };
using TraceSink = std::function<void(Direction, std::string_view)>;

// Eleven bits a character (start, eight data, two stop) at 4800 baud.
constexpr std::chrono::nanoseconds characterTime{11'000'000'000 / 4800};

// Runs the radio on the master side of a pseudo-terminal until stopFd
// becomes readable, asleep while nothing happens. While no program has the
// slave open, whatever the radio sends is lost, as on a serial cable with
// nobody at the other end.
void runSerialLine(PseudoTerminal& line, int stopFd, Transceiver& radio, const LineSettings& settings,
                   const TraceSink& trace);

}  // namespace veltrano::sim
