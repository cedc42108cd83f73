// SPDX-License-Identifier: GPL-3.0-or-later
// Menu choice 5: the radio's memories read back into the channel table and
// saved as a memory file, a backup of the radio.
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "display/screen_routines.h"
#include "link/radio_asker.h"
#include "link/radio_line.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_file.h"
#include "memory_db/radio_reading.h"

namespace veltrano {

void readRadioIntoMemoryFile(Context& cx) {
  MemoryDbState& db = cx.state.memoryDb;
  enterNewFileName(cx);
  if (db.fileEntryAborted) return;
  RadioReading reading;
  {
    ProgramRadioLine radio(cx);
    RadioAsker asker(radio);
    showChannelProgress(cx, " READING ", 0, radioMemoryChannels);
    reading = readRadioChannels(asker.asking(),
                                [&](int done) { showChannelProgress(cx, " READING ", done, radioMemoryChannels); });
  }
  // Into the table, each channel at its place; the notes of an entry of the
  // same channel stay (the radio has none).
  for (int n = 0; n < radioMemoryChannels; ++n) {
    ChannelRecord& entry = db.channelTable[static_cast<std::size_t>(n)];
    ChannelRecord read = reading.channels[static_cast<std::size_t>(n)];
    if (reading.unread > 0 && read.channel.empty()) continue;  // not read: the table keeps its entry
    if (!read.channel.empty() && entry.channel == read.channel) read.notes = entry.notes;
    entry = read;
    db.recordIndex = n;
    showChannelRecord(cx);
  }
  std::vector<std::string> notDone;
  for (const ChannelProblem& p : reading.problems)
    notDone.push_back("CH " + std::to_string(p.channel / 10) + std::to_string(p.channel % 10) + ": " + p.brief);
  // A backup without a channel would empty it on a restore: none is written.
  std::string summary;
  if (reading.unread > 0) {
    summary = " " + std::to_string(reading.unread) + " CHANNELS NOT READ: " + db.memoryFileName + " NOT WRITTEN ";
  } else {
    cx.state.link.handlingInForce = ErrorHandling::general;
    writeMemoryFile(cx);
    summary = " 100 CHANNELS READ INTO " + db.memoryFileName + ": " + std::to_string(reading.held) +
              " HOLD A FREQUENCY" + (notDone.empty() ? " " : ", " + std::to_string(notDone.size()) + " NOT WHOLE: ");
  }
  showTableSummary(cx, summary, notDone);
  holdTableUntilKey(cx);
}

}  // namespace veltrano
