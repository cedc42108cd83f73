// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small terminal emulator: enough of xterm's control sequences to follow
// what ncurses writes, so the bench can read the program's screen from the
// bytes the program sent to its terminal.
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class VtScreen {
 public:
  VtScreen(int rows = 25, int columns = 80);
  void feed(std::string_view bytes);
  void clear();  // forgets what is shown, as if the screen had been wiped

  // Rows and columns from 1; the text of `length` cells (UTF-8).
  std::string text(int row, int column, int length) const;
  std::string rowText(int row) const { return text(row, 1, columns_); }
  // Sequences it did not know (they are skipped).
  int unknownSequences() const { return unknown_; }

 private:
  void put(const std::string& glyph);
  void control(char c);
  void escape(char final);
  void csi(char final);
  std::string& cell(int row, int column) { return cells_[(row - 1) * columns_ + (column - 1)]; }
  void eraseCells(int row, int from, int to);
  int param(std::size_t i, int fallback) const;

  int rows_, columns_;
  std::vector<std::string> cells_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;
  bool insertMode_ = false;
  std::string lastGlyph_ = " ";
  enum class State { ground, escape, csi, osc, charset, utf8 } state_ = State::ground;
  std::string sequence_;  // parameters and intermediates of the sequence under way
  std::string glyph_;     // a UTF-8 character under way
  int utf8Left_ = 0;
  std::vector<int> params_;
  int unknown_ = 0;
};

}  // namespace bench
