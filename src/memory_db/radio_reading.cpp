// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/radio_reading.h"

#include <cstdio>

#include "cat/memory_write_command.h"
#include "common/text.h"
#include "memory_db/memory_file.h"

namespace veltrano {

namespace {

// Reads both halves of the radio's 100 channels and lays them out as a memory-file table. Reading
// collects the records along with a problem entry for each channel that failed; the backup step
// then merges in notes from earlier records and finds entries for the transmit halves. That step
// does not look at the unread count, so the caller has to check it first, or unread channels would
// be laid out as empty ones.
constexpr int silentChannelsBeforeGivingUp = 3;
constexpr const char* noAnswer = "no answer from the radio";

// The few words the screen has room for.
std::string briefOf(const std::string& why) {
  // Matches the wording set in readChannelHalf; changing a text there without changing it here
  // turns the brief into NOT A CHANNEL.
  if (why == noAnswer) return "NO ANSWER";
  if (why.starts_with("the radio refused")) return "REFUSED";
  return "NOT A CHANNEL";
}

// Guards megahertzText against field text from a file, since std::stol throws on text that is no
// number.
bool isHertzField(const std::string& f) { return f.size() == 11 && allDigits(f); }

// The first record of `before` that holds the half of the channel.
const ChannelRecord* recordOf(std::span<const ChannelRecord> before, bool transmitHalf, const std::string& channel) {
  // When several records name the same half, the first one wins.
  for (const ChannelRecord& r : before)
    if (r.channel == channel && (r.split == "1") == transmitHalf && !isEmptyRecord(r)) return &r;
  return nullptr;
}

// The entry a transmit half of `channel` goes to, or -1 when none is free.
int entryForTransmitHalf(const std::array<bool, channelTableSize>& taken, int channel) {
  // Searches upwards from the next entry and then wraps round: for channel 98 it tries 99, 100,
  // then 0 to 97. The channel's own entry is not tried.
  for (int i = channel + 1; i < static_cast<int>(channelTableSize); ++i)
    if (!taken[static_cast<std::size_t>(i)]) return i;
  for (int i = 0; i < channel; ++i)
    if (!taken[static_cast<std::size_t>(i)]) return i;
  return -1;
}

}  // namespace

std::string megahertzText(const std::string& frequency) {
  const long hz = std::stol(frequency);
  char text[32];
  // The last hertz digit is cut off, not rounded: "00014250000" gives 14 and 250000 / 10 = 25000,
  // so "14.25000 MHz".
  std::snprintf(text, sizeof text, "%ld.%05ld MHz", hz / 1'000'000, hz % 1'000'000 / 10);
  return text;
}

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
    // With channels 10, 11 and 12 silent, 13 to 99 are noted without being asked, and unread grows
    // by 3 + 87 = 90. Progress is not called for these.
    if (silent >= silentChannelsBeforeGivingUp) {
      reading.problems.push_back({channel, "not asked: the radio does not answer", "NOT ASKED"});
      ++reading.unread;
      continue;
    }
    std::string why;
    const std::optional<ChannelRecord> receive = readChannelHalf(ask, 0, channel, why);
    // Only silence on the receive half counts, and it must be unbroken: a refusal or an unusable
    // reply is still an answer and sets the count back to 0.
    silent = why == noAnswer ? silent + 1 : 0;
    if (!receive) {
      reading.problems.push_back({channel, why, briefOf(why)});
      ++reading.unread;
    } else {
      reading.channels[static_cast<std::size_t>(channel)] = *receive;
      // A successful read may still give a record with an empty channel field; that is an empty
      // channel, not an unread one.
      if (!receive->channel.empty()) ++reading.held;
      const std::optional<ChannelRecord> transmit = readChannelHalf(ask, 1, channel, why);
      if (!transmit) {
        reading.problems.push_back({channel, "transmit half: " + why, "TRANSMIT HALF " + briefOf(why)});
        // The transmit half is asked for only after a good receive half, so a channel adds at most
        // one to unread.
        ++reading.unread;
      } else {
        reading.transmit[static_cast<std::size_t>(channel)] = *transmit;
      }
    }
    if (progress) progress(channel + 1);
  }
  return reading;
}

MemoryBackup backupOf(const RadioReading& reading, std::span<const ChannelRecord> before) {
  MemoryBackup backup;
  std::array<bool, channelTableSize> taken{};
  for (int n = 0; n < radioMemoryChannels; ++n) {
    const auto at = static_cast<std::size_t>(n);
    ChannelRecord receive = reading.channels[at];
    const ChannelRecord* was = recordOf(before, false, twoDigits(n));
    // Notes stay only while the channel still receives on the same frequency; the texts are
    // compared exactly.
    const bool same = was && !receive.channel.empty() && was->frequency == receive.frequency;
    if (same) {
      receive.notes = was->notes;
    } else if (was && !was->notes.empty()) {
      const std::string now =
          receive.channel.empty() ? "is empty now" : "receives " + megahertzText(receive.frequency) + " now";
      // The old frequency is named only if it is a full 11-digit field and the channel is not
      // empty now.
      const std::string then =
          !receive.channel.empty() && isHertzField(was->frequency) ? ", not " + megahertzText(was->frequency) : "";
      backup.notesDropped.push_back(
          {n, "its notes \"" + was->notes + "\" are not kept: the channel " + now + then, "NOTES DROPPED"});
    }
    // Must come before the move below, which may leave the record's channel text empty.
    taken[at] = !receive.channel.empty();
    backup.table[at] = std::move(receive);
  }
  // A second pass, because free entries are known only once all receive halves are placed.
  for (int n = 0; n < radioMemoryChannels; ++n) {
    ChannelRecord transmit = reading.transmit[static_cast<std::size_t>(n)];
    if (transmit.channel.empty()) continue;
    const int entry = entryForTransmitHalf(taken, n);
    const std::string mhz = megahertzText(transmit.frequency);
    if (entry < 0) {
      // substr drops the four characters of " MHz", so "14.25000 MHz" is shown briefly as
      // "14.25000".
      backup.leftOut.push_back({n,
                                "its transmit half (" + mhz +
                                    ") is not kept: every entry of the file holds a channel or another transmit half",
                                "TRANSMIT " + mhz.substr(0, mhz.size() - 4) + " NOT KEPT"});
      continue;
    }
    // The notes go with the channel: its transmit half's own where it is
    // still that channel, else those its receive half has.
    const ChannelRecord& receive = backup.table[static_cast<std::size_t>(n)];
    const ChannelRecord* was = recordOf(before, true, transmit.channel);
    const ChannelRecord* wasReceive = recordOf(before, false, transmit.channel);
    // Sameness is judged by the receive frequency; a changed transmit frequency alone does not
    // lose the transmit half's own notes.
    const bool same = was && wasReceive && wasReceive->frequency == receive.frequency;
    transmit.notes = same ? was->notes : receive.notes;
    // Marks the entry so that the next transmit half cannot overwrite this one.
    taken[static_cast<std::size_t>(entry)] = true;
    backup.table[static_cast<std::size_t>(entry)] = std::move(transmit);
  }
  return backup;
}

}  // namespace veltrano
