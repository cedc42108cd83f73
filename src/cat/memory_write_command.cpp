// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/memory_write_command.h"

#include "cat/digit_field.h"
#include "cat/radio_facts.h"

namespace veltrano {

namespace {

// The value of a field of exactly `width` digits, or -1.
long fieldValue(const std::string& s, std::size_t width) { return digitsValue(s, width).value_or(-1); }

bool isFlag(const std::string& s) { return s == "0" || s == "1"; }

}  // namespace

// Nothing is checked here: a field of the wrong width shifts all that follow it, so
// memoryWriteFault is the test to make first.
std::string memoryWriteCommand(const ChannelRecord& f) {
  return "MW" + f.split + " " + f.channel + f.frequency + f.mode + f.lockout + f.toneOn + f.toneNumber + " ;";
}

std::string memoryClearCommand(const ChannelRecord& f) {
  ChannelRecord cleared = f;
  cleared.frequency = "00000000000";
  return memoryWriteCommand(cleared);
}

std::string_view memoryWriteFault(const ChannelRecord& f) {
  if (!isFlag(f.split)) return "split";
  const long channel = fieldValue(f.channel, 2);
  if (channel < 0 || channel >= radioMemoryChannels) return "channel";
  // fieldValue's -1 for a malformed field lies below the range, so this one test refuses both bad
  // digits and bad frequencies.
  if (!inRadioRange(fieldValue(f.frequency, 11))) return "frequency";
  const RadioMode* mode = f.mode.size() == 1 ? radioMode(f.mode[0]) : nullptr;
  if (!mode || !mode->storable) return "mode";
  if (!isFlag(f.lockout)) return "lockout";
  if (!isFlag(f.toneOn)) return "toneOn";
  const long tone = fieldValue(f.toneNumber, 2);
  if (!toneFrequency(tone)) return "toneNumber";
  return {};
}

// The channel has to be 0 to 99, as each digit is made by arithmetic: 5 gives "05", but 100 would
// give ":0".
std::string memoryReadCommand(int splitHalf, int channel) {
  return "MR" + std::to_string(splitHalf) + " " + std::string(1, static_cast<char>('0' + channel / 10)) +
         static_cast<char>('0' + channel % 10) + ";";
}

std::optional<ChannelRecord> channelOfMemoryRead(std::string_view reply) {
  // The length is tested first, which keeps the indexing that follows within the reply.
  if (reply.size() != 23 || !reply.starts_with("MR") || reply[3] != ' ' || reply[22] != ' ') return std::nullopt;
  const auto field = [&](std::size_t at, std::size_t width) { return std::string(reply.substr(at, width)); };
  ChannelRecord r{field(2, 1), field(4, 2), field(6, 11), field(17, 1), field(18, 1), field(19, 1), field(20, 2), ""};
  // This has to come before the fault check, which would refuse a zero frequency and turn an empty
  // half into an unusable reply.
  if (r.frequency == std::string(11, '0')) return ChannelRecord{};
  if (!memoryWriteFault(r).empty()) return std::nullopt;
  return r;
}

}  // namespace veltrano
