// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory channels as the memory files hold them, and the database's state.
#include <array>
#include <string>

#include "cat/channel_record.h"

namespace veltrano {

// Entries 0 to 99 are the radio's 100 channels; entry 100 takes only a 101st
// record of a file being read.
inline constexpr std::size_t channelTableSize = 101;

struct MemoryDbState {
  std::array<ChannelRecord, channelTableSize> channelTable{};
  std::string memoryFileName;
  int recordIndex = 0;
  bool fileEntryAborted = false;
};

}  // namespace veltrano
