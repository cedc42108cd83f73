#pragma once
// The logbook as ADIF 3.1, the format logging programs and QSL services take.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_entry.h"

namespace veltrano::adif {

struct Options {
  // The logbook holds the computer's local time; ADIF wants UTC. The offset
  // of local time from UTC in minutes (east positive), or, when not given,
  // the time zone the computer is set to (TZ).
  std::optional<int> utcOffsetMinutes;
  std::string programVersion;
  std::string createdTimestamp;  // "YYYYMMDD HHMMSS", UTC
};

struct LineProblem {
  std::size_t line;
  std::string reason;
};

struct Result {
  std::string adif;
  int records = 0;
  std::vector<LineProblem> problems;  // lines left out, and why
};

// Reads "logbook.lgb" text line by line with the logbook's reading rule.
Result exportLogbook(std::string_view logbookText, const Options& options);

// One field: "<NAME:length>data " with the length in bytes.
std::string field(std::string_view name, std::string_view data);
// The band a frequency in hertz lies in ("20m"), or nothing outside the bands.
std::string bandOf(long long hz);
// "+02:00", "-5", "5:30": minutes east of UTC; nothing for other text.
std::optional<int> parseUtcOffset(std::string_view text);

}  // namespace veltrano::adif
