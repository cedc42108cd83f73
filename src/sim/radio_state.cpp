// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/radio_state.h"

namespace veltrano::sim {
namespace {

// Derives the frequency, mode and tone in force from the selected sources and the transmit flag.
// VFO tuning is read directly, while memory mode reads memoryWorking, so recallChannel must follow
// a change of channel or its stored data.
Tuning tuningOf(const RadioState& radio, Source source, bool transmitSide) {
  switch (source) {
    case Source::vfoA:
      return radio.vfoA;
    case Source::vfoB:
      return radio.vfoB;
    case Source::memory:
      break;
  }
  const MemoryChannel& channel = radio.memories[radio.channel];
  // Split data comes from the stored channel, so a mode changed in memoryWorking leaves it alone.
  if (transmitSide && !channel.split.empty()) {
    return {channel.split.hz, channel.split.mode};
  }
  return {radio.memoryWorking.hz, radio.memoryWorking.mode};
}

}  // namespace

bool inMemoryMode(const RadioState& radio) { return radio.receive == Source::memory; }

bool isSplit(const RadioState& radio) {
  if (radio.receive != radio.transmit) {
    return true;
  }
  // A channel stored with transmit data works split by itself.
  return radio.receive == Source::memory && !radio.memories[radio.channel].split.empty();
}

Tuning operatingTuning(const RadioState& radio) {
  if (radio.transmitting) {
    // With both sources on memory, isSplit is true only if the channel holds split data; otherwise
    // transmission uses the working copy.
    return tuningOf(radio, radio.transmit, isSplit(radio));
  }
  return tuningOf(radio, radio.receive, false);
}

long displayedHz(const RadioState& radio) {
  const bool shifted = radio.transmitting ? radio.xit : radio.rit;
  // Receiving on 14195000 with RIT on and an offset of -20 gives 14194980.
  return operatingTuning(radio).hz + (shifted ? radio.offsetHz : 0);
}

bool toneOnNow(const RadioState& radio) { return inMemoryMode(radio) ? radio.memoryWorking.toneOn : radio.toneOn; }

int toneNumberNow(const RadioState& radio) {
  return inMemoryMode(radio) ? radio.memoryWorking.toneNumber : radio.toneNumber;
}

void recallChannel(RadioState& radio) { radio.memoryWorking = radio.memories[radio.channel].simplex; }

}  // namespace veltrano::sim
