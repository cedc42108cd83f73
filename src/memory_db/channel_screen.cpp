// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/channel_screen.h"

#include <algorithm>

#include "cat/radio_facts.h"
#include "common/text.h"
#include "core/context.h"
#include "display/screen_routines.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"
#include "platform/text_screen.h"

namespace veltrano {

namespace {

constexpr int firstRow = 4;
constexpr int progressRow = 3;  // between the prompt row and the table
constexpr int summaryRow = 24;  // below the table
constexpr int barCells = 50;
constexpr int channelsPerColumn = 20;
// In front of a split channel's receive frequency.
constexpr const char* splitMark = "S";

// Where each column of twenty channels stands: its label, then its records.
struct ChannelColumn {
  int labelColumn;
  int recordColumn;
};
// A record takes 13 cells: 9 of frequency, a blank and 3 of mode. From column 35 it ends on 47 and
// from 50 on 62, the very cells where the next labels start, so labels drawn after the records
// would cover the last letter of a mode there.
constexpr ChannelColumn columns[] = {{1, 3}, {16, 19}, {32, 35}, {47, 50}, {62, 65}};

// Guards the digit arithmetic in showChannelRecord: two digits give 0 to 99, which keeps the index
// into columns within 0 to 4.
bool isTwoDigits(const std::string& s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

}  // namespace

std::string channelFrequencyText(const std::string& f) {
  std::string text;
  // The five-zero test has to come before the four-zero one, or 500 kHz would show as "0.50000".
  // "00000500000" gives "   .50000", "00007100000" gives "  7.10000". The eleventh digit, single
  // hertz, is dropped.
  if (mid(f, 1, 5) == "00000")
    text = "   ." + mid(f, 6, 5);
  else if (mid(f, 1, 4) == "0000")
    text = "  " + mid(f, 5, 1) + "." + mid(f, 6, 5);
  else
    text = " " + mid(f, 4, 2) + "." + mid(f, 6, 5);
  text.resize(9, ' ');  // a short field never leaves part of an older one standing
  return text;
}

std::string channelModeText(const std::string& mode) {
  // The length is tested first, so an empty mode never has its first character read.
  const RadioMode* m = mode.size() == 1 ? radioMode(mode[0]) : nullptr;
  if (!m || !m->storable) return "???";
  std::string text(m->name);
  text.resize(3, ' ');
  return text;
}

void drawChannelLabels(Context& cx) {
  cx.locate(firstRow, 1);
  cx.colour(14, 0);
  for (int n = 0; n < 100; ++n) {
    // Channel 47 has 47 / 20 = 2 and 47 % 20 = 7: the third column, row 11.
    const ChannelColumn& c = columns[n / channelsPerColumn];
    const int row = firstRow + n % channelsPerColumn;
    const std::string label =
        n < channelsPerColumn ? (n < 10 ? "0" : "") + std::to_string(n) : numberText(static_cast<float>(n)) + " ";
    cx.put(row, c.labelColumn, 14, 0, label);
  }
}

void showChannelProgress(Context& cx, const std::string& label, int done, int total) {
  // A total of 0 counts as finished and avoids the division. Whole cells only: 33 of 100 gives 16
  // of 50. done must lie within 0 to total, or one of the two cell counts turns negative.
  const int cells = total == 0 ? barCells : done * barCells / total;
  const int barColumn = static_cast<int>(label.size()) + 1;
  cx.put(progressRow, 1, 15, 1, label);
  cx.put(progressRow, barColumn, 11, 0, std::string(static_cast<std::size_t>(cells), '\xdb'));
  cx.put(progressRow, barColumn + cells, 8, 0, std::string(static_cast<std::size_t>(barCells - cells), '\xb0'));
  std::string count = " " + std::to_string(done) + " OF " + std::to_string(total) + " CHANNELS";
  // Padded to the last screen column, so a shorter text leaves nothing of a longer one behind. The
  // label may be at most screenColumns - barCells long, or this size turns negative.
  count.resize(static_cast<std::size_t>(screenColumns + 1 - barColumn - barCells), ' ');
  cx.put(progressRow, barColumn + barCells, 15, 1, count);
}

void showTableSummary(Context& cx, const std::string& summary, const std::vector<std::string>& notDone) {
  // The summary can be shorter than the bar it replaces, so the row is blanked first.
  cx.put(progressRow, 1, 0, 0, cx.state.display.blankLine);
  cx.put(progressRow, 1, 15, 1, summary);
  if (!notDone.empty()) cx.put(summaryRow, 1, 15, 4, itemsOnRow(notDone, screenColumns));
}

void holdTableUntilKey(Context& cx) {
  cx.locate(promptRow, 1);
  cx.colour(15, 4);
  cx.beep(2);
  cx.put(promptRow, 1, 15, 4, " PRESS ANY KEY TO RESUME ");
  cx.waitKey();
  clearPromptRow(cx);
}

void showChannelRecord(Context& cx, std::size_t entriesHeld) {
  const MemoryDbState& db = *cx.state.memoryDb;
  if (db.recordIndex < 0 || db.recordIndex >= static_cast<int>(channelTableSize)) return;
  const ChannelRecord& record = db.channelTable[static_cast<std::size_t>(db.recordIndex)];
  if (!isTwoDigits(record.channel) || isEmptyRecord(record)) return;
  const int n = (record.channel[0] - '0') * 10 + (record.channel[1] - '0');
  const int row = firstRow + n % channelsPerColumn;
  const int column = columns[n / channelsPerColumn].recordColumn;
  const auto transmitHalfOf = [&](const ChannelRecord& r) { return r.split == "1" && r.channel == record.channel; };
  const auto held = db.channelTable.begin() + static_cast<std::ptrdiff_t>(std::min(entriesHeld, channelTableSize));
  // The receive half's frequency text overwrites the cell of the mark, so the mark is worked out
  // anew at each drawing and put last. A transmit half needs no search.
  const bool split = record.split == "1" || std::any_of(db.channelTable.begin(), held, transmitHalfOf);
  if (record.split != "1") {
    cx.put(row, column, 11, 0, channelFrequencyText(record.frequency) + " ");
    cx.put(row, column + 10, 12, 0, channelModeText(record.mode));
  }
  // The frequency text's first place (hundreds of megahertz) is never shown.
  if (split) cx.put(row, column, 13, 0, splitMark);
}

void showChannelRecords(Context& cx, std::size_t entries) {
  MemoryDbState& db = *cx.state.memoryDb;
  for (const bool transmitHalves : {false, true}) {
    for (std::size_t i = 0; i < std::min(entries, channelTableSize); ++i) {
      if ((db.channelTable[i].split == "1") != transmitHalves) continue;
      // showChannelRecord takes its entry from recordIndex. It is not put back afterwards, so a
      // caller that still needs its old value has to keep it.
      db.recordIndex = static_cast<int>(i);
      showChannelRecord(cx, entries);
    }
  }
}

}  // namespace veltrano
