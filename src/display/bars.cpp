// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/bars.h"

#include <algorithm>
#include <string>

#include "core/context.h"
#include "platform/text_screen.h"

namespace veltrano {

// Turns a reading into a row of repeated pieces, capped by the scale and then by the room left on
// the row.
int barBlocks(int value, int scaleBlocks) {
  if (value < 1) return 0;
  return std::min(value / 2 + value % 2, scaleBlocks);
}

void drawBar(Context& cx, int value, int scaleBlocks, std::string_view piece) {
  // An empty piece would make the division below divide by zero.
  if (piece.empty()) return;
  const int roomOnRow = static_cast<int>((screenColumns - cx.screen().column() + 1) / piece.size());
  const int blocks = std::min(barBlocks(value, scaleBlocks), roomOnRow);
  std::string bar;
  for (int i = 0; i < blocks; ++i) bar += piece;
  cx.print(bar);
}

}  // namespace veltrano
