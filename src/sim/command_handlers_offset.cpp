// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "sim/command_handlers.h"
#include "sim/handler_support.h"

namespace veltrano::sim::handlers {
namespace {

// Each RU or RD moves the shared RIT/XIT offset by 20 Hz. Hamlib's TS-850
// support sets an offset by sending RC and then one RU or RD per 20 Hz,
// and reads the result back from the IF reply, so the radio steps by 20 Hz.

bool moveOffset(RadioState& radio, int direction) {
  radio.offsetHz = std::clamp(radio.offsetHz + direction * offsetStepHz, -maxOffsetHz, maxOffsetHz);
  return true;
}

}  // namespace

bool setRit(RadioState& radio, std::string_view p) { return setSwitch(radio.rit, p); }
bool setXit(RadioState& radio, std::string_view p) { return setSwitch(radio.xit, p); }

std::string readRit(const RadioState& radio, std::string_view) { return switchReply("RT", radio.rit); }
std::string readXit(const RadioState& radio, std::string_view) { return switchReply("XT", radio.xit); }
bool offsetUp(RadioState& radio, std::string_view) { return moveOffset(radio, +1); }
bool offsetDown(RadioState& radio, std::string_view) { return moveOffset(radio, -1); }

bool offsetClear(RadioState& radio, std::string_view) {
  radio.offsetHz = 0;
  return true;
}

}  // namespace veltrano::sim::handlers
