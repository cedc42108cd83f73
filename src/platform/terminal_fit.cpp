// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_fit.h"

namespace veltrano {

// Decides whether row 25 can be left off: rowsNeeded looks there for a visible cursor or cell, and
// rowsShown weighs that against the terminal's size.
int rowsNeeded(const TextScreen& screen) {
  if (screen.cursorVisible && screen.row() == screenRows) return screenRows;
  for (int c = 1; c <= screenColumns; ++c) {
    const Cell& cell = screen.at(screenRows, c);
    if (cell.ch != ' ' || cell.bg != 0) return screenRows;
  }
  return screenRows - 1;
}

int rowsShown(const TextScreen& screen, int terminalRows, int terminalColumns) {
  if (terminalColumns < screenColumns || terminalRows < screenRows - 1) return 0;
  if (terminalRows >= screenRows) return screenRows;
  // Only 24 terminal rows get this far, so the result is 24 or 0.
  return rowsNeeded(screen) <= terminalRows ? terminalRows : 0;
}

}  // namespace veltrano
