// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers between text and value. The screen's columns are laid out for
// numbers written one way: a blank where a positive number (or zero) has no
// sign, a minus sign otherwise, at most seven significant digits, and neither
// leading zeros nor trailing zeros after the point, nor a point for a whole
// value. Tones, channel numbers and frequencies all come out so, and the
// fields of the radio's replies are read back by the rules below.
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

// One digit at least, and nothing but digits.
bool allDigits(std::string_view s);

// 0 to 99 as the two digits the radio's commands and the screen give a
// channel or tone number ("07").
std::string twoDigits(long n);

// 1-based substring: characters from position, at most length of them;
// empty where the text is too short.
std::string mid(std::string_view text, std::size_t position, std::size_t length);

// The same letters in either case, and nothing more ("usb" and "USB"): how
// the radio's commands and Hamlib's names are compared.
bool sameLetters(std::string_view a, std::string_view b);

}  // namespace veltrano
