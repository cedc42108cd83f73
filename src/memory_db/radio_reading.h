// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the radio's 100 memory channels back, both halves of each by the
// memory-read command, and the backup made of them: a memory file that gives
// back the radio it was read from. The screen's "read the radio" and
// --read-memories share it; each brings its own way of asking the radio.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cat/radio_facts.h"
#include "link/radio_asker.h"
#include "memory_db/memory_db_state.h"

namespace veltrano {

struct ChannelProblem {
  int channel;
  std::string what;   // "no answer from the radio", ...
  std::string brief;  // the same in a few words for the screen: "NO ANSWER"
};

struct RadioReading {
  std::array<ChannelRecord, radioMemoryChannels> channels{};  // the receive halves
  std::array<ChannelRecord, radioMemoryChannels> transmit{};  // the transmit halves, empty where none
  std::vector<ChannelProblem> problems;
  int unread = 0;  // halves not read: a file without them would empty them on a restore
  int held = 0;    // channels that hold a frequency
};

// Reads channel by channel, calling `progress` with the number done. After
// three channels in a row without an answer the rest are not asked.
RadioReading readRadioChannels(const AskRadio& ask, const std::function<void(int done)>& progress = {});

// One half of a channel as the radio holds it, or why it could not be read.
std::optional<ChannelRecord> readChannelHalf(const AskRadio& ask, int splitHalf, int channel, std::string& why);

// A backup of what was read, as the entries of a memory file: each channel's
// receive half at its own entry; each transmit half (split 1, its channel's
// number) in the first entry after its channel that the radio leaves empty,
// else the spare entry 100, else an empty entry before it. Only when no entry
// is left is a transmit half left out.
//
// The radio holds no notes: they come from `before` (the file being
// replaced, or the channel table), matched by the record's channel, not its
// entry. A channel's notes are kept where it is still that channel (the
// same receive frequency); where it changed or is empty now they are
// dropped, and said.
struct MemoryBackup {
  std::array<ChannelRecord, channelTableSize> table{};
  std::vector<ChannelProblem> leftOut;       // transmit halves no entry is left for
  std::vector<ChannelProblem> notesDropped;  // notes of channels that changed
};
MemoryBackup backupOf(const RadioReading& reading, std::span<const ChannelRecord> before);

// "3.65000 MHz" from eleven digits of hertz.
std::string megahertzText(const std::string& frequency);

}  // namespace veltrano
