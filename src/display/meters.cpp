// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/meters.h"

#include <string>
#include <string_view>

#include "common/text.h"
#include "core/context.h"
#include "display/bars.h"

namespace veltrano {

namespace {

constexpr std::string_view block = "\xFE";
// The S-meter scale: 15 blocks from column 7, white up to S9 (block 7),
// light red above it. A reading counts 0 to 30.
constexpr int sMeterBlocks = 15;
constexpr int whiteBlocks = 7;
constexpr int highestSMeter = 99;  // the most two places can say

}  // namespace

void drawSMeter(Context& cx) {
  // Scale top: white up to S9, red above it; then the filter labels.
  cx.put(3, 5, 15, 0, "s\xC4\xC2\xC4\xC2\xC4\xC2\xC4\xC4");
  cx.colour(12, 0);
  cx.print("\xC2\xC4\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xBF");
  cx.colour(15, 0);
  cx.print("  8.83   455");
  cx.put(4, 7, 0, 0, std::string(15, ' '));
  cx.put(5, 6, 15, 0, "\xC0\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4 w");
  const ReplyState& r = cx.state.replies;
  const int v = fieldNumber(mid(r.sMeterReply, 5, 2), 0, highestSMeter).value_or(0);
  if (r.sMeterReply != r.replyBuffer) return;
  cx.put(4, 7, 0, 0, std::string(16, ' '));
  cx.locate(4, 7);
  cx.colour(15, 0);
  drawBar(cx, v, whiteBlocks, block);
  // The readings above 14 are the red blocks from the eighth on.
  cx.colour(12, 0);
  drawBar(cx, v - 2 * whiteBlocks, sMeterBlocks - whiteBlocks, block);
  cx.pauseInHandler(sMeterPauseMs);
}

namespace {

// Where each meter's reading bar stands and the area erased around it; the
// bar never runs past that area, so nothing of it outlasts the erase. The
// four places of a reading say at most 9999.
constexpr int eraseWidth = 15;
constexpr int highestReading = 9999;
// A reading of a kind no scale is drawn for goes where the cursor stands,
// at most as long as the longest bar.
constexpr int unknownKindDashes = eraseWidth;

struct ReadingBar {
  char kind;
  int eraseRow, eraseColumn;
  int barRow, barColumn;
  int dashes() const { return eraseColumn + eraseWidth - barColumn; }
};
constexpr ReadingBar readingBars[] = {{'1', 6, 9, 6, 10}, {'2', 6, 11, 6, 11}, {'3', 7, 5, 7, 6}};

const ReadingBar* barFor(const std::string& kind) {
  for (const ReadingBar& b : readingBars)
    if (kind.size() == 1 && kind[0] == b.kind) return &b;
  return nullptr;
}

void eraseReading(Context& cx, const ReadingBar* bar) {
  if (bar) cx.put(bar->eraseRow, bar->eraseColumn, 0, 0, std::string(eraseWidth, ' '));
}

}  // namespace

void showMeterReading(Context& cx) {
  DisplayState& d = cx.state.display;
  if (!cx.state.replies.replyBuffer.starts_with("RM")) return;
  d.meterReadingReply = cx.state.replies.replyBuffer;
  const ReadingBar* bar = barFor(mid(d.meterReadingReply, 3, 1));
  const int value = fieldNumber(mid(d.meterReadingReply, 4, 4), 0, highestReading).value_or(0);
  eraseReading(cx, bar);
  cx.colour(15, 0);
  if (bar) cx.locate(bar->barRow, bar->barColumn);
  drawBar(cx, value, bar ? bar->dashes() : unknownKindDashes, "-");
  cx.pauseInHandler(meterReadingPauseMs);
  eraseReading(cx, bar);
  d.meterReadingReply.clear();
}

}  // namespace veltrano
