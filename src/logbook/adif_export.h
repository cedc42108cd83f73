// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logbook as ADIF 3.1, the format logging programs and QSL services take:
// ADI (tagged ASCII text) or ADX (its XML form, UTF-8).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/logbook_state.h"

namespace veltrano::adif {

enum class Form { adi, adx };

struct Options {
  // The logbook holds the computer's local time; ADIF wants UTC. The offset
  // of local time from UTC in minutes (east positive), or, when not given,
  // the time zone the computer is set to (TZ).
  std::optional<int> utcOffsetMinutes;
  std::string programVersion;
  std::string createdTimestamp;             // "YYYYMMDD HHMMSS", UTC
  std::string logbookName = "logbook.lgb";  // named in the header's comment
  Form form = Form::adi;
};

struct LineProblem {
  std::size_t line;
  std::string reason;
  std::size_t file = 0;  // which of the texts given: 0 the first
};

struct Result {
  std::string adif;
  int records = 0;
  std::vector<LineProblem> problems;  // lines left out, and why
  std::vector<LineProblem> notes;     // lines written, with what to know about them
  int repeatsLeftOut = 0;             // records identical to one written before
};

// Reads "logbook.lgb" text line by line with the logbook's reading rule. A
// line is written only when every field passes the checks logging programs
// and LoTW's TQSL make: a call sign, a calendar date from 1930 on, a time of
// day, a frequency in an amateur band and a mode.
Result exportLogbook(std::string_view logbookText, const Options& options);
// The same for several texts one after the other (the logbook, then the
// journals' contacts not yet in it), as one file of records.
Result exportLogbook(std::span<const std::string_view> logbookTexts, const Options& options);

// One ADI field: "<NAME:length>data " with the length in bytes.
std::string field(std::string_view name, std::string_view data);
// The band a frequency in hertz lies in ("20m"), or nothing outside the bands.
std::string bandOf(long long hz);
// "+02:00", "-5", "5:30": minutes east of UTC; nothing for other text.
std::optional<int> parseUtcOffset(std::string_view text);
// The form an output file's name asks for: ".adx" ADX, anything else ADI.
Form formOfName(std::string_view fileName);

}  // namespace veltrano::adif
