// SPDX-License-Identifier: GPL-3.0-or-later
// The screen reader itself, on captures as tmux writes them: the other tests
// lean on it to say which colour a cell has.
#include "screen_capture.h"

#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

TEST(ScreenCapture, PlainTextFillsCellsAndPadsShortRows) {
  const ScreenCapture s("ab\n\xe2\x96\xba x\n", 6, 3);
  EXPECT_EQ(s.text(1), "ab    ");
  EXPECT_EQ(s.text(2, 1, 3), "\xe2\x96\xba x");
  EXPECT_EQ(s.at(2, 1).glyph, "\xe2\x96\xba");
  EXPECT_EQ(s.text(3), "      ");
  EXPECT_EQ(s.at(9, 9).glyph, " ");
  EXPECT_TRUE(s.rowContains(2, " x"));
  EXPECT_FALSE(s.contains("abx"));
}

TEST(ScreenCapture, SgrColoursCarryOverFromRowToRow) {
  // As tmux writes them: bright colours as 9x, the state running on across
  // the end of a row; blue (terminal 4) is PC colour 1.
  const ScreenCapture s("\x1b[34m\x1b[47m \x1b[30mX\n\x1b[92mUSB\x1b[39m\x1b[49m.", 4, 2);
  EXPECT_EQ(s.at(1, 1).style, (CellStyle{1, 7}));
  EXPECT_EQ(s.at(1, 2).style, (CellStyle{0, 7}));
  EXPECT_EQ(s.at(2, 1).glyph, "U");
  EXPECT_EQ(s.at(2, 1).style, (CellStyle{10, 7}));
  EXPECT_EQ(s.at(2, 4).style, (CellStyle{kDefaultColour, kDefaultColour}));
}

TEST(ScreenCapture, ExtendedColoursBlinkAndReset) {
  const ScreenCapture s("\x1b[38;5;10;48;5;6mA\x1b[5;1mB\x1b[0mC\x1b[38:5:13mD\x1b[25;22mE", 5, 1);
  EXPECT_EQ(s.at(1, 1).style, (CellStyle{10, 3}));
  const CellStyle b = s.at(1, 2).style;
  EXPECT_TRUE(b.blink);
  EXPECT_TRUE(b.bold);
  EXPECT_EQ(s.at(1, 3).style, CellStyle{});
  EXPECT_EQ(s.at(1, 4).style.foreground, 13);
  EXPECT_EQ(ScreenCapture("\x1b[31;46mx\x1b[38;5;200;93my", 2, 1).at(1, 1).style, (CellStyle{4, 3}));
  EXPECT_EQ(ScreenCapture("\x1b[38;5;200mx", 1, 1).at(1, 1).style.foreground, 200);
  EXPECT_EQ(ScreenCapture("x\x1b[93my", 2, 1).at(1, 2).style.foreground, 14);
  EXPECT_FALSE(s.at(1, 5).style.blink);
  EXPECT_EQ(describe(b), "10 on 3, bold, blinking");
}

TEST(ScreenCapture, DumpNumbersRows) {
  const ScreenCapture s("hi", 12, 2);
  const std::string dump = s.dump();
  EXPECT_NE(dump.find(" 1 |hi          |"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 2 |            |"), std::string::npos) << dump;
}

TEST(FrequencyField, ReadsAndWritesTheRadioScreensForm) {
  EXPECT_EQ(frequencyFromField(" 14.195.00"), 1419500);
  EXPECT_EQ(frequencyFromField("  3.750.00"), 375000);
  EXPECT_EQ(frequencyFromField("   .500.00"), 50000);
  EXPECT_EQ(frequencyFromField("          "), -1);
  EXPECT_EQ(frequencyFromField(" 14.195.0x"), -1);
  EXPECT_EQ(frequencyField(1419501), " 14.195.01");
  EXPECT_EQ(frequencyField(375000), "  3.750.00");
  EXPECT_EQ(frequencyField(50000), "   .500.00");
}

}  // namespace
}  // namespace e2e
