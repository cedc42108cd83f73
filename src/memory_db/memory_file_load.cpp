// SPDX-License-Identifier: GPL-3.0-or-later
// Load: a memory file into the channel table and, record by record, into the
// radio's memories.
#include <algorithm>
#include <string>
#include <vector>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "common/file_items.h"
#include "core/context.h"
#include "display/screen_routines.h"
#include "link/line_pacer.h"
#include "link/radio_line.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"

namespace veltrano {

namespace {

void showFileState(Context& cx, const char* state) {
  cx.put(promptRow, 58, 15, 4, " " + cx.state.memoryDb->memoryFileName + state);
}

void showReport(Context& cx, const LoadReport& report) {
  showTableSummary(cx, loadSummaryText(report), leftOutLines(report));
}

}  // namespace

void loadMemoryFile(Context& cx) {
  MemoryDbState& db = *cx.state.memoryDb;
  enterMemoryFileName(cx);
  if (db.fileEntryAborted) return;
  cx.state.link.handlingInForce = ErrorHandling::general;
  Context::FileHandle file = cx.openForReading(db.memoryFileName);
  showFileState(cx, " : OPENED ");
  // The whole file first, each record checked; then the records the radio
  // can take, at the line's pace.
  FileCharacters in(cx, file);
  LoadPlanner planner;
  std::vector<int> taken;
  ChannelRecord pastTheTable;  // records past the 101st are read and thrown away
  for (db.recordIndex = 0; !in.atEnd(); ++db.recordIndex) {
    const auto index = static_cast<std::size_t>(db.recordIndex);
    ChannelRecord& record = index < channelTableSize ? db.channelTable[index] : pastTheTable;
    readMemoryRecord(in, record);
    if (planner.take(db.recordIndex, record)) taken.push_back(db.recordIndex);
  }
  cx.closeFile(file);
  const auto entriesRead = static_cast<std::size_t>(std::min(db.recordIndex, static_cast<int>(channelTableSize)));
  // The receive halves, then the split marks of the transmit halves.
  for (const bool transmitHalves : {false, true}) {
    for (const int index : taken) {
      if ((db.channelTable[static_cast<std::size_t>(index)].split == "1") != transmitHalves) continue;
      db.recordIndex = index;
      showChannelRecord(cx, entriesRead);
    }
  }

  ProgramRadioLine radio(cx);
  LinePacer line(radio);
  const std::vector<LoadPlanner::Item> toSend = planner.items();
  const int total = static_cast<int>(toSend.size());
  line.onProgress = [&] { showChannelProgress(cx, " SENDING ", line.itemsOnLine(), total); };
  showChannelProgress(cx, " SENDING ", 0, total);
  for (const LoadPlanner::Item& item : toSend) line.send(item.commands);
  line.finish();
  showReport(cx, planner.report());

  showFileState(cx, " : CLOSED ");
  holdTableUntilKey(cx);
  cx.writeToRadio("fr0;");
}

}  // namespace veltrano
