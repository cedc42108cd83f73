// Load: a memory file into the channel table and, record by record, into the
// radio's memories.
#include <string>

#include "common/file_items.h"
#include "cat/memory_write_command.h"
#include "display/screen_routines.h"
#include "core/context.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_file.h"

namespace veltrano {

namespace {

// A record the radio can take: every field of the command at its width. An
// entry that holds nothing, or a garbled line of a file written elsewhere, is
// not sent: the radio would refuse it ("?;") and keep the channel as it was.
bool radioTakes(const ChannelRecord& r) {
  return r.split.size() == 1 && r.channel.size() == 2 && r.frequency.size() == 11 && r.mode.size() == 1 &&
         r.lockout.size() == 1 && r.toneOn.size() == 1 && r.toneNumber.size() == 2;
}

void showFileState(Context& cx, const char* state) {
  cx.put(promptRow, 58, 15, 4, " " + cx.state.memoryDb.memoryFileName + state);
}

}  // namespace

void loadMemoryFile(Context& cx) {
  MemoryDbState& db = cx.state.memoryDb;
  enterMemoryFileName(cx);
  if (db.fileEntryAborted) return;
  cx.state.link.handlingInForce = ErrorHandling::general;
  OpenedFile file(cx, cx.openForReading(db.memoryFileName));
  showFileState(cx, " : OPENED ");
  FileCharacters in(cx, file.handle());
  ChannelRecord pastTheTable;  // records past the 101st are read and thrown away
  for (db.recordIndex = 0; !in.atEnd(); ++db.recordIndex) {
    const bool inTable = db.recordIndex < static_cast<int>(channelTableSize);
    ChannelRecord& record = inTable ? db.channelTable[static_cast<std::size_t>(db.recordIndex)] : pastTheTable;
    readMemoryRecord(in, record);
    if (inTable && radioTakes(record)) cx.writeToRadio(memoryWriteCommand(record));
    if (inTable) showChannelRecord(cx);
  }
  file.close();
  showFileState(cx, " : CLOSED ");
  cx.locate(promptRow, 1);
  cx.colour(15, 4);
  cx.beep(2);
  cx.put(promptRow, 1, 15, 4, " PRESS ANY KEY TO RESUME ");
  cx.waitKey();
  clearPromptRow(cx);
  cx.writeToRadio("fr0;");
}

}  // namespace veltrano
