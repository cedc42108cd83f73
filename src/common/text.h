#pragma once
// Numbers as the radio screen and the commands write them: the way a
// single-precision number is written (a leading blank for zero and positive
// values, a minus sign otherwise, at most seven significant digits, no leading
// zeros, no trailing zeros after the point, no point for whole values), and
// read back from text.
#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

std::string numberText(float value);

// The numeric value of a text: leading blanks skipped, an optional sign,
// digits with an optional point; reading stops at the first character that
// does not continue the number; no digits give 0.
double numericValue(std::string_view text);

// A field of a reply as a number: its numeric value (read as numericValue
// reads it) when the field holds digits and that value is a whole number
// from low to high; nothing otherwise. The one way reply fields become
// numbers, so no field can turn into an index or a count out of range.
std::optional<int> fieldNumber(std::string_view field, int low, int high);

// 1-based substring: characters from position, at most length of them;
// empty where the text is too short.
std::string mid(std::string_view text, std::size_t position, std::size_t length);

}  // namespace veltrano
