// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_screen.h"

#include <algorithm>

namespace veltrano {

// Keeps the cells row after row in one array and writes them at the cursor in the colour in force.
// Filling the last cell does not scroll but sets wrapPending_; the next character or lineEnd then
// scrolls, while moveTo and clear cancel it. Changes to the cells raise generation_.
TextScreen::TextScreen() { clear(); }

void TextScreen::setColour(int foreground, int background) {
  // Kept whole, blinking included: 20 stays 20 here, and write splits it into fg 4 with blink set.
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 7);
}

void TextScreen::moveTo(int row, int column) {
  wrapPending_ = false;
  row_ = std::clamp(row, 1, screenRows);
  column_ = std::clamp(column, 1, screenColumns);
}

void TextScreen::scrollUp() {
  std::copy(cells_.begin() + screenColumns, cells_.end(), cells_.begin());
  Cell blank{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_), false};
  std::fill(cells_.end() - screenColumns, cells_.end(), blank);
  ++generation_;
}

void TextScreen::write(std::string_view text) {
  const Cell shape{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_),
                   foreground_ >= 16};
  for (unsigned char c : text) {
    if (wrapPending_) {
      scrollUp();
      wrapPending_ = false;
    }
    Cell cell = shape;
    cell.ch = c;
    // Row 2, column 1 is index 80.
    cells_[(row_ - 1) * screenColumns + (column_ - 1)] = cell;
    if (++column_ > screenColumns) {
      column_ = 1;
      if (row_ < screenRows) {
        ++row_;
      } else {
        wrapPending_ = true;  // the text mode scrolls only when the next character comes
      }
    }
  }
  // Raised once per call, even for empty text.
  ++generation_;
}

void TextScreen::lineEnd() {
  column_ = 1;
  // The cursor is already on the row still owed a scroll. Were the flag left set, the next write
  // would scroll a second time.
  if (wrapPending_) {
    wrapPending_ = false;
    scrollUp();
  } else if (row_ < screenRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void TextScreen::clear() {
  Cell blank{' ', static_cast<std::uint8_t>(foreground_ & 15), static_cast<std::uint8_t>(background_), false};
  cells_.fill(blank);
  wrapPending_ = false;
  row_ = 1;
  column_ = 1;
  ++generation_;
}

const Cell& TextScreen::at(int row, int column) const {
  row = std::clamp(row, 1, screenRows);
  column = std::clamp(column, 1, screenColumns);
  return cells_[(row - 1) * screenColumns + (column - 1)];
}

std::span<const Cell, screenColumns> TextScreen::cellsOfRow(int row) const {
  row = std::clamp(row, 1, screenRows);
  return std::span<const Cell, screenColumns>(cells_.data() + (row - 1) * screenColumns, screenColumns);
}

std::string TextScreen::text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= screenColumns; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

std::string TextScreen::rowText(int row) const {
  std::string out = text(row);
  // In a blank row find_last_not_of gives npos, and npos + 1 is 0, so everything is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

}  // namespace veltrano
