// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace veltrano::sim {

// Misbehaviour to order, for testing how the computer side copes. Each
// count N means "every Nth"; 0 switches the fault off. Commands are counted
// as they arrive (commands ignored during a silent spell do not count).
struct FaultOptions {
  int errorEvery = 0;   // answer "E;" (communication error) and do nothing
  int busyEvery = 0;    // answer "O;" (not processed) and do nothing
  int dropEvery = 0;    // lose every Nth character the radio sends
  int silentEvery = 0;  // ignore the Nth command and everything for silentFor
  std::chrono::milliseconds silentFor{0};
  int repeatReplies = 0;  // send every answer to a command this many times (0 or 1: once)
};

}  // namespace veltrano::sim
