// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frequencies typed in megahertz behind a prompt on the message row (13) or
// the prompt row (2), and the channel frequency-and-mode questions.
#include <string>

#include "cat/frequency_units.h"

namespace veltrano {

class Context;

// Echoes from column 47 the keys ".", "/" and "0" to "9" (others are ignored),
// ends at Enter or after the eighth accepted key, clears the row, and returns
// the typed value in 10-Hz units.
TenHz readTypedFrequency(Context& cx, int row);

struct ChannelFrequencyAndMode {
  std::string channelFrequencyDigits;  // 7 digits, 10-Hz units
  std::string mode;                    // "1" to "6"
};

// Asks for a frequency and a mode on the message row (13) or the prompt row
// (2); queues nothing. A frequency outside 0.1 to 99.99999 MHz is refused
// with three beeps and asked for again.
ChannelFrequencyAndMode enterChannelFrequencyAndMode(Context& cx, int row);

}  // namespace veltrano
