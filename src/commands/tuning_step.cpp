// SPDX-License-Identifier: GPL-3.0-or-later
// Right and Left: the tuning step ten times larger or smaller, 10 Hz to
// 1 MHz, shown in the box at row 6, column 27.
#include <string_view>

#include "commands/dialogs.h"
#include "core/context.h"
#include "display/radio_frame.h"

namespace veltrano {

namespace {

constexpr int smallestStep = 1;
constexpr int largestStep = 100000;

void showStep(Context& cx) {
  cx.put(6, 27, 0, 0, "       ");
  cx.put(6, 27, 7, 0, tuningStepText(cx.state.commands.tuningStep));
}

}  // namespace

// A held key: ten times a press, as far as the step goes.
void stepIncrease(Context& cx) {
  int& step = cx.state.commands.tuningStep;
  for (int press = 0; press < cx.state.commands.presses() && step < largestStep; ++press) step *= 10;
  showStep(cx);
}

void stepDecrease(Context& cx) {
  int& step = cx.state.commands.tuningStep;
  for (int press = 0; press < cx.state.commands.presses() && step > smallestStep; ++press) step /= 10;
  showStep(cx);
}

}  // namespace veltrano
