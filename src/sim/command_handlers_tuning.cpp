// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "sim/cat_text.h"
#include "sim/command_handlers.h"
#include "sim/handler_support.h"
#include "sim/status_replies.h"

namespace veltrano::sim::handlers {
namespace {

// One press of UP/DN in VFO mode moves the dial by its finest step.
constexpr long stepHz = 10;

bool setVfo(RadioState& radio, Tuning& vfo, std::string_view p) {
  const std::optional<long> hz = parseDigits(p);
  if (!hz || !frequencyInRange(*hz)) {
    return false;
  }
  // F.LOCK holds the frequency: the command is taken but nothing moves.
  if (!radio.frequencyLock) {
    vfo.hz = *hz;
  }
  return true;
}

std::optional<Source> parseSource(std::string_view p) {
  const std::optional<int> value = parseInRange(p, 0, 2);
  if (!value) {
    return std::nullopt;
  }
  return static_cast<Source>(*value);
}

char sourceDigit(Source source) { return static_cast<char>('0' + static_cast<int>(source)); }

bool step(RadioState& radio, int direction) {
  if (radio.frequencyLock) {
    return true;
  }
  if (inMemoryMode(radio)) {
    radio.channel = (radio.channel + direction + memoryChannels) % memoryChannels;
    recallChannel(radio);
    return true;
  }
  long& hz = receiveHz(radio);
  const long moved = hz + direction * stepHz;
  if (frequencyInRange(moved)) {
    hz = moved;
  }
  return true;
}

}  // namespace

bool setVfoA(RadioState& radio, std::string_view p) { return setVfo(radio, radio.vfoA, p); }
bool setVfoB(RadioState& radio, std::string_view p) { return setVfo(radio, radio.vfoB, p); }
std::string readVfoA(const RadioState& radio, std::string_view) { return "FA" + digits(radio.vfoA.hz, 11); }
std::string readVfoB(const RadioState& radio, std::string_view) { return "FB" + digits(radio.vfoB.hz, 11); }

bool setMode(RadioState& radio, std::string_view p) {
  const std::optional<Mode> mode = parseSelectableMode(p[0]);
  if (!mode) {
    return false;
  }
  receiveMode(radio) = *mode;
  return true;
}

std::string readMode(const RadioState& radio, std::string_view) {
  return std::string("MD") + static_cast<char>('0' + static_cast<int>(operatingTuning(radio).mode));
}

bool stepUp(RadioState& radio, std::string_view) { return step(radio, +1); }
bool stepDown(RadioState& radio, std::string_view) { return step(radio, -1); }

// FR chooses the receive source and makes the transmitter follow it, which
// ends split; FT then moves the transmitter alone. Hamlib relies on this: it
// sends "FR1;" alone to change VFO, and "FR0;FT1;" to work split. Going back to memory mode
// finds the channel as it was left, mode changes included.
bool setReceiveSource(RadioState& radio, std::string_view p) {
  const std::optional<Source> source = parseSource(p);
  if (!source) {
    return false;
  }
  radio.receive = *source;
  radio.transmit = *source;
  return true;
}

bool setTransmitSource(RadioState& radio, std::string_view p) {
  const std::optional<Source> source = parseSource(p);
  if (!source) {
    return false;
  }
  radio.transmit = *source;
  return true;
}

std::string readReceiveSource(const RadioState& radio, std::string_view) {
  return std::string("FR") + sourceDigit(radio.receive);
}

std::string readTransmitSource(const RadioState& radio, std::string_view) {
  return std::string("FT") + sourceDigit(radio.transmit);
}

std::string readInformation(const RadioState& radio, std::string_view) { return informationReply(radio); }

}  // namespace veltrano::sim::handlers
