// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Logged contacts: the session list and the listing of the logbook file.
#include <array>
#include <string>

namespace veltrano {

// One logged contact, in the field order of the logbook file.
struct LogEntry {
  std::string callsign, frequency, mode, date, time, report, notes;
};

inline constexpr std::size_t logSlots = 201;  // slots 0 to 200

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
  // The journal could not be read at the start: it is left as it is.
  bool journalBlocked = false;
};

}  // namespace veltrano
