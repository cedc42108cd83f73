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
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/line_pacer.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"

namespace veltrano {

namespace {

constexpr int progressRow = 3;  // between the prompt row and the table
constexpr int reportRow = 24;   // below the table
constexpr int barCells = 50;

void showFileState(Context& cx, const char* state) {
  cx.put(promptRow, 58, 15, 4, " " + cx.state.memoryDb.memoryFileName + state);
}

void showProgress(Context& cx, int onLine, int total) {
  const int done = total == 0 ? barCells : onLine * barCells / total;
  cx.put(progressRow, 1, 15, 1, " SENDING ");
  cx.put(progressRow, 10, 11, 0, std::string(static_cast<std::size_t>(done), '\xdb'));
  cx.put(progressRow, 10 + done, 8, 0, std::string(static_cast<std::size_t>(barCells - done), '\xb0'));
  std::string count = " " + std::to_string(onLine) + " OF " + std::to_string(total) + " CHANNELS";
  count.resize(80 - 10 - barCells, ' ');
  cx.put(progressRow, 10 + barCells, 15, 1, count);
}

void showReport(Context& cx, const LoadReport& report) {
  cx.put(progressRow, 1, 0, 0, cx.state.display.blankLine);
  cx.put(progressRow, 1, 15, 1, loadSummaryText(report));
  if (report.leftOutCount() > 0) cx.put(reportRow, 1, 15, 4, leftOutText(report, 80));
}

}  // namespace

void loadMemoryFile(Context& cx) {
  MemoryDbState& db = cx.state.memoryDb;
  enterMemoryFileName(cx);
  if (db.fileEntryAborted) return;
  cx.state.link.handlingInForce = ErrorHandling::general;
  OpenedFile file(cx, cx.openForReading(db.memoryFileName));
  showFileState(cx, " : OPENED ");
  // The whole file first, each record checked; then the records the radio
  // can take, at the line's pace.
  FileCharacters in(cx, file.handle());
  LoadPlanner planner;
  std::vector<std::vector<std::string>> toSend;
  ChannelRecord pastTheTable;  // records past the 101st are read and thrown away
  for (db.recordIndex = 0; !in.atEnd(); ++db.recordIndex) {
    const auto index = static_cast<std::size_t>(db.recordIndex);
    ChannelRecord& record = index < channelTableSize ? db.channelTable[index] : pastTheTable;
    readMemoryRecord(in, record);
    std::vector<std::string> commands = planner.take(db.recordIndex, record);
    if (commands.empty()) continue;
    toSend.push_back(std::move(commands));
    showChannelRecord(cx);
  }
  file.close();

  LinePacer line(cx);
  const int total = static_cast<int>(toSend.size());
  line.onProgress = [&] { showProgress(cx, line.itemsOnLine(), total); };
  showProgress(cx, 0, total);
  for (const auto& commands : toSend) line.send(commands);
  line.finish();
  showReport(cx, planner.report());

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
