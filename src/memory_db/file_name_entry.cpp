// The file-name question that starts every memory-file operation.
#include <string>

#include "common/line_editor.h"
#include "display/screen_routines.h"
#include "core/context.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"

namespace veltrano {

namespace {

constexpr std::size_t longestName = 8;
constexpr std::size_t shownNameWidth = longestName + 4;  // with ".str"
constexpr char escapeKey = '\x1b';

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A name can only ever name a file in the current directory: no point (the
// extension is the program's), no path separator, and nothing that would
// break a line of a comma-separated file.
bool acceptableName(const std::string& name) { return name.find_first_of("./,\"") == std::string::npos; }

std::string askName(Context& cx) {
  for (;;) {
    clearPromptRow(cx);
    cx.locate(promptRow, 1);
    cx.colour(15, 3);
    cx.beep(2);
    cx.put(promptRow, 1, 15, 3, " FILENAME  ( .str extension will be appended ) ? ");
    const std::string name = trimmed(readLine(cx)).substr(0, longestName);
    if (acceptableName(name)) return name;
  }
}

bool accepted(Context& cx) {
  clearPromptRow(cx);
  cx.locate(promptRow, 1);
  cx.colour(15, 3);
  cx.beep(2);
  cx.put(promptRow, 1, 15, 3, " ACCEPT FILENAME    Y/N ?                                    PRESS ESC TO ABORT ");
  const std::string key = cx.waitKey();
  if (key == "N" || key == "n") return false;
  if (key.size() == 1 && key[0] == escapeKey) cx.state.memoryDb.fileEntryAborted = true;
  return true;
}

}  // namespace

void enterMemoryFileName(Context& cx) {
  const std::string& blank = cx.state.display.blankLine;
  for (int row = 1; row <= 24; ++row) cx.put(row, 1, 0, 0, blank);
  cx.put(1, 1, 15, 1, blank);
  cx.put(1, 1, 15, 1, " DATABASE FILE:               ");
  MemoryDbState& db = cx.state.memoryDb;
  do {
    db.memoryFileName = askName(cx) + ".str";
    std::string shown = db.memoryFileName;
    shown.resize(shownNameWidth, ' ');
    cx.put(1, 17, 15, 1, shown);
  } while (!accepted(cx));
  if (db.fileEntryAborted) return;
  drawChannelLabels(cx);
  clearPromptRow(cx);
}

}  // namespace veltrano
