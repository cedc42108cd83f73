// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/cat_text.h"

#include <cstdlib>

namespace veltrano::sim {

// The sign is dropped, and width is a minimum, not a limit: digits(7, 2) gives "07", but
// digits(123, 2) gives "123".
std::string digits(long value, int width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  }
  return text;
}

// The sign is written here because digits() drops it; zero counts as positive and gives "+0000".
std::string signedOffset(int hz) { return (hz < 0 ? "-" : "+") + digits(std::abs(hz), 4); }

// An empty text gives nothing rather than zero, and a sign or a blank is refused like any other
// non-digit.
std::optional<long> parseDigits(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

bool fitsShape(std::string_view shape, std::string_view parameters) {
  // Equal lengths are settled first, so the loop can index both texts with i.
  if (shape.size() != parameters.size()) {
    return false;
  }
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char want = shape[i];
    const char got = parameters[i];
    const bool fits = want == '#' ? (got >= '0' && got <= '9') : want == '_' ? got == ' ' : got == want;
    if (!fits) {
      return false;
    }
  }
  return true;
}

}  // namespace veltrano::sim
