// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/help_screens.h"

#include "display/display_fixture.h"

namespace veltrano::testing {
namespace {

using HelpScreens = RadioScreen;

// A row of the first page: texts at columns 2, 30 and 60.
std::string pageOneRow(const std::string& a, const std::string& b, const std::string& c) {
  // The leading blank puts a in column 2; padding to 29 and 59 characters puts b in column 30 and
  // c in column 60. resize() also cuts, so an a longer than 28 characters would lose its end.
  // Nothing is padded after c, since rowText() drops trailing blanks.
  std::string row = " " + a;
  row.resize(29, ' ');
  row += b;
  row.resize(59, ' ');
  return row + c;
}

TEST_F(HelpScreens, FirstPage) {
  rig.cx.put(14, 1, 15, 4, "junk on row 14");
  showHelpScreen1(rig.cx);
  EXPECT_EQ(rig.screen().rowText(15), pageOneRow("F1:  RCVE SOURCE", "A KEY: SET VFO A", "R KEY: READ METER"));
  EXPECT_EQ(rig.screen().rowText(19), pageOneRow("F5:  RIT ON/OFF", "I KEY: AIP ON/OFF", "\x18 KEY: TUNING UP"));
  EXPECT_EQ(rig.screen().rowText(24), pageOneRow("F10: XMIT/RCVE", "S KEY: SELECT METER", "PAGE DN: NEXT SCREEN"));
  EXPECT_EQ(rig.fg(15, 2), 7);
  // The next text written without its own place and colour: white on blue at (5, 23).
  rig.cx.print("x");
  EXPECT_EQ(at(5, 23, 1), "x");
  EXPECT_EQ(rig.fg(5, 23), 7);
  EXPECT_EQ(rig.bg(5, 23), 1);
}

TEST_F(HelpScreens, SecondPageAndBack) {
  showHelpScreen2(rig.cx);
  EXPECT_EQ(rig.screen().rowText(14), "");
  EXPECT_EQ(rig.screen().rowText(15),
            "U KEY: DATABASE UTILITIES                             ALT-A KEY: APPEND LOGBOOK");
  // Two blanks and the seven characters of "PAGE UP" follow 54 blank cells, so the colon is
  // character 54 + 9 + 1 = 64, under the one on row 20.
  EXPECT_EQ(rig.screen().rowText(21), std::string(54, ' ') + "  PAGE UP: FIRST SCREEN");
  EXPECT_EQ(at(20, 64, 1), ":");  // the colons line up
  EXPECT_EQ(at(21, 64, 1), ":");
  // Drawing the page over itself must leave its text intact, and the first page must then replace
  // it without leftovers in the rows checked.
  showHelpScreen2(rig.cx);
  EXPECT_EQ(rig.screen().rowText(18), "! KEY: RESET PROGRAM                                  ALT-S KEY: SHELL TO DOS");
  showHelpScreen1(rig.cx);
  EXPECT_EQ(rig.screen().rowText(14), "");
  EXPECT_EQ(rig.screen().rowText(21), pageOneRow("F7:  RIT/XIT UP", "L KEY: F.LOCK ON/OFF", "\x1A KEY: INC UP"));
}

}  // namespace
}  // namespace veltrano::testing
