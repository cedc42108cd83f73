// T and t: the PL tone one place up or down the radio's list of 38, from the
// tone number the radio reported last.
#include <string>

#include "commands/dialogs.h"
#include "common/text.h"
#include "link/context.h"

namespace veltrano {

namespace {
constexpr int toneCount = 38;
}

void toneStep(Context& cx, ToneDirection direction) {
  int n = static_cast<int>(numericValue(cx.state.display.currentToneNumber));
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
