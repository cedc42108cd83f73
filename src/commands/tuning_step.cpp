// Right and Left: the tuning step ten times larger or smaller, 10 Hz to
// 1 MHz, shown in the box at row 6, column 27.
#include <string_view>

#include "commands/dialogs.h"
#include "core/context.h"

namespace veltrano {

namespace {

struct StepText {
  int tuningStep;  // 10-Hz units
  std::string_view text;
};
constexpr StepText stepTexts[] = {{1, "10   HZ"},    {10, "100  HZ"},    {100, "1   KHZ"},
                                  {1000, "10  KHZ"}, {10000, "100 KHZ"}, {100000, "1   MHZ"}};
constexpr int smallestStep = 1;
constexpr int largestStep = 100000;

void showStep(Context& cx) {
  cx.put(6, 27, 0, 0, "       ");
  for (const StepText& s : stepTexts)
    if (s.tuningStep == cx.state.commands.tuningStep) cx.put(6, 27, 7, 0, s.text);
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
