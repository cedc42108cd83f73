// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/radio_state.h"

// Small pieces the command handlers share.
namespace veltrano::sim::handlers {

// A single "0"/"1" parameter.
std::optional<bool> parseSwitch(std::string_view p);
// Sets an on/off switch from a "0"/"1" parameter.
bool setSwitch(bool& target, std::string_view p);
// The reply to reading a switch: its letters and "0" or "1".
std::string switchReply(std::string_view name, bool on);
// A parameter of digits whose value must lie within [low, high].
std::optional<int> parseInRange(std::string_view p, int low, int high);
// Sets target to the number p holds when it lies from low to high; false otherwise.
bool setInRange(int& target, std::string_view p, int low, int high);
// A mode digit that MD and MW accept: TUNE is only ever reported.
std::optional<Mode> parseSelectableMode(char c);
bool frequencyInRange(long hz);
// What tuning commands act on: the receive VFO, or the memory working copy
// in memory mode.
long& receiveHz(RadioState& radio);
Mode& receiveMode(RadioState& radio);

}  // namespace veltrano::sim::handlers
