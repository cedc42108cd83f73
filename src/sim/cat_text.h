// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrano::sim {

// Zero-padded decimal digits, as every numeric CAT field is written.
std::string digits(long value, int width);
// "+0350" / "-0350": the signed four-digit offset field.
std::string signedOffset(int hz);
// Value of a run of decimal digits; nothing if any character is not a digit.
std::optional<long> parseDigits(std::string_view text);

// Parameter shapes: '#' stands for a digit, '_' for a blank; any other
// character stands for itself. The whole text must fit the shape.
bool fitsShape(std::string_view shape, std::string_view parameters);

}  // namespace veltrano::sim
