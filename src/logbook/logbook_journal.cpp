// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/logbook_journal.h"

#include <algorithm>
#include <optional>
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
// The lock file's first byte is held over an append to logbook.lgb; the
// byte after it, journal by journal, says that journal's copy is alive.
constexpr std::uint64_t appendByte = 0;
std::uint64_t journalByte(int journal) { return static_cast<std::uint64_t>(journal) + 1; }
// How long an Alt-A waits for another copy's append (a few milliseconds of
// writing and flushing, as a rule) before it gives up.
constexpr int appendWaitMs = 3000;
constexpr int appendLookEveryMs = 20;

// The whole of a small file (up to the bound); what went wrong when it cannot be read.
std::optional<ErrorKind> readWholeFile(FileSystem& files, const std::string& path, std::string& text) {
  try {
    FileSystem::Handle handle = files.openForReading(path);
    char buffer[4096];
    for (std::size_t n; text.size() < logbookReadBound && (n = files.read(handle, buffer, sizeof buffer)) > 0;)
      text.append(buffer, n);
    files.close(handle);
    return std::nullopt;
  } catch (const PlatformError& e) {
    return e.kind();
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

std::string contactsText(int n) { return std::to_string(n) + (n == 1 ? " CONTACT" : " CONTACTS"); }

// The lock file, open for the rest of the run; where it cannot be opened or
// locks are not to be had (a file system without them), this copy works as
// the only one in the directory.
bool lockFileOpen(Context& cx) {
  JournalHold& hold = cx.state.logbook->journals;
  if (hold.lockFile.isOpen()) return true;
  for (int attempt = 0; attempt < 2 && !hold.lockFile.isOpen(); ++attempt) {  // twice: another copy may be making it
    try {
      hold.lockFile = cx.io.files.openForAppending(logbookLockFileName);
    } catch (const PlatformError&) {
    }
  }
  return hold.lockFile.isOpen();
}

bool locked(Context& cx, std::uint64_t byte) {
  try {
    return cx.io.files.tryLock(cx.state.logbook->journals.lockFile, byte);
  } catch (const PlatformError&) {
    return false;
  }
}

void unlocked(Context& cx, std::uint64_t byte) {
  try {
    cx.io.files.unlock(cx.state.logbook->journals.lockFile, byte);
  } catch (const PlatformError&) {
  }
}

// A journal that cannot be read: held, so that no one writes into it
// meanwhile, left as it is, and said.
void holdUnreadable(Context& cx, JournalHold& hold, int journal) {
  hold.adopted.push_back(journal);
  showStandingMessage(cx, " " + journalFileOf(journal) + " CANNOT BE READ - IT IS LEFT AS IT IS ", 15, 4);
}

// This copy's own journal: the first that no running copy holds and that
// can be read (one that cannot is left as it is, and held, so that no one
// writes into it meanwhile). True when there is one.
bool ownJournal(Context& cx) {
  LogbookState& log = *cx.state.logbook;
  JournalHold& hold = log.journals;
  if (hold.own >= 0) return true;
  if (log.journalBlocked) return false;
  if (!lockFileOpen(cx)) {
    hold.own = 0;
    return true;
  }
  for (int j = 0; j < journalCount; ++j) {
    if (!locked(cx, journalByte(j))) continue;
    std::string text;
    const std::optional<ErrorKind> failure = readWholeFile(cx.io.files, journalFileOf(j), text);
    if (failure && failure != ErrorKind::fileNotFound) {
      holdUnreadable(cx, hold, j);
      continue;
    }
    hold.own = j;
    return true;
  }
  log.journalBlocked = true;
  showStandingMessage(cx, " EVERY JOURNAL IS TAKEN BY A COPY RUNNING HERE - THIS RUN'S CONTACTS ARE NOT KEPT ", 15, 4);
  return false;
}

// This copy's journals are read again, and each keeps only the lines that
// are not in logbook.lgb now (nor, when the operator has chosen to lose
// them, contacts of this run): lines of a copy gone that were not taken back
// (damaged, or more than the list holds). One left empty is removed, and a
// gone copy's journal is let go; one that cannot be read is left as it is.
enum class ThisRunsContacts { kept, lost };
void rewriteJournals(Context& cx, ThisRunsContacts contacts) {
  LogbookState& log = *cx.state.logbook;
  JournalHold& hold = log.journals;
  if (hold.own < 0) return;
  FileSystem& files = cx.io.files;
  std::unordered_set<std::string> gone = logbookLines(files);
  for (int i = 0; contacts == ThisRunsContacts::lost && i < log.sessionCount; ++i)
    gone.insert(withoutLineEnd(logbookLine(log.sessionLog[static_cast<std::size_t>(i)])));
  std::vector<int> mine = hold.adopted;
  mine.insert(mine.begin(), hold.own);
  for (const int j : mine) {
    const std::string name = journalFileOf(j);
    std::string text;
    if (readWholeFile(files, name, text)) continue;
    std::string kept;
    forEachLine(text, [&](std::string_view line) {
      if (!isEmptyLine(line) && !gone.contains(std::string(line))) kept.append(line).append("\r\n");
    });
    try {
      if (kept.empty()) {
        files.remove(name);
      } else if (kept != text) {
        saveReplacing(files, name, {kept});
      }
    } catch (const PlatformError&) {
      // The journal keeps more than it must; what logbook.lgb holds is not
      // taken back from it.
      continue;
    }
    if (kept.empty() && j != hold.own) {
      std::erase(hold.adopted, j);
      if (hold.lockFile.isOpen()) unlocked(cx, journalByte(j));
    }
  }
}

// Holds the lock file's first byte while logbook.lgb is appended to, waiting
// a while for another copy that holds it; the radio is followed meanwhile.
class AppendLock {
 public:
  explicit AppendLock(Context& cx) : cx_(cx) {
    if (!lockFileOpen(cx_)) {
      held_ = true;  // no locks to be had: as the only copy
      return;
    }
    const std::int64_t giveUp = cx_.io.clock.monotonicMs() + appendWaitMs;
    while (!(held_ = locked(cx_, appendByte)) && cx_.io.clock.monotonicMs() < giveUp) {
      cx_.waitForActivity(appendLookEveryMs, Context::WaitFor::clients);
      cx_.betweenSteps();
    }
    locking_ = held_;
  }
  ~AppendLock() { release(); }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;
  bool held() const { return held_; }
  void release() {
    if (locking_) unlocked(cx_, appendByte);
    locking_ = false;
  }

 private:
  Context& cx_;
  bool held_ = false;
  bool locking_ = false;
};

}  // namespace

std::string journalFileOf(int journal) {
  return journal == 0 ? journalFileName : "logbook." + std::to_string(journal + 1) + ".jnl";
}

void journalContact(Context& cx) {
  LogbookState& log = *cx.state.logbook;
  if (!ownJournal(cx)) return;
  cx.betweenSteps();
  // This contact, and any before it that could not be journalled then.
  std::string lines;
  for (int slot = std::max(log.journalledCount, log.appendedCount); slot < log.sessionCount; ++slot)
    lines += logbookLine(log.sessionLog[static_cast<std::size_t>(slot)]);
  FileSystem& files = cx.io.files;
  const std::string name = journalFileOf(log.journals.own);
  try {
    const AppendStart start = appendStartAfter(fileEnd(files, name));
    appendFlushed(files, name, start.prefix + lines, start.cut);
    log.journalledCount = log.sessionCount;
    return;
  } catch (const PlatformError&) {
  }
  cx.beep(3);
  showStandingMessage(cx, " CONTACT LOGGED BUT NOT KEPT IN " + name + " - SAVE IT WITH ALT-A ", 15, 4);
}

bool appendToLogbook(Context& cx, const std::string& lines) {
  LogbookState& log = *cx.state.logbook;
  ownJournal(cx);
  cx.betweenSteps();
  AppendLock lock(cx);
  if (!lock.held()) {
    cx.beep(3);
    showStandingMessage(cx, " ANOTHER COPY OF THE PROGRAM IS WRITING logbook.lgb - PRESS ALT-A AGAIN ", 15, 4);
    return false;
  }
  // The file's end is looked at under the lock: another copy's append
  // cannot come between.
  std::optional<ErrorKind> failure;
  try {
    AppendStart start;
    if (!lines.empty()) start = appendStartAfter(fileEnd(cx.io.files, logbookFileName));
    appendFlushed(cx.io.files, logbookFileName, start.prefix + lines, start.cut);
  } catch (const PlatformError& e) {
    failure = ofFailedWrite(e.kind());
  }
  if (!failure) {
    log.appendedCount = log.sessionCount;
    log.journalledCount = log.sessionCount;
    rewriteJournals(cx, ThisRunsContacts::kept);
  }
  lock.release();
  // The write-error message waits for a key: not while the other copies are held off.
  if (failure) cx.raiseRunTimeError(*failure);
  return !failure;
}

void takeBackJournal(Context& cx) {
  LogbookState& log = *cx.state.logbook;
  if (!ownJournal(cx)) return;
  JournalHold& hold = log.journals;
  FileSystem& files = cx.io.files;
  // This copy's journals (after a reset, what they still hold), and those of
  // copies gone: the journals whose lock no one holds.
  std::vector<int> gone{hold.own};
  gone.insert(gone.end(), hold.adopted.begin(), hold.adopted.end());
  for (int j = 0; hold.lockFile.isOpen() && j < journalCount; ++j) {
    if (j == hold.own || std::find(hold.adopted.begin(), hold.adopted.end(), j) != hold.adopted.end() ||
        !locked(cx, journalByte(j)))
      continue;
    std::string text;
    const std::optional<ErrorKind> failure = readWholeFile(files, journalFileOf(j), text);
    if (failure == ErrorKind::fileNotFound || (!failure && isEmptyLine(text))) {
      unlocked(cx, journalByte(j));
      continue;
    }
    if (failure) {
      holdUnreadable(cx, hold, j);
      continue;
    }
    gone.push_back(j);
    hold.adopted.push_back(j);  // held until it is empty, or the program ends
  }
  const std::unordered_set<std::string> appended = logbookLines(files);
  std::unordered_set<std::string> taken;
  std::string from;
  for (const int j : gone) {
    std::string text;
    if (readWholeFile(files, journalFileOf(j), text)) continue;
    const int before = log.sessionCount;
    forEachLine(text, [&](std::string_view line) {
      const std::string whole(line);
      if (isEmptyLine(line) || appended.contains(whole) || taken.contains(whole)) return;
      std::optional<LogEntry> entry = logbookRecord(line);
      if (entry && writesBackPlain(*entry) && log.sessionCount < static_cast<int>(logSlots)) {
        taken.insert(whole);
        log.sessionLog[static_cast<std::size_t>(log.sessionCount++)] = asStored(std::move(*entry));
      }  // else it stays in its journal
    });
    if (log.sessionCount > before) from += (from.empty() ? "" : ", ") + journalFileOf(j);
  }
  log.journalledCount = log.sessionCount;  // they are on disk, in the journals this copy holds
  rewriteJournals(cx, ThisRunsContacts::kept);
  if (log.sessionCount == 0) return;
  cx.beep(2);
  showStandingMessage(cx, " " + contactsText(log.sessionCount) +
                              (cx.restartedInThisRun() ? " NOT YET SAVED" : " OF AN EARLIER RUN") +
                              " TAKEN BACK FROM " + from + " - ALT-A SAVES THEM ");
}

bool unsavedContactsMayGo(Context& cx, const char* goingOn) {
  const LogbookState& log = *cx.state.logbook;
  const int unsaved = log.sessionCount - log.appendedCount;
  if (unsaved <= 0) return true;
  clearMessageRow(cx);
  cx.beep(2);
  cx.put(messageRow, 1, 15, 4,
         " " + contactsText(unsaved) + " NOT YET IN logbook.lgb - " + goingOn + " AND LOSE THEM (Y/N) ? ");
  const std::string key = waitForOfferedKey(cx, "YyNn", TypedAhead::discarded);
  clearMessageRow(cx);
  if (key == "N" || key == "n") return false;
  rewriteJournals(cx, ThisRunsContacts::lost);
  return true;
}

}  // namespace veltrano
