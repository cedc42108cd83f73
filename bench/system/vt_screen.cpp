// SPDX-License-Identifier: GPL-3.0-or-later
#include "vt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace bench {

// Emulates a terminal by running each byte through a state machine that either draws a glyph in a
// grid of cells or gathers an escape sequence and applies it. The parser state, cursor and pending
// wrap persist between calls to feed, so a sequence or UTF-8 character may be split across reads.
// Each cell holds one whole glyph as a string, which lets text count cells, not bytes.
VtScreen::VtScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns), " ") {}

// The cursor and parser state stay as they are, so output that follows still lands in the right
// place.
void VtScreen::clear() { std::fill(cells_.begin(), cells_.end(), " "); }

std::string VtScreen::text(int row, int column, int length) const {
  std::string out;
  // A row off the screen gives an empty string, and columns off the screen are skipped, so the
  // result can hold fewer cells than asked for.
  if (row < 1 || row > rows_) return out;
  for (int c = column; c < column + length && c <= columns_; ++c) {
    if (c >= 1) out += cells_[(row - 1) * columns_ + (c - 1)];
  }
  return out;
}

void VtScreen::feed(std::string_view bytes) {
  for (char ch : bytes) {
    const auto u = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::utf8:
        glyph_ += ch;
        if (--utf8Left_ == 0) {
          state_ = State::ground;
          put(glyph_);
        }
        continue;
      case State::escape:
        if (ch == '[') {
          state_ = State::csi;
          sequence_.clear();
        } else if (ch == ']') {
          state_ = State::osc;
        } else if (ch == '(' || ch == ')' || ch == '*' || ch == '+') {
          state_ = State::charset;
        } else {
          state_ = State::ground;
          escape(ch);
        }
        continue;
      case State::charset:
        state_ = State::ground;
        continue;
      case State::osc:
        // Ends at BEL or at the backslash of ESC \; the ESC before it is swallowed like the rest
        // of the string.
        if (ch == '\a' || ch == '\\') state_ = State::ground;
        continue;
      case State::csi:
        // A byte from 0x40 to 0x7e ends the sequence and names the command; anything else is kept
        // for csi to parse.
        if (u >= 0x40 && u <= 0x7e) {
          state_ = State::ground;
          csi(ch);
        } else {
          sequence_ += ch;
        }
        continue;
      case State::ground:
        break;
    }
    if (ch == '\x1b') {
      state_ = State::escape;
    } else if (u < 0x20 || u == 0x7f) {
      control(ch);
    } else if (u >= 0xc0) {
      glyph_.assign(1, ch);
      // The lead byte tells how many bytes follow: 0xe2 starts a three-byte character, so 2 are
      // left.
      utf8Left_ = u >= 0xf0 ? 3 : u >= 0xe0 ? 2 : 1;
      state_ = State::utf8;
    } else {
      put(std::string(1, ch));
    }
  }
}

void VtScreen::put(const std::string& glyph) {
  // A glyph in the last column leaves the cursor there; only the next glyph moves to column 1 of
  // the following row. On the bottom row it stays on that row, as nothing scrolls.
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 1;
    if (row_ < rows_) ++row_;
  }
  if (insertMode_) {
    // Runs from the right so that each cell is copied before it is overwritten; the last one drops
    // off.
    for (int c = columns_; c > column_; --c) cell(row_, c) = cell(row_, c - 1);
  }
  cell(row_, column_) = glyph;
  lastGlyph_ = glyph;
  if (column_ == columns_) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void VtScreen::control(char c) {
  switch (c) {
    case '\r':
      column_ = 1;
      wrapPending_ = false;
      break;
    case '\n':
      if (row_ < rows_) ++row_;
      wrapPending_ = false;
      break;
    case '\b':
      if (column_ > 1) --column_;
      wrapPending_ = false;
      break;
    case '\t':
      // Tab stops are every 8 columns: columns 1 to 8 go to 9, column 9 goes to 17, and column 80
      // stays at 80.
      column_ = std::min(columns_, (column_ - 1) / 8 * 8 + 9);
      break;
    default:
      break;  // bell and the rest draw nothing
  }
}

