// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80x25 colour text screen the program draws on: character cells in code
// page 437, each with a foreground (0-15, blinking flag) and a background (0-7),
// a cursor, and the colour in force. The terminal adapter shows it; the tests
// read it directly.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  TextScreen();

  // Colour as the program gives it: foreground 0-31 (16-31 blinking), background 0-7.
  void setColour(int foreground, int background);
  void moveTo(int row, int column);  // 1-based; clamped to the screen
  // Writes code page 437 bytes from the cursor; column 80 wraps to the next row,
  // and past row 25 the screen scrolls up one row, as the text mode does.
  void write(std::string_view text);
  void lineEnd();  // cursor to column 1 of the next row
  void clear();    // all cells blank in the colour in force, cursor at (1, 1)

  int row() const { return row_; }
  int column() const { return column_; }
  int foreground() const { return foreground_; }  // as set, 0-31
  int background() const { return background_; }

  const Cell& at(int row, int column) const;                       // 1-based
  std::span<const Cell, screenColumns> cellsOfRow(int row) const;  // 1-based, clamped
  // The characters of one row from a column, as code page 437 bytes.
  std::string text(int row, int column = 1, int length = screenColumns) const;
  // A whole row with trailing blanks dropped, for readable test failures.
  std::string rowText(int row) const;

  // Counts every change to the cells, so a renderer can skip unchanged frames.
  std::uint64_t generation() const { return generation_; }

  bool cursorVisible = false;

 private:
  void scrollUp();
  std::array<Cell, screenRows * screenColumns> cells_{};
  bool wrapPending_ = false;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace veltrano
