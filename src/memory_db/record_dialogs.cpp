// SPDX-License-Identifier: GPL-3.0-or-later
// Create and Modify: channels entered one by one on the channel table screen,
// then saved with "S" or left with Esc.
#include <string>

#include "common/key_waits.h"
#include "common/line_editor.h"
#include "core/context.h"
#include "dialogs/frequency_questions.h"
#include "display/screen_routines.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_file.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// Fills the channel table by question and answer on the prompt row and writes it out only when
// asked to. Create first settles a file name and Modify first loads a file; a set fileEntryAborted
// ends either one before a channel is asked for. Both then share one loop, which picks an entry
// through recordIndex in cx.state.memoryDb and has enterChannelRecord fill it. That pointer must
// be set before these functions run.
constexpr char escapeKey = '\x1b';
constexpr std::size_t longestNotes = 70;

void askOnPromptRow(Context& cx, const char* question) {
  clearPromptRow(cx);
  cx.locate(promptRow, 1);
  cx.colour(15, 3);
  cx.beep(2);
  cx.put(promptRow, 1, 15, 3, question);
}

// Channel numbers until "S" (the table saved) or Esc.
void channelPromptLoop(Context& cx, const char* prompt) {
  MemoryDbState& db = *cx.state.memoryDb;
  for (;;) {
    askOnPromptRow(cx, prompt);
    cx.beep(2);
    cx.discardTypedAhead();
    std::string digits;
    // "S" and Esc work after the first digit too. Esc returns without writing, but the records
    // already entered stay in the table in memory.
    while (digits.size() < 2) {
      const std::string key = cx.waitKey();
      if (key == "S" || key == "s") {
        writeMemoryFile(cx);
        return;
      }
      if (key.size() != 1) continue;
      if (key[0] == escapeKey) return;
      if (key[0] >= '0' && key[0] <= '9') digits += key;
    }
    // Two digits give 0 to 99, "07" being 7, so the spare entry 100 cannot be reached from here.
    db.recordIndex = (digits[0] - '0') * 10 + (digits[1] - '0');
    db.channelTable[static_cast<std::size_t>(db.recordIndex)].channel = digits;
    clearPromptRow(cx);
    enterChannelRecord(cx);
    clearPromptRow(cx);
  }
}

// Create on a name that is taken: "Y" replaces the file when saved, "N" asks
// for another name, Esc leaves.
std::string askToReplace(Context& cx) {
  std::string question = " " + cx.state.memoryDb->memoryFileName + " EXISTS - REPLACE IT   Y/N ?";
  // Padded or cut to 61 characters, which with the 19 of the Esc hint makes 80.
  question.resize(61, ' ');
  askOnPromptRow(cx, (question + "PRESS ESC TO ABORT ").c_str());
  const std::string key = waitForOfferedKey(cx, "YyNn\x1b");
  return key == "y" ? "Y" : key == "n" ? "N" : key;
}

}  // namespace

bool fileExists(Context& cx, const std::string& name) {
  cx.betweenSteps();
  try {
    FileSystem::Handle file = cx.io.files.openForReading(name);
    cx.io.files.close(file);
    return true;
  } catch (const PlatformError& e) {
    // Only a missing file leaves the name free. One that is there but fails to open counts as
    // existing, so the user is still asked before it is replaced.
    return e.kind() != ErrorKind::fileNotFound;
  }
}

void enterChannelRecord(Context& cx) {
  MemoryDbState& db = *cx.state.memoryDb;
  ChannelRecord& record = db.channelTable[static_cast<std::size_t>(db.recordIndex)];
  clearPromptRow(cx);
  const ChannelFrequencyAndMode typed = enterChannelFrequencyAndMode(cx, promptRow);
  // Seven typed digits in tens of hertz become eleven of hertz: 0365000 gives 00003650000, or
  // 3.65000 MHz.
  record.frequency = "000" + typed.channelFrequencyDigits + "0";
  record.mode = typed.mode;
  record.split = "0";
  record.toneOn = "0";
  record.toneNumber = "01";

  askOnPromptRow(cx, " MEMORY CHANNEL LOCKOUT     (0)   No    (1)   Yes   ?");
  record.lockout = waitForOfferedKey(cx, "01", TypedAhead::discarded);

  askOnPromptRow(cx, " NOTES (70 chars max):  ");
  std::string notes = readLine(cx, longestNotes);
  for (char& c : notes)
    if (c == ',') c = ' ';
  record.notes = notes;
  showChannelRecord(cx);
}

void enterNewFileName(Context& cx) {
  MemoryDbState& db = *cx.state.memoryDb;
  for (;;) {
    enterMemoryFileName(cx);
    if (db.fileEntryAborted) return;
    if (!fileExists(cx, db.memoryFileName)) return;
    const std::string answer = askToReplace(cx);
    if (answer == "Y") return;
    if (answer == "\x1b") {
      // Set here because the name itself was entered without an abort, and the callers look only
      // at this flag.
      db.fileEntryAborted = true;
      return;
    }
  }
}

void createMemoryFile(Context& cx) {
  enterNewFileName(cx);
  if (cx.state.memoryDb->fileEntryAborted) return;
  channelPromptLoop(cx, " ENTER MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?");
}

void modifyMemoryFile(Context& cx) {
  loadMemoryFile(cx);
  if (cx.state.memoryDb->fileEntryAborted) return;
  channelPromptLoop(cx, " MODIFY MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?");
}

}  // namespace veltrano
