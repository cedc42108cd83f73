// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/radio_frame.h"

#include <gtest/gtest.h>

#include "display/screen_routines.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

TEST(RadioFrame, FreshFrameShowsOnlyTheStepBox) {
  TestRig rig;
  rig.cx.state.display.blankLine = std::string(80, ' ');
  drawRadioFrame(rig.cx);
  EXPECT_EQ(rig.text(1, 2, 1), "\xF9");
  EXPECT_EQ(rig.bg(1, 2), 7);
  EXPECT_EQ(rig.text(11, 79, 1), "\xF9");
  for (int row = 2; row <= 8; ++row) {
    SCOPED_TRACE(row);
    std::string window = rig.text(row, 4, 74);
    // The step box is the one thing allowed in the black window, so it is blanked out of the copy
    // before comparing. The copy starts at column 4, so index 22 is column 26 on row 6 and index
    // 23 is column 27 on row 7.
    if (row == 6) window.replace(22, 9, std::string(9, ' '));
    if (row == 7) window.replace(23, 7, std::string(7, ' '));
    EXPECT_EQ(window, std::string(74, ' '));
    EXPECT_EQ(rig.bg(row, 4), 0);
    EXPECT_EQ(rig.bg(row, 3), 7);
  }
  EXPECT_EQ(rig.text(6, 26, 9), "[10   HZ]");
  EXPECT_EQ(rig.fg(6, 26), 11);
  EXPECT_EQ(rig.fg(6, 27), 7);
  EXPECT_EQ(rig.text(7, 27, 7), "  inc  ");
  EXPECT_EQ(rig.text(10, 26, 30), "KENWOOD HF TRANSCEIVER TS-850S");
  EXPECT_EQ(rig.fg(10, 26), 1);
  EXPECT_EQ(rig.text(12, 28, 16), "KENWOOD VELTRANO");
  EXPECT_EQ(rig.bg(12, 1), 1);
  EXPECT_EQ(rig.bg(13, 1), 3);
  EXPECT_EQ(rig.bg(13, 80), 3);
  EXPECT_EQ(rig.bg(10, 8), 7);  // the grey bar between the panel's black slots
  EXPECT_EQ(rig.bg(10, 7), 0);
  EXPECT_EQ(rig.screen().foreground(), 0);  // leaves colour 0 on 3 in force
  EXPECT_EQ(rig.screen().background(), 3);
}

// A rig server that lets in more than this computer's user says so on the
// frame's title bar, at its right end, white on red, every time it is drawn.
TEST(RadioFrame, TheRigServersWarningStandsOnTheTitleBar) {
  TestRig rig;
  rig.cx.state.display.blankLine = std::string(80, ' ');
  rig.cx.settings.rigServerWarning = " RIG SERVER OPEN TO OTHER HOSTS ";
  drawRadioFrame(rig.cx);
  EXPECT_EQ(rig.text(12, 49, 32), " RIG SERVER OPEN TO OTHER HOSTS ");
  EXPECT_EQ(rig.fg(12, 50), 15);
  EXPECT_EQ(rig.bg(12, 50), 4);
  EXPECT_EQ(rig.text(12, 28, 16), "KENWOOD VELTRANO");
  EXPECT_EQ(rig.bg(12, 48), 1);
}

TEST(RadioFrame, PromptRowClearsToAFullCyanBar) {
  TestRig rig;
  rig.cx.state.display.blankLine = std::string(80, ' ');
  drawRadioFrame(rig.cx);
  clearPromptRow(rig.cx);
  // Before the clear, row 2 is grey at column 3 and black from column 4, so these columns sample
  // both frame and window.
  for (int column : {1, 3, 40, 78, 80}) EXPECT_EQ(rig.bg(2, column), 3);
  rig.cx.print("invisible");
  EXPECT_EQ(rig.fg(2, 1), 3);  // cyan on cyan until a prompt sets its colour
}

}  // namespace
}  // namespace veltrano::testing
