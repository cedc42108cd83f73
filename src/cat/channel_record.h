// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One memory channel as the radio's memory-write command carries it, field
// by field, and as the memory files hold it.
#include <string>

namespace veltrano {

// Every field is text, an empty text means "not set".
struct ChannelRecord {
  std::string split, channel, frequency, mode, lockout, toneOn, toneNumber, notes;
};

}  // namespace veltrano
