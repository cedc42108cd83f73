// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook's part of the program state (ProgramState::logbook): logged
// contacts, the session list, the listing of the logbook file and the
// journals this copy of the program holds.
#include <array>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace veltrano {

// One logged contact, in the field order of the logbook file.
struct LogEntry {
  std::string callsign, frequency, mode, date, time, report, notes;
};

inline constexpr std::size_t logSlots = 201;  // slots 0 to 200

// The journals this copy of the program holds: its own, to which its
// contacts go, and those of copies gone whose contacts it took back. Each is
// held by a lock on its byte of the logbook's lock file, open for as long as
// the program runs; they stay this copy's through a reset.
struct JournalHold {
  FileSystem::Handle lockFile;  // not open until opened, nor where it cannot be
  int own = -1;                 // the journal's number; -1 until one is taken
  std::vector<int> adopted;
};

struct LogbookState {
  std::array<LogEntry, logSlots> sessionLog{};
  int sessionCount = 0;
  // The session entries from slot 0 below this are in logbook.lgb already;
  // the others wait for Alt-A, kept meanwhile in the journal beside it.
  int appendedCount = 0;
  bool abortRequested = false;
  std::array<LogEntry, logSlots> logbookTable{};
  // For a line of logbook.lgb that is no contact: its line number and text,
  // listed in its place (empty for a good record).
  std::array<std::string, logSlots> logbookDamage{};
  // Records of logbook.lgb before the ones the table holds: the listing
  // shows the newest.
  std::size_t logbookRecordsNotShown = 0;
  // This copy of the program keeps no journal (every one is taken by a
  // running copy, say).
  bool journalBlocked = false;
  // The session entries from slot 0 below this are in the journal (or in
  // logbook.lgb); one that could not be journalled is written with the next.
  int journalledCount = 0;
  JournalHold journals;
};

}  // namespace veltrano
