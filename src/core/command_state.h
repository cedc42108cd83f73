// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program-wide values of the command keys, back at their start values after a reset.
#include <string>

namespace veltrano {

struct CommandState {
  int toggleState = 0;  // the on/off digit the next toggle key sends
  int tuningStep = 0;   // in 10-Hz units
  std::string lastMeterCommand;
  // A held key: the stepping key (Up, Down, F6, F7, T, t, Right, Left) whose
  // step the last cycle sent, empty after any other key; and how many presses
  // the key being handled stands for, more than one when presses of the
  // stepping key were typed while its step was on the line.
  std::string steppingKey;
  int keyPresses = 0;
  int presses() const { return keyPresses > 1 ? keyPresses : 1; }
};

}  // namespace veltrano
