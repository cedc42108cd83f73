#pragma once
// Screen checks: a range of cells with its text, foreground and background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace veltrano::testing {

// One cell range of the screen: text and foreground colour (-1: any) on a background.
struct Cells {
  int row, column;
  std::string text;
  int foreground = -1;
  int background = 0;
};

// Every cell of each range: its character, its foreground (unless -1) and its background.
inline void expectCells(const Rig& rig, const std::vector<Cells>& cells) {
  for (const Cells& c : cells) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
    EXPECT_EQ(rig.text(c.row, c.column, static_cast<int>(c.text.size())), c.text);
    for (int i = 0; i < static_cast<int>(c.text.size()); ++i) {
      if (c.foreground >= 0) {
        EXPECT_EQ(rig.fg(c.row, c.column + i), c.foreground);
      }
      EXPECT_EQ(rig.bg(c.row, c.column + i), c.background);
    }
  }
}

// The message row as a plain cyan bar.
inline void expectPlainMessageRow(const Rig& rig) {
  expectCells(rig, {{13, 1, std::string(80, ' '), -1, 3}});
}

}  // namespace veltrano::testing
