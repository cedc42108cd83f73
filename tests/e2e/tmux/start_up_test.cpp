// Starting veltrano against the simulated radio: the title screen, the port
// question, and the radio screen that follows with the radio's state in it.
#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

using StartUp = VeltranoTest;

TEST_F(StartUp, TitleScreenAsksForThePortThenTheRadioScreenShowsTheRadio) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram());
  ScreenCapture title = screen().capture();
  EXPECT_EQ(title.text(5, 27, 17), " KENWOOD VELTRANO") << title.dump();
  std::string line;
  for (int i = 0; i < 30; ++i) line += "\u2500";
  EXPECT_EQ(title.text(7, 26, 30), line) << title.dump();
  EXPECT_EQ(title.text(11, 3, 20), " This program is int") << title.dump();
  EXPECT_EQ(title.text(22, 3, 47), " Which Comport is your IF-232C connected to ?  ") << title.dump();
  EXPECT_EQ(title.text(22, 50, 11), "Comport (1)") << title.dump();
  EXPECT_EQ(title.text(22, 64, 11), "Comport (2)") << title.dump();
  EXPECT_EQ(title.text(23, 50, 11), "Comport (3)") << title.dump();
  EXPECT_EQ(title.text(23, 64, 11), "Comport (4)") << title.dump();

  // Keys other than a port digit are not taken.
  screen().type("5");
  screen().type("x");
  screen().press("F4");
  ASSERT_TRUE(chooseComPort1());

  ASSERT_TRUE(screen().waitForTextAt(15, 2, "F1:  RCVE SOURCE"));
  ASSERT_TRUE(screen().waitForTextAt(8, 5, "RCVE"));
  const ScreenCapture s = screen().capture();
  EXPECT_FALSE(s.contains("Which Comport")) << s.dump();
  EXPECT_EQ(s.text(4, 37, 1), "\u25ba") << "active-line marker\n" << s.dump();
  EXPECT_EQ(s.text(3, 5, 5), "s\u2500\u252c\u2500\u252c") << "S-meter scale\n" << s.dump();
  EXPECT_EQ(s.text(3, 24, 12), "  8.83   455") << s.dump();
  EXPECT_EQ(s.text(5, 6, 19), "\u2514\u2500\u2500\u2534\u2500\u2500\u2534\u2500\u2500\u2534\u2500\u2500"
                              "\u2534\u2500\u2500\u2534\u2500 w")
      << s.dump();
  const std::string mode = s.text(4, 72, 5);
  EXPECT_TRUE(mode == "LSB  " || mode == "USB  " || mode == "CW   " || mode == "FM   " || mode == "AM   " ||
              mode == "FSK  " || mode == "CW-R " || mode == "FSK-R")
      << "mode name \"" << mode << "\"\n"
      << s.dump();
  EXPECT_EQ(s.text(6, 26, 9), "[10   HZ]") << s.dump();
  EXPECT_EQ(s.text(7, 27, 7), "  inc  ") << s.dump();
  EXPECT_EQ(s.text(7, 40, 11), "LO-SLOPE-HI") << s.dump();
  EXPECT_EQ(s.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-850S") << s.dump();
  EXPECT_EQ(s.text(12, 28, 16), "KENWOOD VELTRANO") << s.dump();
  EXPECT_EQ(s.text(1, 2, 1), "\u2219") << "frame screw\n" << s.dump();
  EXPECT_EQ(s.text(11, 79, 1), "\u2219") << "frame screw\n" << s.dump();
  EXPECT_EQ(s.text(24, 2, 14), "F10: XMIT/RCVE") << s.dump();
  EXPECT_EQ(s.text(19, 60, 16), "\u2191 KEY: TUNING UP") << s.dump();
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN") << s.dump();
}

TEST_F(StartUp, TitleScreenColours) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram());
  const ScreenCapture s = screen().captureWithStyles();
  EXPECT_TRUE(cellIs(s, 5, 28, "K", 11, 0));
  // " IF-232C " blinks in bright white; the digits of ports 2 and 4 blink in
  // light red, those of ports 1 and 3 are bright white.
  EXPECT_TRUE(cellIs(s, 22, 26, "I", 15, 0));
  EXPECT_TRUE(s.at(22, 26).style.blink) << describe(s.at(22, 26).style);
  EXPECT_FALSE(s.at(22, 4).style.blink) << describe(s.at(22, 4).style);
  EXPECT_TRUE(cellIs(s, 22, 4, "W", 14, 0));
  EXPECT_TRUE(cellIs(s, 22, 59, "1", 15, 0));
  EXPECT_TRUE(cellIs(s, 22, 73, "2", 12, 0));
  EXPECT_TRUE(s.at(22, 73).style.blink) << describe(s.at(22, 73).style);
  EXPECT_TRUE(cellIs(s, 23, 59, "3", 15, 0));
  EXPECT_TRUE(cellIs(s, 23, 73, "4", 12, 0));
}

