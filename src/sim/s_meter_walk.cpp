// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/s_meter_walk.h"

#include <algorithm>

#include "sim/radio_state.h"

namespace veltrano::sim {

SMeterWalk::SMeterWalk(std::uint32_t seed) : generator_(seed), value_(static_cast<int>(3 + generator_() % 10)) {}

int SMeterWalk::step() {
  // Down, stay, stay, up: the needle mostly rests and drifts slowly.
  const int move = static_cast<int>(generator_() % 4);
  const int delta = move == 0 ? -1 : move == 3 ? +1 : 0;
  value_ = std::clamp(value_ + delta, 0, maxSMeter);
  return value_;
}

}  // namespace veltrano::sim
