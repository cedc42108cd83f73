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
  bool abortRequested = false;
  std::array<LogEntry, logSlots> logbookTable{};
};

}  // namespace veltrano