void VtScreen::escape(char final) {
  switch (final) {
    case '7':
    case '8':
    case '=':
    case '>':
    case 'c':
      break;
    case 'M':
      if (row_ > 1) --row_;
      break;
    case 'D':
      if (row_ < rows_) ++row_;
      break;
    default:
      ++unknown_;
      break;
  }
}

int VtScreen::param(std::size_t i, int fallback) const {
  // A missing parameter and an explicit 0 both give the fallback.
  return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
}

void VtScreen::eraseCells(int row, int from, int to) {
  for (int c = std::max(1, from); c <= std::min(columns_, to); ++c) cell(row, c) = " ";
}

void VtScreen::csi(char final) {
  const bool privateMode = !sequence_.empty() && (sequence_[0] == '?' || sequence_[0] == '>');
  params_.clear();
  std::string digits;
  // The added ";" closes the last parameter: "12;40" gives 12 and 40, and an empty sequence gives
  // a single 0.
  for (char c : sequence_ + ";") {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == ';') {
      params_.push_back(digits.empty() ? 0 : std::atoi(digits.c_str()));
      digits.clear();
    }
  }
  if (privateMode) return;  // modes: alternate screen, cursor visibility
  // Repeat draws through put, which still needs the pending wrap; the other commands cancel it.
  if (final != 'b') wrapPending_ = false;
  const int n = param(0, 1);
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(param(0, 1), 1, rows_);
      column_ = std::clamp(param(1, 1), 1, columns_);
      break;
    case 'A':
      row_ = std::max(1, row_ - n);
      break;
    case 'B':
      row_ = std::min(rows_, row_ + n);
      break;
    case 'C':
      column_ = std::min(columns_, column_ + n);
      break;
    case 'D':
      column_ = std::max(1, column_ - n);
      break;
    case 'G':
    case '`':
      column_ = std::clamp(n, 1, columns_);
      break;
    case 'd':
      row_ = std::clamp(n, 1, rows_);
      break;
    case 'K': {
      const int mode = params_.empty() ? 0 : params_[0];
      if (mode == 0) eraseCells(row_, column_, columns_);
      if (mode == 1) eraseCells(row_, 1, column_);
      if (mode == 2) eraseCells(row_, 1, columns_);
      break;
    }
    case 'J': {
      const int mode = params_.empty() ? 0 : params_[0];
      if (mode == 0) {
        eraseCells(row_, column_, columns_);
        for (int r = row_ + 1; r <= rows_; ++r) eraseCells(r, 1, columns_);
      } else if (mode == 1) {
        for (int r = 1; r < row_; ++r) eraseCells(r, 1, columns_);
        eraseCells(row_, 1, column_);
      } else {
        clear();
      }
      break;
    }
    case 'X':
      eraseCells(row_, column_, column_ + n - 1);
      break;
    case 'P':
      // Deletes n cells by pulling the rest of the row left, reading ahead of the writes, and
      // blanks the end.
      for (int c = column_; c <= columns_; ++c) cell(row_, c) = c + n <= columns_ ? cell(row_, c + n) : " ";
      break;
    case '@':
      // Opens n blanks at the cursor, working from the right so no cell is lost before it is
      // copied.
      for (int c = columns_; c >= column_; --c) cell(row_, c) = c - n >= column_ ? cell(row_, c - n) : " ";
      break;
    case 'b': {
      const std::string glyph = lastGlyph_;
      for (int i = 0; i < n; ++i) put(glyph);
      break;
    }
    case 'h':
    case 'l':
      // Mode 4 is insert mode, where put shifts the row right before drawing; other modes are
      // ignored.
      if (param(0, 0) == 4) insertMode_ = final == 'h';
      break;
    case 'm':
    case 'r':
    case 't':
    case 'n':
    case 'c':
    case 'q':
    case 'p':
      break;
    default:
      ++unknown_;
      break;
  }
}

}  // namespace bench
