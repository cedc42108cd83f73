// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbook_journal.h"

#include <string>
#include <unordered_set>

#include "common/file_save.h"
#include "common/key_waits.h"
#include "common/line_editor.h"
#include "core/context.h"
#include "display/screen_routines.h"
#include "logbook/logbook_file.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

constexpr std::size_t frequencyWidth = 10;

// The whole of a small file (up to the bound); the error class when it cannot be read.
int readWholeFile(FileSystem& files, const std::string& path, std::string& text) {
  try {
    const FileSystem::Handle handle = files.openForReading(path);
    int failure = 0;
    try {
      char buffer[4096];
      for (std::size_t n; text.size() < logbookReadBound && (n = files.read(handle, buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    } catch (const PlatformError& e) {
      failure = e.errorClass();
    }
    files.close(handle);
    return failure;
  } catch (const PlatformError& e) {
    return e.errorClass();
  }
}

template <class Each>
void forEachLine(const std::string& text, Each each) {
  LineSplitter lines;
  lines.feed(text, each);
  lines.finish(each);
}

// The lines logbook.lgb holds, as written; none when it cannot be read.
std::unordered_set<std::string> logbookLines(FileSystem& files) {
  std::string text;
  readWholeFile(files, logbookFileName, text);
  std::unordered_set<std::string> lines;
  forEachLine(text, [&](std::string_view line) { lines.emplace(line); });
  return lines;
}

// An entry as the entry dialog stored it: the display's frequency text with
// its leading blanks (reading took them off); none before the radio had
// reported.
LogEntry asStored(LogEntry e) {
  if (!e.frequency.empty() && e.frequency.size() < frequencyWidth)
    e.frequency.insert(0, frequencyWidth - e.frequency.size(), ' ');
  return e;
}

// A line of the journal read back as an entry the entry dialog could have
// made, which writes out as the same seven plain fields: no field holds a
// comma, a double quote or a control character (a line made by hand may
// have them, inside quotes or not).
bool writesBackPlain(const LogEntry& e) {
  for (const std::string* field : {&e.callsign, &e.frequency, &e.mode, &e.date, &e.time, &e.report, &e.notes}) {
    for (const char c : *field)
      if (c == ',' || c == '"' || !isTypedCharacter(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string withoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The journal is read again and keeps only the lines that are not in
// logbook.lgb now (nor, when the operator has chosen to lose them, contacts
// of this run): lines of an earlier run that were
// not taken back (damaged, or more than the list holds), and the contacts
// that another copy of the program working in the same folder has logged and
// not yet saved. Removed when nothing is left (a journal that comes back
// after a power cut holds only lines that are in logbook.lgb, which are not
// taken back); left as it is when it cannot be read.
enum class ThisRunsContacts { kept, lost };
void rewriteJournal(Context& cx, ThisRunsContacts contacts) {
  const LogbookState& log = cx.state.logbook;
  if (log.journalBlocked) return;
  FileSystem& files = cx.io.files;
  std::string text;
  if (readWholeFile(files, journalFileName, text) != 0) return;
  std::unordered_set<std::string> gone = logbookLines(files);
  for (int i = 0; contacts == ThisRunsContacts::lost && i < log.sessionCount; ++i)
    gone.insert(withoutLineEnd(logbookLine(log.sessionLog[static_cast<std::size_t>(i)])));
  std::string kept;
  forEachLine(text, [&](std::string_view line) {
    if (!isEmptyLine(line) && !gone.contains(std::string(line))) kept.append(line).append("\r\n");
  });
  try {
    if (kept.empty()) {
      files.remove(journalFileName);
    } else if (kept != text) {
      saveReplacing(files, journalFileName, {kept});
    }
  } catch (const PlatformError&) {
    // The journal keeps more than it must; what logbook.lgb holds is not
    // taken back from it.
  }
}

std::string contactsText(int n) { return std::to_string(n) + (n == 1 ? " CONTACT" : " CONTACTS"); }

}  // namespace

void journalContact(Context& cx, const LogEntry& entry) {
  if (cx.state.logbook.journalBlocked) return;
  cx.betweenSteps();
  FileSystem& files = cx.io.files;
  try {
    const AppendStart start = appendStartAfter(fileEnd(files, journalFileName));
    appendFlushed(files, journalFileName, start.prefix + logbookLine(entry), start.cut);
    return;
  } catch (const PlatformError&) {
  }
  cx.beep(3);
  showStandingMessage(cx, " CONTACT LOGGED BUT NOT KEPT IN logbook.jnl - SAVE IT WITH ALT-A ", 15, 4);
}

void journalAppended(Context& cx) { rewriteJournal(cx, ThisRunsContacts::kept); }

void takeBackJournal(Context& cx) {
  LogbookState& log = cx.state.logbook;
  FileSystem& files = cx.io.files;
  std::string text;
  if (const int failure = readWholeFile(files, journalFileName, text); failure != 0) {
    if (failure == errorClass::fileNotFound) return;
    log.journalBlocked = true;
    showStandingMessage(cx, " logbook.jnl CANNOT BE READ - THIS RUN'S CONTACTS ARE NOT KEPT THERE ", 15, 4);
    return;
  }
  if (isEmptyLine(text)) return;
  const std::unordered_set<std::string> appended = logbookLines(files);
  forEachLine(text, [&](std::string_view line) {
    if (isEmptyLine(line) || appended.contains(std::string(line))) return;
    std::optional<LogEntry> entry = logbookRecord(line);
    if (entry && writesBackPlain(*entry) && log.sessionCount < static_cast<int>(logSlots)) {
      log.sessionLog[static_cast<std::size_t>(log.sessionCount++)] = asStored(std::move(*entry));
    }  // else it stays in the journal
  });
  if (log.sessionCount == 0) return;
  cx.beep(2);
  showStandingMessage(cx, " " + contactsText(log.sessionCount) +
                              (cx.restartedInThisRun() ? " NOT YET SAVED" : " OF AN EARLIER RUN") +
                              " TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ");
}

bool unsavedContactsMayGo(Context& cx, const char* goingOn) {
  const LogbookState& log = cx.state.logbook;
  const int unsaved = log.sessionCount - log.appendedCount;
  if (unsaved <= 0) return true;
  clearMessageRow(cx);
  cx.beep(2);
  cx.put(messageRow, 1, 15, 4,
         " " + contactsText(unsaved) + " NOT YET IN logbook.lgb - " + goingOn + " AND LOSE THEM (Y/N) ? ");
  const std::string key = waitForOfferedKey(cx, "YyNn", TypedAhead::discarded);
  clearMessageRow(cx);
  if (key == "N" || key == "n") return false;
  rewriteJournal(cx, ThisRunsContacts::lost);
  return true;
}

}  // namespace veltrano
