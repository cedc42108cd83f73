// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/frequency_units.h"

namespace veltrano {

namespace {
constexpr int decimalsKept = 5;  // 10 Hz is the fifth decimal of a megahertz
constexpr TenHz tenHzPerMegahertz = 100000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The whole and fractional parts are gathered as integers, so no binary rounding creeps in:
// "14.123456" gives 14 and 12345, the sixth decimal rounds up, and the result is 1412346.
TenHz typedFrequencyTenHz(std::string_view typed) {
  std::size_t i = 0;
  TenHz megahertz = 0;
  for (; i < typed.size() && isDigit(typed[i]); ++i) megahertz = megahertz * 10 + (typed[i] - '0');
  TenHz fraction = 0;
  int decimals = 0;
  bool roundUp = false;
  if (i < typed.size() && typed[i] == '.') {
    for (++i; i < typed.size() && isDigit(typed[i]); ++i, ++decimals) {
      if (decimals < decimalsKept) fraction = fraction * 10 + (typed[i] - '0');
      if (decimals == decimalsKept) roundUp = typed[i] >= '5';
    }
  }
  // Missing decimals count as zeros: the 2 of "14.2" becomes 20000.
  for (; decimals < decimalsKept; ++decimals) fraction *= 10;
  // Adding the rounding unit last lets it carry: "13.999999" gives 1400000.
  return megahertz * tenHzPerMegahertz + fraction + (roundUp ? 1 : 0);
}

std::string tenHzDigits(TenHz f) { return std::to_string(f); }

std::string hzField(TenHz f) {
  std::string digits = tenHzDigits(f);
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
  return digits + "0";
}

}  // namespace veltrano
