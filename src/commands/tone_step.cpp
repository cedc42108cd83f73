// SPDX-License-Identifier: GPL-3.0-or-later
// T and t: the PL tone one place up or down the radio's list of tones, from
// the tone number the radio reported last (a held key: one place a press).
#include <string>

#include "cat/radio_facts.h"
#include "commands/dialogs.h"
#include "common/text.h"
#include "core/context.h"

namespace veltrano {

void toneStep(Context& cx, ToneDirection direction) {
  // No tone number known, or none of the radio's: as 0.
  int n = fieldNumber(cx.state.display.currentToneNumber, 0, radioToneCount).value_or(0);
  // A held key: one place a press, round the list as one press goes.
  for (int press = 0; press < cx.state.commands.presses(); ++press) {
    if (direction == ToneDirection::up) {
      if (n > radioToneCount - 1) n = 0;
      n = n + 1;
    } else {
      if (n < 2) n = radioToneCount + 1;
      n = n - 1;
    }
  }
  cx.state.link.pendingCommand = "tn" + twoDigits(n) + ";" + "if;";
}

}  // namespace veltrano
