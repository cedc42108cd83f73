// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_fit.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltrano {
namespace {

// Checks how many rows of a 25-row screen a terminal of a given size can show, and how many a
// screen needs. Both answers turn on row 25. A terminal of 24 rows will do while that row looks
// empty; otherwise the answer is 0, as it is for one too short or too narrow.
TEST(TerminalFit, RowsShownByTerminalSizeAndWhatStandsOnRowTwentyFive) {
  struct Case {
    const char* name;
    int rows, columns;
    std::function<void(TextScreen&)> draw;
    int shown;
  };
  const auto nothing = [](TextScreen&) {};
  const auto onRow25 = [](int fg, int bg, const char* text) {
    return [=](TextScreen& s) {
      s.moveTo(25, 40);
      s.setColour(fg, bg);
      s.write(text);
      // Leaves row 25 again, so that the text written there decides the result and not the cursor.
      s.moveTo(1, 1);
    };
  };
  const Case cases[] = {
      {"80x25", 25, 80, nothing, 25},
      {"larger", 30, 100, onRow25(7, 0, "X"), 25},
      {"80x24, row 25 blank", 24, 80, nothing, 24},
      {"80x24, a letter on row 25", 24, 80, onRow25(7, 0, "X"), 0},
      {"80x24, a blank on a blue background", 24, 80, onRow25(7, 1, " "), 0},
      {"80x24, blanks in any foreground", 24, 80, onRow25(15, 0, "   "), 24},
      {"80x24, blinking blanks", 24, 80, onRow25(31, 0, " "), 24},
      {"80x24, cursor shown on row 25", 24, 80,
       [](TextScreen& s) {
         s.moveTo(25, 1);
         s.cursorVisible = true;
       },
       0},
      {"80x24, cursor hidden on row 25", 24, 80, [](TextScreen& s) { s.moveTo(25, 1); }, 24},
      {"80x23", 23, 80, nothing, 0},
      {"79x25", 25, 79, nothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    c.draw(screen);
    EXPECT_EQ(rowsShown(screen, c.rows, c.columns), c.shown);
  }
}

TEST(TerminalFit, RowsNeeded) {
  TextScreen screen;
  EXPECT_EQ(rowsNeeded(screen), 24);
  // The last cell takes the letter without scrolling, so it stays on row 25.
  screen.moveTo(25, 80);
  screen.write("x");
  EXPECT_EQ(rowsNeeded(screen), 25);
}

}  // namespace
}  // namespace veltrano
