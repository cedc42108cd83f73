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

void stepIncrease(Context& cx) {
  int& step = cx.state.commands.tuningStep;
  if (step < largestStep) step *= 10;
  showStep(cx);
}

void stepDecrease(Context& cx) {
  int& step = cx.state.commands.tuningStep;
  if (step > smallestStep) step /= 10;
  showStep(cx);
}

}  // namespace veltrano
