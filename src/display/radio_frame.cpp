// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/radio_frame.h"

#include <string>

#include "core/context.h"
#include "display/help_screens.h"
#include "display/screen_routines.h"

namespace veltrano {

namespace {

// The two panels of the frame's bottom row: black slots between grey bars.
void drawPanel(Context& cx, int column) {
  cx.put(10, column, 0, 0, "    ");
  cx.put(10, column + 4, 7, 7, " ");
  cx.put(10, column + 5, 0, 0, "    ");
  cx.put(10, column + 9, 7, 7, " ");
  cx.put(10, column + 10, 0, 0, "    ");
}

struct StepText {
  int tuningStep;  // 10-Hz units
  std::string_view text;
};
constexpr StepText stepTexts[] = {{1, "10   HZ"},    {10, "100  HZ"},    {100, "1   KHZ"},
                                  {1000, "10  KHZ"}, {10000, "100 KHZ"}, {100000, "1   MHZ"}};

}  // namespace

std::string_view tuningStepText(int tuningStep) {
  for (const StepText& s : stepTexts)
    if (s.tuningStep == tuningStep) return s.text;
  return {};
}

void drawRadioFrame(Context& cx) {
  const std::string& blankLine = cx.state.display.blankLine;
  cx.locate(1, 1);
  cx.colour(1, 7);
  for (int row = 1; row <= 11; ++row) cx.print(blankLine);
  for (int row = 2; row <= 8; ++row) cx.put(row, 4, 0, 0, std::string(74, ' '));
  const char screw[] = "\xF9";
  for (auto [row, column] : {std::pair{1, 2}, {1, 79}, {11, 2}, {11, 79}}) cx.put(row, column, 0, 7, screw);
  cx.put(6, 26, 11, 0, "[");
  cx.colour(7, 0);
  // The step box shows the step in force: after a full-screen function the
  // arrows still tune by it. Before the start values, the first step.
  std::string_view step = tuningStepText(cx.state.commands.tuningStep);
  cx.printLine(step.empty() ? stepTexts[0].text : step);
  cx.put(6, 34, 11, 0, "]");
  cx.put(7, 27, 15, 0, "  inc  ");
  cx.put(10, 26, 1, 7, "KENWOOD HF TRANSCEIVER TS-850S");
  cx.put(12, 1, 15, 1, blankLine);
  cx.put(12, 28, 15, 1, "KENWOOD VELTRANO");
  // For as long as the rig server lets in more than this computer's user.
  if (const std::string& warning = cx.settings.rigServerWarning; !warning.empty())
    cx.put(12, screenColumns + 1 - static_cast<int>(warning.size()), 15, 4, warning);
  drawPanel(cx, 4);
  drawPanel(cx, 64);
  cx.put(messageRow, 1, 0, 3, blankLine);
}

void returnToRadioScreen(Context& cx) {
  cx.colour(0, 0);
  cx.locate(1, 1);
  cx.clearScreen();
  drawRadioFrame(cx);
  showHelpScreen1(cx);
  cx.state.display.radioScreenHidden = false;
  cx.redrawRadioDisplay();
}

}  // namespace veltrano
