// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory channels as the memory files hold them, and the rest of the
// database's part of the program state (ProgramState::memoryDb).
#include <array>
#include <string>

#include "cat/channel_record.h"

namespace veltrano {

// Entries 0 to 99 are the radio's 100 channels; entry 100 takes only a 101st
// record of a file being read.
inline constexpr std::size_t channelTableSize = 101;

// The receive half of a channel in the table, found by the record's channel
// number (a file may hold its records in any entry, and a backup keeps
// transmit halves in the entries of empty channels); nullptr when the table
// holds none.
inline const ChannelRecord* receiveHalfOf(const std::array<ChannelRecord, channelTableSize>& table, int channel) {
  const std::string digits{static_cast<char>('0' + channel / 10), static_cast<char>('0' + channel % 10)};
  for (const ChannelRecord& r : table)
    if (r.channel == digits && r.split != "1") return &r;
  return nullptr;
}

struct MemoryDbState {
  std::array<ChannelRecord, channelTableSize> channelTable{};
  std::string memoryFileName;
  int recordIndex = 0;
  bool fileEntryAborted = false;
};

}  // namespace veltrano
