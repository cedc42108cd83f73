// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "sim/cat_text.h"
#include "sim/command_handlers.h"
#include "sim/handler_support.h"
#include "sim/status_replies.h"

namespace veltrano::sim::handlers {
namespace {

// The memory-write parameters, 1-based within the text after "MW":
// 1 split flag, 2 blank, 3-4 channel, 5-15 Hz, 16 mode, 17 lockout,
// 18 tone on, 19-20 tone number, 21 blank.
struct MemoryWrite {
  bool splitHalf = false;
  int channel = 0;
  ChannelData data;
};

std::optional<MemoryWrite> parseMemoryWrite(std::string_view p) {
  const std::optional<bool> splitHalf = parseSwitch(p.substr(0, 1));
  const std::optional<int> channel = parseInRange(p.substr(2, 2), 0, memoryChannels - 1);
  const std::optional<long> hz = parseDigits(p.substr(4, 11));
  const std::optional<bool> lockout = parseSwitch(p.substr(16, 1));
  const std::optional<bool> toneOn = parseSwitch(p.substr(17, 1));
  const std::optional<int> toneNumber = parseInRange(p.substr(18, 2), 0, toneCount);
  if (!splitHalf || !channel || !hz || !lockout || !toneOn || !toneNumber) {
    return std::nullopt;
  }
  MemoryWrite write{*splitHalf, *channel, {}};
  if (*hz == 0) {
    return write;  // a zero frequency erases
  }
  const std::optional<Mode> mode = parseSelectableMode(p[15]);
  if (!mode || !frequencyInRange(*hz) || (*toneOn && *toneNumber == 0)) {
    return std::nullopt;
  }
  write.data = ChannelData{*hz, *mode, *lockout, *toneOn, *toneNumber};
  return write;
}

}  // namespace

// MC takes a blank before the two channel digits.
bool selectChannel(RadioState& radio, std::string_view p) {
  const std::optional<int> channel = parseInRange(p.substr(1), 0, memoryChannels - 1);
  if (!channel) {
    return false;
  }
  radio.channel = *channel;
  recallChannel(radio);
  return true;
}

std::string readChannel(const RadioState& radio, std::string_view) { return "MC " + digits(radio.channel, 2); }

std::string readMemory(const RadioState& radio, std::string_view p) {
  const std::optional<bool> splitHalf = parseSwitch(p.substr(0, 1));
  const std::optional<int> channel = parseInRange(p.substr(2, 2), 0, memoryChannels - 1);
  if (!splitHalf || !channel) {
    return {};
  }
  return memoryReadReply(radio, *splitHalf, *channel);
}

// Writing the simplex half with a zero frequency empties the whole channel,
// which is why a memory write of the receive data is preceded by one with
// eleven zeros: it clears transmit data left over from an earlier split
// channel. Writing the split half with zeros removes only the split data.
bool writeMemory(RadioState& radio, std::string_view p) {
  const std::optional<MemoryWrite> write = parseMemoryWrite(p);
  if (!write) {
    return false;
  }
  MemoryChannel& channel = radio.memories[write->channel];
  if (write->splitHalf) {
    channel.split = write->data;
  } else if (write->data.empty()) {
    channel = MemoryChannel{};
  } else {
    channel.simplex = write->data;
  }
  if (write->channel == radio.channel) {
    recallChannel(radio);
  }
  return true;
}

}  // namespace veltrano::sim::handlers
