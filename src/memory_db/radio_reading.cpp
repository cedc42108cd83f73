// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/radio_reading.h"

#include <cstdio>

#include "cat/memory_write_command.h"

namespace veltrano {

namespace {

constexpr int silentChannelsBeforeGivingUp = 3;
constexpr const char* noAnswer = "no answer from the radio";

std::string mhzText(const std::string& frequency) {
  const long hz = std::stol(frequency);
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%05ld MHz", hz / 1'000'000, hz % 1'000'000 / 10);
  return text;
}

// The few words the screen has room for.
std::string briefOf(const std::string& why) {
  if (why == noAnswer) return "NO ANSWER";
  if (why.starts_with("the radio refused")) return "REFUSED";
  return "NOT A CHANNEL";
}

}  // namespace

std::optional<ChannelRecord> readChannelHalf(const AskRadio& ask, int splitHalf, int channel, std::string& why) {
  const std::string command = memoryReadCommand(splitHalf, channel);
  const std::optional<std::string> reply = ask(command, command.substr(0, command.size() - 1));
  if (!reply) {
    why = noAnswer;
    return std::nullopt;
  }
  if (*reply == "?") {
    why = "the radio refused the memory read";
    return std::nullopt;
  }
  std::optional<ChannelRecord> record = channelOfMemoryRead(*reply);
  if (!record) why = "the radio's reply \"" + *reply + ";\" is not a channel a memory file can hold";
  return record;
}

RadioReading readRadioChannels(const AskRadio& ask, const std::function<void(int done)>& progress) {
  RadioReading reading;
  int silent = 0;
  for (int channel = 0; channel < radioMemoryChannels; ++channel) {
    if (silent >= silentChannelsBeforeGivingUp) {
      reading.problems.push_back({channel, "not asked: the radio does not answer", "NOT ASKED"});
      ++reading.unread;
      continue;
    }
    std::string why;
    const std::optional<ChannelRecord> receive = readChannelHalf(ask, 0, channel, why);
    silent = why == noAnswer ? silent + 1 : 0;
    if (!receive) {
      reading.problems.push_back({channel, why, briefOf(why)});
      ++reading.unread;
    } else {
      reading.channels[static_cast<std::size_t>(channel)] = *receive;
      if (!receive->channel.empty()) ++reading.held;
      const std::optional<ChannelRecord> transmit = readChannelHalf(ask, 1, channel, why);
      if (!transmit) {
        reading.problems.push_back({channel, "transmit half: " + why, "TRANSMIT HALF " + briefOf(why)});
      } else if (!transmit->channel.empty()) {
        // A memory file has one line a channel, for its receive half.
        const std::string mhz = mhzText(transmit->frequency);
        reading.problems.push_back(
            {channel, "its transmit half (" + mhz + ") is not kept: a memory file holds one line a channel",
             "TRANSMIT " + mhz.substr(0, mhz.size() - 4) + " NOT KEPT"});
      }
    }
    if (progress) progress(channel + 1);
  }
  return reading;
}

}  // namespace veltrano
