#pragma once
// Writing a memory channel of the radio, and the pieces the memory files share.
#include <string>

#include "link/program_state.h"

namespace veltrano {

class Context;

// The memory-write command "MW" + split + " " + channel + frequency (11 digits)
// + mode + lockout + tone flag + tone number + " ;", the fields joined as held
// (a full record gives 24 characters).
std::string memoryWriteCommand(const ChannelRecord& fields);

struct ChannelFrequencyAndMode {
  std::string channelFrequencyDigits;  // 7 digits, 10-Hz units
  std::string mode;                    // "1" to "6"
};

// Asks for a frequency and a mode on the message row (13) or the prompt row
// (2); queues nothing. A frequency outside 0.1 to 99.99999 MHz is refused
// with three beeps and asked for again.
ChannelFrequencyAndMode enterChannelFrequencyAndMode(Context& cx, int row);

}  // namespace veltrano
