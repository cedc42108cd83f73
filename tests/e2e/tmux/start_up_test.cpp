// SPDX-License-Identifier: GPL-3.0-or-later
// Starting veltrano against the simulated radio: the title screen, the port
// question, and the radio screen that follows with the radio's state in it.
#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

using StartUp = VeltranoTest;

std::string repeated(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

TEST_F(StartUp, TitleScreenAsksForThePortThenTheRadioScreenShowsTheRadio) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram());
  ASSERT_TRUE(screen().waitForScreen({
      {5, 27, " KENWOOD VELTRANO"},
      {7, 26, repeated("\u2500", 30)},
      {11, 3, " This program is intended for entertainment purposes only. The user of "},
      {12, 3, " this program assumes all risk for any consequential loss or damage."},
      {14, 3, " The TS-850S can often take over one second to issue a reply to a command"},
      {17, 3, " Control Instruction Manual. Have fun and 73."},
      {22, 3, " Which Comport is your IF-232C connected to ?  Comport (1)   Comport (2) "},
      {23, 50, "Comport (3)   Comport (4)"},
  }));

  // Keys other than a port digit are not taken.
  screen().type("5");
  screen().type("x");
  screen().press("F4");
  ASSERT_TRUE(chooseComPort1());

  ASSERT_TRUE(screen().waitForScreen({
      notShown(0, "Which Comport"),
      {4, 37, "\u25ba"},  // the active-line marker on the VFO A line
      {3, 5,
       "s\u2500\u252c\u2500\u252c\u2500\u252c\u2500\u2500\u252c\u2500\u2500\u252c\u2500\u2500\u252c"
       "\u2500\u2500\u2510  8.83   455"},
      {5, 6,
       "\u2514\u2500\u2500\u2534\u2500\u2500\u2534\u2500\u2500\u2534\u2500\u2500\u2534\u2500\u2500"
       "\u2534\u2500 w"},
      {6, 26, "[10   HZ]"},
      {7, 27, "  inc  "},
      {7, 40, "LO-SLOPE-HI"},
      {8, 5, "RCVE"},
      {8, 20, "CWP-"},
      {10, 26, "KENWOOD HF TRANSCEIVER TS-850S"},
      {12, 28, "KENWOOD VELTRANO"},
      {1, 2, "\u2219"},  // the frame's screws
      {11, 79, "\u2219"},
      {15, 2, "F1:  RCVE SOURCE"},
      {15, 30, "A KEY: SET VFO A"},
      {19, 60, "\u2191 KEY: TUNING UP"},
      {22, 60, "\u2190 KEY: INC DN"},
      {24, 2, "F10: XMIT/RCVE"},
      {24, 60, "PAGE DN: NEXT SCREEN"},
  }));
  // The simulated radio starts on USB, and the screen says so.
  EXPECT_TRUE(screen().waitForScreen({{4, 72, "USB  "}}));
}

TEST_F(StartUp, TitleScreenColours) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram());
  // " IF-232C " and the digits of ports 1 and 3 blink in bright white, those
  // of ports 2 and 4 in light red.
  EXPECT_TRUE(screen().waitForStyles({
      {5, 28, "K", 11, 0},
      {7, 26, "\u2500", 7, 0, true},
      {11, 4, "T", 7, 0},
      {14, 4, "T", 11, 0},
      {22, 4, "W", 14, 0},
      {22, 26, "I", 15, 0, true},
      {22, 34, "c", 14, 0},
      {22, 59, "1", 15, 0, true},
      {22, 73, "2", 12, 0, true},
      {23, 59, "3", 15, 0, true},
      {23, 73, "4", 12, 0, true},
  }));
}

TEST_F(StartUp, RadioScreenColours) {
  ASSERT_TRUE(startAtRadioScreen());
  EXPECT_TRUE(screen().waitForStyles({
      {4, 72, "U", 10, 0},                                                      // the mode name, USB in light green
      {4, 73, "S", 10, 0},      {4, 74, "B", 10, 0}, {4, 37, "\u25ba", 11, 0},  // active-line marker
      {4, 39, "V", 15, 0},                                                      // "VFO "
      {4, 43, "A", 11, 0},                                                      // "A  - "
      {4, 49, "1", 15, 0},                                                      // the frequency
      {8, 5, "R", 10, 0},                                                       // "RCVE"
      {3, 5, "s", 15, 0},                                                       // S-meter scale, white part ...
      {3, 14, "\u252c", 12, 0},                                                 // ... and its red part
      {1, 1, " ", 1, 7},                                                        // grey frame
      {2, 4, " ", 0, 0},                                                        // black display window
      {2, 77, " ", 0, 0},       {2, 78, " ", 1, 7},  {10, 26, "K", 1, 7},       // the label on the frame
      {12, 28, "K", 15, 1},                                                     // title bar
      {12, 1, " ", 15, 1},      {13, 1, " ", 3, 3},   // the cyan message row, cleared by each reply
      {13, 80, " ", 3, 3},      {15, 2, "F", 7, 0},   // key summary
      {8, 45, "\u25a0", 12, 0},                       // red centre of the slope graph
      {8, 34, "\u25a0", 15, 0}, {8, 20, "C", 13, 0},  // CW pitch
  }));
}

// The usual terminal emulator's terminal type, in a window larger than the
// screen.
TEST_F(StartUp, LargerXtermKeepsTheScreenAtTheTopLeft) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram({"--com1", radioLink()}, 100, 30, "xterm-256color"));
  ASSERT_TRUE(chooseComPort1());
  std::vector<Shown> expected{
      {12, 28, "KENWOOD VELTRANO"},
      {15, 2, "F1:  RCVE SOURCE"},
      {24, 60, "PAGE DN: NEXT SCREEN"},
  };
  for (int row = 1; row <= 30; ++row) expected.push_back({row, 81, std::string(20, ' ')});
  for (int row = 26; row <= 30; ++row) expected.push_back({row, 1, std::string(100, ' ')});
  EXPECT_TRUE(screen().waitForScreen(expected));
  EXPECT_TRUE(screen().waitForStyles({{4, 72, "U", 10, 0}, {12, 28, "K", 15, 1}, {4, 39, "V", 15, 0}}));
}

// The settings file alone, without an option typed: its simulated radio
// answers on port 1.
TEST_F(StartUp, TheSettingsFileAloneStartsTheSimulatedRadio) {
  writeSettingsFile("# the radio built in\nsimulator = yes\n");
  ASSERT_TRUE(startCommand({VELTRANO_E2E_PROGRAM}));
  ASSERT_TRUE(chooseComPort1());
  EXPECT_TRUE(screen().waitForScreen({{10, 26, "KENWOOD HF TRANSCEIVER TS-850S"}, {4, 72, "USB  "}}));
}

}  // namespace
}  // namespace e2e
