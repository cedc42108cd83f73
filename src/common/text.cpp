// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace veltrano {

// Turns numbers into the screen's text form and reads numbers back out of reply text. Both readers
// share one scanner, which reports a text without digits as no value: numericValue makes that 0,
// while fieldNumber keeps it as nothing and also rejects fractions and values out of range. The
// rest are small text helpers that keep no state.
std::string numberText(float value) {
  std::string sign = value < 0 ? "-" : " ";
  double v = std::fabs(static_cast<double>(value));
  char buf[32];
  // Whole values below 1e7 have at most seven digits and print in full; 1e7 itself goes on to the
  // form below and comes out as "1E+07".
  if (v == std::floor(v) && v < 1e7) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return sign + buf;
  }
  std::snprintf(buf, sizeof buf, "%.7G", v);
  std::string digits = buf;
  std::size_t e = digits.find('E');
  std::string exponent = e == std::string::npos ? "" : digits.substr(e);
  std::string mantissa = digits.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  // 0.25 arrives as "0.25" and leaves as ".25".
  if (mantissa.size() > 1 && mantissa[0] == '0' && mantissa[1] == '.') mantissa.erase(0, 1);  // ".5"
  if (!exponent.empty()) {
    // "E+07" as written: sign and two digits.
    int ev = std::atoi(exponent.c_str() + 1);
    std::snprintf(buf, sizeof buf, "E%c%02d", ev < 0 ? '-' : '+', std::abs(ev));
    exponent = buf;
  }
  return sign + mantissa + exponent;
}

namespace {

// Leading blanks, an optional sign, digits with an optional point, up to the
// first character that does not continue the number; nothing without digits.
std::optional<double> leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool point = false;
  bool digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or point ends here, so strtod is given at least one digit.
  if (!digits) return std::nullopt;
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double numericValue(std::string_view text) { return leadingNumber(text).value_or(0); }

std::optional<int> fieldNumber(std::string_view field, int low, int high) {
  const std::optional<double> value = leadingNumber(field);
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined. With 0 to 99, "07;" gives 7, while "7.5" and "100" give nothing.
  if (!value || !(*value >= low && *value <= high) || *value != std::floor(*value)) return std::nullopt;
  return static_cast<int>(*value);
}

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Works only for 0 to 99, as each half must be a single digit: 42 gives '4' from 42 / 10 and '2'
// from 42 % 10.
std::string twoDigits(long n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

std::string mid(std::string_view text, std::size_t position, std::size_t length) {
  // Position 0 must be turned away, or position - 1 would wrap round.
  if (position < 1 || position > text.size()) return {};
  return std::string(text.substr(position - 1, length));
}

bool sameLetters(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] within bounds in the loop.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace veltrano
