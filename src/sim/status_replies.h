// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "sim/radio_state.h"

namespace veltrano::sim {

// The IF reply without its ";": always 37 characters.
std::string informationReply(const RadioState& radio);
// The MR reply without its ";": the MW layout starting with "MR".
std::string memoryReadReply(const RadioState& radio, bool splitHalf, int channel);

}  // namespace veltrano::sim
