// SPDX-License-Identifier: GPL-3.0-or-later
// T and t: the PL tone one place up or down the radio's list of 38, from the
// tone number the radio reported last.
#include <string>

#include "commands/dialogs.h"
#include "common/text.h"
#include "core/context.h"

namespace veltrano {

namespace {
constexpr int toneCount = 38;
}

void toneStep(Context& cx, ToneDirection direction) {
  // No tone number known, or none of the 38: as 0.
  int n = fieldNumber(cx.state.display.currentToneNumber, 0, toneCount).value_or(0);
  if (direction == ToneDirection::up) {
    if (n > toneCount - 1) n = 0;
    n = n + 1;
  } else {
    if (n < 2) n = toneCount + 1;
    n = n - 1;
  }
  const std::string toneText = (n < 10 ? "0" : "") + std::to_string(n);
  cx.state.link.pendingCommand = "tn" + toneText + ";" + "if;";
}

}  // namespace veltrano
