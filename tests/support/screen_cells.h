// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen checks: a range of cells with its text, foreground and background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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
inline void expectCells(const TestRig& rig, const std::vector<Cells>& cells) {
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
inline void expectPlainMessageRow(const TestRig& rig) { expectCells(rig, {{13, 1, std::string(80, ' '), -1, 3}}); }

// Where two screens differ: (row, column) of every cell whose character or
// colours changed, row by row.
inline std::vector<std::pair<int, int>> changedCells(const TextScreen& before, const TextScreen& after) {
  std::vector<std::pair<int, int>> changed;
  for (int row = 1; row <= screenRows; ++row) {
    const auto was = before.cellsOfRow(row);
    const auto is = after.cellsOfRow(row);
    if (std::equal(was.begin(), was.end(), is.begin())) continue;
    for (int column = 1; column <= screenColumns; ++column)
      if (!(was[column - 1] == is[column - 1])) changed.emplace_back(row, column);
  }
  return changed;
}

}  // namespace veltrano::testing
