// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A field of the radio's replies and commands that holds a number in a fixed
// number of decimal digits, leading zeros included.
#include <cstddef>
#include <optional>
#include <string_view>

namespace veltrano {

// The value of a field of exactly `width` digits; nothing for any other text
// (a sign, a blank, a digit too few or too many).
constexpr std::optional<long> digitsValue(std::string_view field, std::size_t width) {
  if (width == 0 || field.size() != width) return std::nullopt;
  long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace veltrano
