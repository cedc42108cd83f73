// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CAT trace: what went over the radio's serial port, one line per write
// and per take of received characters, for an operator who wants to see what
// the radio said when something went wrong.
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano {

// What a trace line records: bytes sent or received, what happened to the
// port, or to a client of the rig server.
enum class TraceMark : char { sent = '>', received = '<', port = '=', failure = '!', rigServer = '#' };

class CatTrace {
 public:
  virtual ~CatTrace() = default;
  // Never fails the caller: a trace that cannot be written must not disturb the radio link.
  virtual void record(TraceMark mark, std::string_view text) = 0;
};

// "2025-03-01T18:04:05.120Z": UTC, as radio amateurs keep their times, to the millisecond.
std::string utcTimestamp(std::int64_t msSinceEpoch);
// The bytes as readable text: printable ASCII as it is, \r \n \t \\ \" and \xNN for the rest.
std::string readableBytes(std::string_view bytes);
// One whole line, ended by "\n": timestamp, mark, and the text (bytes are quoted).
std::string traceLine(std::int64_t msSinceEpoch, TraceMark mark, std::string_view text);

}  // namespace veltrano
