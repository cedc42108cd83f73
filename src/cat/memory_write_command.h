#pragma once
// The radio's memory-write command, built from a channel's fields. The C key
// and the memory-file loader both send it.
#include <string>

#include "core/channel_table.h"

namespace veltrano {

// "MW" + split + " " + channel + frequency (11 digits) + mode + lockout + tone
// flag + tone number + " ;", the fields joined as held (a full record gives
// 24 characters).
std::string memoryWriteCommand(const ChannelRecord& fields);

}  // namespace veltrano