TEST_F(StartUp, RadioScreenColours) {
  ASSERT_TRUE(startAtRadioScreen());
  // The mode name is drawn with the same reply as the frequency; wait for it
  // in its colour.
  ASSERT_TRUE(screen().waitUntil(
      "\"USB\" in light green at row 4, column 72",
      [](const ScreenCapture& c) { return cellIs(c, 4, 72, "U", 10, 0); }, kScreenTimeout, true));
  const ScreenCapture s = screen().lastScreen();
  EXPECT_EQ(s.text(4, 72, 5), "USB  ") << s.dump();
  for (int column = 72; column <= 74; ++column) {
    EXPECT_EQ(s.at(4, column).style, (CellStyle{10, 0})) << "column " << column << ": "
                                                          << describe(s.at(4, column).style);
  }
  EXPECT_TRUE(cellIs(s, 4, 37, "\u25ba", 11, 0));  // active-line marker
  EXPECT_TRUE(cellIs(s, 4, 39, "V", 15, 0));       // "VFO "
  EXPECT_TRUE(cellIs(s, 4, 43, "A", 11, 0));       // "A  - "
  EXPECT_TRUE(cellIs(s, 4, 49, "1", 15, 0));       // the frequency
  EXPECT_TRUE(cellIs(s, 8, 5, "R", 10, 0));        // "RCVE"
  EXPECT_TRUE(cellIs(s, 3, 5, "s", 15, 0));        // S-meter scale, white part
  EXPECT_TRUE(cellIs(s, 3, 14, "\u252c", 12, 0));  // ... and its red part
  EXPECT_TRUE(cellIs(s, 1, 1, " ", 1, 7));         // grey frame
  EXPECT_TRUE(cellIs(s, 2, 4, " ", 0, 0));         // black display window
  EXPECT_TRUE(cellIs(s, 10, 26, "K", 1, 7));       // the label on the frame
  EXPECT_TRUE(cellIs(s, 12, 28, "K", 15, 1));      // title bar
  EXPECT_EQ(s.at(13, 1).style.background, 3) << "message row: " << describe(s.at(13, 1).style);
  EXPECT_EQ(s.at(13, 80).style.background, 3) << "message row: " << describe(s.at(13, 80).style);
  EXPECT_TRUE(cellIs(s, 15, 2, "F", 7, 0));        // key summary
  EXPECT_TRUE(cellIs(s, 8, 45, "\u25a0", 12, 0));  // red centre of the slope graph
  EXPECT_TRUE(cellIs(s, 8, 34, "\u25a0", 15, 0));
  EXPECT_TRUE(cellIs(s, 8, 20, "C", 13, 0));       // CW pitch
}

// Also the usual terminal emulator's terminal type.
TEST_F(StartUp, LargerXtermKeepsTheScreenAtTheTopLeft) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram({"--com1", radioLink()}, 100, 30, "xterm-256color"));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().waitForTextAt(15, 2, "F1:  RCVE SOURCE"));
  const ScreenCapture s = screen().capture();
  EXPECT_EQ(s.text(12, 28, 16), "KENWOOD VELTRANO") << s.dump();
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN") << s.dump();
  for (int row = 1; row <= 30; ++row) {
    EXPECT_EQ(s.text(row, 81), std::string(20, ' ')) << "row " << row << "\n" << s.dump();
  }
  for (int row = 26; row <= 30; ++row) {
    EXPECT_EQ(s.text(row), std::string(100, ' ')) << "row " << row << "\n" << s.dump();
  }
  const ScreenCapture styled = screen().captureWithStyles();
  EXPECT_TRUE(cellIs(styled, 4, 72, "U", 10, 0));
  EXPECT_TRUE(cellIs(styled, 12, 28, "K", 15, 1));
}

}  // namespace
}  // namespace e2e
