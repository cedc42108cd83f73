// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program-wide values of the command keys, back at their start values after a reset.
#include <string>

namespace veltrano {

struct CommandState {
  int toggleState = 0;  // the on/off digit the next toggle key sends
  int tuningStep = 0;   // in 10-Hz units
  std::string lastMeterCommand;
};

}  // namespace veltrano
