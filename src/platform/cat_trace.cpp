// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cat_trace.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace veltrano {

// Turns one trace event into one line of text. traceLine puts the time from utcTimestamp and the
// mark's own character in front, then passes the text through readableBytes. No state is kept
// between calls.
std::string utcTimestamp(std::int64_t msSinceEpoch) {
  using namespace std::chrono;
  const sys_time<milliseconds> at{milliseconds{msSinceEpoch}};
  // floor goes to the earlier day, so the time of day is never negative, even before 1970: -1 ms
  // gives 1969-12-31T23:59:59.999Z.
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{at - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

std::string readableBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // char may be signed; as unsigned, 0xFC shifts and masks to the table indexes 15 and 12 and
    // comes out as \xFC.
    const auto code = static_cast<unsigned char>(c);
    switch (c) {
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      default:
        break;
    }
    if (code >= 0x20 && code < 0x7f) {
      out += c;
    } else {
      constexpr std::array<char, 17> hex{"0123456789ABCDEF"};
      out += "\\x";
      out += hex[code >> 4];
      out += hex[code & 0x0f];
    }
  }
  return out;
}

std::string traceLine(std::int64_t msSinceEpoch, TraceMark mark, std::string_view text) {
  std::string line = utcTimestamp(msSinceEpoch);
  line += ' ';
  line += static_cast<char>(mark);
  line += ' ';
  // Quotes inside the bytes come out escaped, so the outer pair shows where they begin and end.
  // The other marks' text is escaped as well, so a line break in it cannot split the line.
  const bool bytes = mark == TraceMark::sent || mark == TraceMark::received;
  if (bytes) line += '"';
  line += readableBytes(text);
  if (bytes) line += '"';
  line += '\n';
  return line;
}

}  // namespace veltrano
