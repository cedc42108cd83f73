// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/traffic_trace.h"

#include <array>

namespace veltrano::sim {

// Renders a chunk of serial traffic as one quoted line, escaping quotes and backslashes too so
// that the text stays unambiguous.
std::string traceLine(Direction direction, std::string_view characters) {
  std::string line = direction == Direction::fromComputer ? "pc -> radio  \"" : "radio -> pc  \"";
  for (char c : characters) {
    // Unsigned keeps both hex digit indices within 0 to 15 where char is signed.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7f && c != '"' && c != '\\') {
      line += c;
    } else {
      constexpr std::array<char, 17> hexDigits{"0123456789ABCDEF"};
      line += "\\x";
      line += hexDigits[code >> 4];
      line += hexDigits[code & 0x0f];
    }
  }
  line += '"';
  return line;
}

}  // namespace veltrano::sim
