// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the radio's 100 memory channels back: both halves of each by the
// memory-read command. The screen's "read the radio" and --read-memories
// share it; each brings its own way of asking the radio.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cat/radio_facts.h"
#include "core/channel_table.h"
#include "link/radio_asker.h"

namespace veltrano {

struct ChannelProblem {
  int channel;
  std::string what;   // "no answer from the radio", ...
  std::string brief;  // the same in a few words for the screen: "NO ANSWER"
};

struct RadioReading {
  std::array<ChannelRecord, radioMemoryChannels> channels{};  // the receive halves
  std::vector<ChannelProblem> problems;
  int unread = 0;  // receive halves not read: a file without them would empty them on a restore
  int held = 0;    // channels that hold a frequency
};

// Reads channel by channel, calling `progress` with the number done. After
// three channels in a row without an answer the rest are not asked.
RadioReading readRadioChannels(const AskRadio& ask, const std::function<void(int done)>& progress = {});

// One half of a channel as the radio holds it, or why it could not be read.
std::optional<ChannelRecord> readChannelHalf(const AskRadio& ask, int splitHalf, int channel, std::string& why);

}  // namespace veltrano
