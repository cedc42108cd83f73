// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/filter_display.h"

#include "display/display_fixture.h"

namespace veltrano::testing {
namespace {

struct FilterDisplay : RadioScreen {
  // What the eye sees: a block drawn black on black is no block.
  std::string visible(int row, int column, int length) const {
    // The slope tests compare bars through this because at() returns the stored character whatever
    // its colours, so a hidden block would still read as a block there.
    std::string out;
    for (int c = column; c < column + length; ++c)
      out += rig.fg(row, c) == rig.bg(row, c) ? ' ' : static_cast<char>(rig.screen().at(row, c).ch);
    return out;
  }
};

const std::string block = "\xFE";
std::string blocks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += block;
  return s;
}

TEST_F(FilterDisplay, FilterNamesInBothBoxes) {
  struct Case {
    const char* reply;
    const char* box883;
    const char* box455;
  };
  // A reply holds two three-digit codes, the 8.83 MHz one first: FL007005 is 007 and 005, shown as
  // 2.7K and 6K. Codes 000 and 002 leave the first box blank.
  const Case cases[] = {
      {"FL002009;", "     ", " 500 "}, {"FL007005;", " 2.7K", " 6K  "}, {"FL010002;", " 270 ", " 12k "},
      {"FL000003;", "     ", "  6K "}, {"FL009007;", " 500 ", " 2.7K"}, {"FL005009;", " 6K  ", " 500 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    rig.arrive(c.reply);
    EXPECT_EQ(at(4, 25, 5), c.box883);
    EXPECT_EQ(at(4, 31, 5), c.box455);
    EXPECT_EQ(rig.fg(4, 25), 0);
    EXPECT_EQ(rig.bg(4, 31), 7);
  }
}

TEST_F(FilterDisplay, UnnamedCodeReplacesOnlyThreeCharacters) {
  // This first reply puts " 2.7K" in both boxes. An unnamed code then covers only the " 2.", so
  // the old "7K" stays and 003 reads "0037K".
  rig.arrive("FL007007;");
  rig.arrive("FL003010;");  // 003 has no 8.83 MHz name, 010 none at 455 kHz
  EXPECT_EQ(at(4, 25, 5), "0037K");
  EXPECT_EQ(at(4, 31, 5), "0107K");
  rig.arrive("FL123456;");
  EXPECT_EQ(at(4, 25, 3), "123");
  EXPECT_EQ(at(4, 31, 3), "456");
}

TEST_F(FilterDisplay, CwPitch) {
  rig.arrive("PT04;");
  EXPECT_EQ(at(8, 20, 8), "CWP-600 ");
  EXPECT_EQ(rig.fg(8, 20), 13);
  rig.arrive("PT12;");
  EXPECT_EQ(at(8, 20, 8), "CWP-1000");
  rig.arrive("PT00;");
  EXPECT_EQ(at(8, 20, 8), "CWP-400 ");
  rig.arrive("PT13;");  // outside the table: shown as it came
  EXPECT_EQ(at(8, 20, 8), "CWP-13  ");
}

TEST_F(FilterDisplay, NoPitchReplyLeavesRowEightAlone) {
  EXPECT_EQ(at(8, 20, 8), "        ");
  EXPECT_EQ(pitchText(""), "");
  EXPECT_EQ(pitchText("07"), "750");
}

TEST_F(FilterDisplay, SlopeGraph) {
  struct Case {
    const char* name;
    const char* replies;
    std::string left;   // columns 34-44
    std::string right;  // columns 46-57
  };
  const std::string none(12, ' ');
  // In the first four cases half the low-cut code, rounded up, is blanked from the left: 07 hides
  // 4 of 11 cells and 12 hides 6. The right bar shrinks from its outer end, 07 leaving 8 blocks
  // and 12 leaving 5. Its twelfth cell, column 57, stays blank.
  const Case cases[] = {
      {"before any slope reply: full width", "", blocks(11), blocks(11) + " "},
      {"wide", "SL00;SH00;", blocks(11), blocks(11) + " "},
      {"medium", "SL07;SH07;", std::string(4, ' ') + blocks(7), blocks(8) + "    "},
      {"narrow", "SL12;SH12;", std::string(6, ' ') + blocks(5), blocks(5) + "       "},
      {"high cut above 22 widens again", "SL00;SH30;", blocks(11), blocks(4) + "        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.arrive(c.replies);
    // The first case has no replies of its own, so this one, which carries no slope setting,
    // brings the refresh that draws the graph.
    rig.arrive("ID009;");
    EXPECT_EQ(visible(8, 34, 11), c.left);
    EXPECT_EQ(at(8, 45, 1), block);
    EXPECT_EQ(rig.fg(8, 45), 12);
    EXPECT_EQ(visible(8, 46, 12), c.right);
  }
  EXPECT_EQ(at(7, 40, 11), "LO-SLOPE-HI");
  EXPECT_EQ(rig.fg(7, 43), 12);
}

TEST_F(FilterDisplay, SlopeBarsStayInTheirHalves) {
  struct Case {
    const char* replies;
    std::string left, right;  // columns 34-44 and 46-57 as they look
  };
  // Half of 99 is far more than the 11 cells of the left bar, so SL99 has to stop at 11 blanks and
  // leave the centre block alone.
  const Case cases[] = {
      {"SL00;SH99;", blocks(11), blocks(11) + " "},
      {"SL99;SH00;", std::string(11, ' '), blocks(11) + " "},
      {"SL-9;SH-9;", blocks(11), blocks(11) + " "},  // no setting: as for 00 and 22 off centre
      {"SLab;SHab;", blocks(11), blocks(11) + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies);
    // Each case starts again from full-width bars, and the copy is taken after that, so the
    // changed cells below come from the tested reply alone.
    rig.arrive("SL00;SH00;");
    const TextScreen before = rig.screen();
    rig.arrive(c.replies);
    EXPECT_EQ(visible(8, 34, 11), c.left);
    EXPECT_EQ(at(8, 45, 1), block);
    EXPECT_EQ(rig.fg(8, 45), 12);
    EXPECT_EQ(visible(8, 46, 12), c.right);
    for (const auto& [row, column] : changedCells(before, rig.screen())) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
      EXPECT_EQ(row, 8);
      EXPECT_GE(column, 34);
      EXPECT_LE(column, 57);
    }
  }
}

TEST_F(FilterDisplay, ShortFilterReplyWritesTheWholeCode) {
  rig.arrive("FL007007;");
  // The two digits are padded to "00 " and laid over " 2.", so the "7K" of the earlier name
  // remains.
  rig.arrive("FL00;");  // a reply broken off: the code is written three wide
  EXPECT_EQ(at(4, 25, 5), "00 7K");
  EXPECT_EQ(at(4, 31, 5), " 2.7K");  // no code for the second box: nothing written
}

}  // namespace
}  // namespace veltrano::testing
