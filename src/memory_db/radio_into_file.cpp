// SPDX-License-Identifier: GPL-3.0-or-later
// Menu choice 5: the radio's memories read back into the channel table and
// saved as a memory file, a backup of the radio.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/text.h"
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
  MemoryDbState& db = *cx.state.memoryDb;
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
  std::vector<std::string> notDone;
  const auto named = [&](const ChannelProblem& p) { notDone.push_back("CH " + twoDigits(p.channel) + ": " + p.brief); };
  for (const ChannelProblem& p : reading.problems) named(p);
  // A backup without a channel would empty it on a restore: none is written,
  // and the table stays as it was.
  std::string summary;
  if (reading.unread > 0) {
    summary = " " + std::to_string(reading.unread) + " CHANNELS NOT READ: " + db.memoryFileName + " NOT WRITTEN ";
  } else {
    // The notes of the file being replaced, or else of the table (the file
    // last loaded or edited), go with their channels.
    cx.state.link.handlingInForce = ErrorHandling::general;
    const std::vector<ChannelRecord> replaced =
        fileExists(cx, db.memoryFileName) ? readMemoryFileRecords(cx, db.memoryFileName) : std::vector<ChannelRecord>{};
    const std::span<const ChannelRecord> before =
        replaced.empty() ? std::span<const ChannelRecord>(db.channelTable) : std::span<const ChannelRecord>(replaced);
    const MemoryBackup backup = backupOf(reading, before);
    for (const ChannelProblem& p : backup.leftOut) named(p);
    for (const ChannelProblem& p : backup.notesDropped) named(p);
    db.channelTable = backup.table;
    showChannelRecords(cx, channelTableSize);
    writeMemoryFile(cx);
    int split = 0;
    for (const ChannelRecord& r : reading.transmit) split += r.channel.empty() ? 0 : 1;
    summary = " 100 CHANNELS READ INTO " + db.memoryFileName + ": " + std::to_string(reading.held) +
              " HOLD A FREQUENCY" + (split > 0 ? ", " + std::to_string(split) + " SPLIT" : "") +
              (notDone.empty() ? " " : ", " + std::to_string(notDone.size()) + " TO NOTE: ");
  }
  showTableSummary(cx, summary, notDone);
  holdTableUntilKey(cx);
}

}  // namespace veltrano
