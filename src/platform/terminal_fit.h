// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much of the 80x25 screen a terminal of a given size can show. Row 25
// is blank on most screens, so a terminal of 24 rows (the usual default)
// shows rows 1 to 24 as long as nothing visible stands on row 25: a cell is
// visible when it holds a character other than a space or a background other
// than black, and the cursor is visible when it is shown.
#include "platform/text_screen.h"

namespace veltrano {

// The rows a terminal needs for this screen: 25, or 24 while row 25 is blank.
int rowsNeeded(const TextScreen& screen);

// The rows shown from the top (25 or 24), or 0: the terminal must be enlarged.
int rowsShown(const TextScreen& screen, int terminalRows, int terminalColumns);

}  // namespace veltrano
