// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tmux shows of a pane, cut into cells: the text of each row and, from a
// capture with escapes (capture-pane -e), the colours of each cell.
#include <string>
#include <vector>

namespace e2e {

// A colour in the numbers of the PC text colours that the program uses:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 to 15 their light forms (10 light green, 14 yellow, 15 bright white).
// The terminal's own numbers (SGR 30-37, 90-97, 38;5;n) are translated, so
// SGR 92 or 38;5;10 reads as 10 and SGR 34 (blue) as 1. Values past 15 are
// other colours of a 256-colour palette; kDefaultColour is the terminal's own.
inline constexpr int kDefaultColour = -1;

struct CellStyle {
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

struct Cell {
  std::string glyph = " ";  // one character, as UTF-8
  CellStyle style;
};

class ScreenCapture {
 public:
  ScreenCapture() = default;
  // Cuts a capture into rows of cells. Escapes (capture-pane -e) give the
  // cells their style; without them every cell has the default style.
  ScreenCapture(const std::string& captured, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Rows and columns count from 1 at the top left. Outside the screen: a
  // blank default cell.
  const Cell& at(int row, int column) const;
  // The glyphs of a row from a column on (to the end of the row when length
  // is negative).
  std::string text(int row, int column = 1, int length = -1) const;
  bool rowContains(int row, const std::string& needle) const;
  bool contains(const std::string& needle) const;
  // Whole screen as text, one row a line, with row numbers and a column ruler:
  // the thing to print when a test fails.
  std::string dump() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

// A readable name of a style, e.g. "10 on 0" or "default on 1, blinking".
std::string describe(const CellStyle& style);

}  // namespace e2e
