// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

// Sets a position and a colour on a screen of 25 rows by 80 columns, writes or clears, then reads
// the cells and the cursor back.
TEST(TextScreen, WritesInTheColourInForceAndLeavesTheCursorBehind) {
  TextScreen s;
  // 26 is colour 10 plus 16 for blinking.
  s.setColour(26, 3);  // blinking light green on cyan
  s.moveTo(4, 72);
  s.write("USB");
  EXPECT_EQ(s.text(4, 72, 3), "USB");
  EXPECT_EQ(s.at(4, 72).fg, 10);
  EXPECT_TRUE(s.at(4, 72).blink);
  EXPECT_EQ(s.at(4, 72).bg, 3);
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 75);
}

TEST(TextScreen, ColumnEightyContinuesOnTheNextRow) {
  TextScreen s;
  s.moveTo(13, 79);
  s.write("abc");
  EXPECT_EQ(s.text(13, 79, 2), "ab");
  EXPECT_EQ(s.text(14, 1, 1), "c");
  s.moveTo(15, 1);
  // Eighty characters fill row 15 exactly, and the cursor is already on row 16 with nothing
  // written there.
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 16);
  EXPECT_EQ(s.column(), 1);
}

TEST(TextScreen, ClearFillsWithTheBackgroundInForce) {
  TextScreen s;
  s.setColour(15, 1);
  s.moveTo(9, 9);
  s.clear();
  EXPECT_EQ(s.at(25, 80).bg, 1);
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
}

TEST(TextScreen, LineEndOnTheLastRowScrolls) {
  TextScreen s;
  s.moveTo(2, 1);
  s.write("second");
  s.moveTo(25, 80);
  s.write("z");  // the last cell: no scroll yet
  EXPECT_EQ(s.text(25, 80, 1), "z");
  EXPECT_EQ(s.text(2, 1, 6), "second");
  // The line end moves the rows up by one: row 2 to row 1, row 25 to row 24.
  s.lineEnd();
  EXPECT_EQ(s.text(1, 1, 6), "second");
  EXPECT_EQ(s.text(24, 80, 1), "z");
}

}  // namespace
}  // namespace veltrano
