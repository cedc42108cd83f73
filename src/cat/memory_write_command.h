// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's memory-write command, built from a channel's fields. The C key
// and the memory-file loader both send it.
#include <optional>
#include <string>
#include <string_view>

#include "cat/channel_record.h"

namespace veltrano {

// "MW" + split + " " + channel + frequency (11 digits) + mode + lockout + tone
// flag + tone number + " ;", the fields joined as held (a full record gives
// 24 characters).
std::string memoryWriteCommand(const ChannelRecord& fields);

// The same channel written with the frequency "00000000000": written to the
// receive half, it empties the whole channel, so that a channel written
// afresh keeps no transmit frequency of an earlier split channel.
std::string memoryClearCommand(const ChannelRecord& fields);

// The first field the radio would not take as it stands, by its name in the
// memory files ("split", "channel", "frequency", "mode", "lockout", "toneOn",
// "toneNumber"); empty when every field is the radio's own digits: split and
// lockout and tone flag 0 or 1, channel 00 to 99, eleven digits of hertz in
// the radio's range, a mode a channel can hold, tone 01 to the last tone.
std::string_view memoryWriteFault(const ChannelRecord& fields);

// The memory-read command for one half of a channel ("MR0 05;"), and its
// reply ("MR0 05" + the memory-write fields, without the ";") as a channel:
// an empty half (no frequency) gives an empty record, a reply that is not a
// channel the radio could be given back gives nothing.
std::string memoryReadCommand(int splitHalf, int channel);
std::optional<ChannelRecord> channelOfMemoryRead(std::string_view reply);

}  // namespace veltrano
