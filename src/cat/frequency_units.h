// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frequencies as the commands carry them: whole units of 10 Hz, and the
// radio's 11-digit hertz parameter.
#include <cstdint>
#include <string>
#include <string_view>

#include "cat/radio_facts.h"

namespace veltrano {

using TenHz = std::int64_t;

// 0.1 MHz up to 99.99999 MHz: the frequencies a command can carry.
inline constexpr TenHz lowestFrequency = 10000;
inline constexpr TenHz frequencyLimit = 10000000;
inline bool inFrequencyRange(TenHz f) { return f >= lowestFrequency && f < frequencyLimit; }
// What the radio itself tunes, 0.1 to 30 MHz: it answers "?;" to a VFO
// command above that.
inline bool tunableOnTheRadio(TenHz f) { return inFrequencyRange(f) && inRadioRange(static_cast<long>(f) * 10); }

// A typed frequency in megahertz ("14.2", "7", "1/2"): leading digits, an
// optional point and fraction digits, up to the first character that does
// not continue the number; no digits give 0. Decimals past the fifth round
// the result to the nearest 10 Hz, half up.
TenHz typedFrequencyTenHz(std::string_view typed);

// The digits of a frequency, 5 to 7 of them in range.
std::string tenHzDigits(TenHz f);
// The digits zero-padded to 10, then the hertz digit "0": 1420000 gives
// "00014200000".
std::string hzField(TenHz f);

}  // namespace veltrano
