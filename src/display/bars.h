// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bars of the radio display (S-meter, meter reading, slope graph): one
// block for every two steps of a reading, (value + 1) / 2 in whole numbers.
#include <string_view>

namespace veltrano {

class Context;

// How many blocks a reading gets: none for a reading below 1, never more
// than the bar's scale holds.
int barBlocks(int value, int scaleBlocks);

// Writes the bar from the cursor in the colour in force, one piece per block;
// it ends at the last block of its scale and never runs past the cursor's row.
void drawBar(Context& cx, int value, int scaleBlocks, std::string_view piece);

}  // namespace veltrano
