#include "display/meters.h"

#include <string>

#include "common/text.h"
#include "link/context.h"

namespace veltrano {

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
  const int v = static_cast<int>(numericValue(mid(r.sMeterReply, 5, 2)));
  if (r.sMeterReply != r.replyBuffer) return;
  cx.put(4, 7, 0, 0, std::string(16, ' '));
  cx.locate(4, 7);
  cx.colour(15, 0);
  for (int k = 1; k <= v; k += 2) {
    if (k > 14) cx.colour(12, 0);
    cx.print("\xFE");
  }
  cx.pauseInHandler(sMeterPauseMs);
}

namespace {

struct ReadingBar {
  char kind;
  int eraseRow, eraseColumn;
  int barRow, barColumn;
};
constexpr ReadingBar readingBars[] = {{'1', 6, 9, 6, 10}, {'2', 6, 11, 6, 11}, {'3', 7, 5, 7, 6}};

const ReadingBar* barFor(const std::string& kind) {
  for (const ReadingBar& b : readingBars)
    if (kind.size() == 1 && kind[0] == b.kind) return &b;
  return nullptr;
}

void eraseReading(Context& cx, const ReadingBar* bar) {
  if (bar) cx.put(bar->eraseRow, bar->eraseColumn, 0, 0, std::string(15, ' '));
}

}  // namespace

void showMeterReading(Context& cx) {
  DisplayState& d = cx.state.display;
  if (!cx.state.replies.replyBuffer.starts_with("RM")) return;
  d.meterReadingReply = cx.state.replies.replyBuffer;
  const ReadingBar* bar = barFor(mid(d.meterReadingReply, 3, 1));
  int value = static_cast<int>(numericValue(mid(d.meterReadingReply, 4, 4)));
  eraseReading(cx, bar);
  cx.colour(15, 0);
  if (bar) cx.locate(bar->barRow, bar->barColumn);
  for (int k = 1; k <= value; k += 2) cx.print("-");
  cx.pauseInHandler(meterReadingPauseMs);
  eraseReading(cx, bar);
  d.meterReadingReply.clear();
}

}  // namespace veltrano
