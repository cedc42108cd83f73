// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace veltrano::sim {

// Mode digits as the radio numbers them in MD, IF and MW.
enum class Mode : std::uint8_t {
  lsb = 1,
  usb = 2,
  cw = 3,
  fm = 4,
  am = 5,
  fsk = 6,
  cwReverse = 7,
  tune = 8,
  fskReverse = 9
};

// What the receiver (or transmitter) takes its frequency from: FR/FT 0, 1, 2.
enum class Source : std::uint8_t { vfoA = 0, vfoB = 1, memory = 2 };

struct Tuning {
  long hz = 0;
  Mode mode = Mode::usb;
  bool operator==(const Tuning&) const = default;
};

// One half of a memory channel: the simplex (receive) data or the split
// (transmit) data. A frequency of zero marks the half as empty.
struct ChannelData {
  long hz = 0;
  Mode mode = Mode::usb;
  bool lockout = false;
  bool toneOn = false;
  int toneNumber = 0;
  bool empty() const { return hz == 0; }
  bool operator==(const ChannelData&) const = default;
};

struct MemoryChannel {
  ChannelData simplex;
  ChannelData split;
  bool operator==(const MemoryChannel&) const = default;
};

constexpr int memoryChannels = 100;
constexpr int toneCount = 38;
constexpr int maxSMeter = 30;
constexpr int maxPitchCode = 12;
constexpr int maxSlope = 30;
// The RIT/XIT display has four digits of hertz; the knob stops short of 10 kHz.
// RU and RD move the offset by a step.
constexpr int maxOffsetHz = 9990;
constexpr int offsetStepHz = 20;
// Filter codes fitted in either IF stage: 002 through (or 12 kHz at 455
// kHz), 003 and 005 6 kHz, 007 2.7 kHz, 009 500 Hz, 010 270 Hz.
inline constexpr std::array filterCodes{2, 3, 5, 7, 9, 10};
// General-coverage receive range of the TS-850S: 100 kHz to 30 MHz, as its
// operating manual gives it; a frequency outside is refused.
constexpr long lowestHz = 100'000;
constexpr long highestHz = 30'000'000;

// Everything the radio remembers that the computer can see or change.
struct RadioState {
  Tuning vfoA{14'195'000, Mode::usb};
  Tuning vfoB{7'050'000, Mode::lsb};
  Source receive = Source::vfoA;
  Source transmit = Source::vfoA;

  std::array<MemoryChannel, memoryChannels> memories{};
  int channel = 0;
  // In memory mode the radio works on a copy of the channel, which MD and TN
  // may change without rewriting the channel itself. The copy is taken
  // afresh when another channel is chosen or the channel is written.
  ChannelData memoryWorking;

  bool rit = false;
  bool xit = false;
  int offsetHz = 0;  // one offset, shared by RIT and XIT

  bool scan = false;
  bool aip = false;
  bool frequencyLock = false;
  bool transmitting = false;
  bool toneOn = false;
  int toneNumber = 8;

  int filter883 = 7;  // FL codes of the 8.83 MHz and 455 kHz IF filters
  int filter455 = 7;
  int pitchCode = 4;
  int slopeLow = 0;
  int slopeHigh = 0;
  int meterFunction = 0;  // 0 none, 1 SWR, 2 COMP, 3 ALC
  int sMeter = 0;
  int autoInformation = 0;  // AI0, AI1, AI2

  bool operator==(const RadioState&) const = default;
};

// Derived views of the state that several commands share.
bool inMemoryMode(const RadioState& radio);
bool isSplit(const RadioState& radio);
// Frequency and mode the radio is on right now: the receive source, or the
// transmit source while it transmits.
Tuning operatingTuning(const RadioState& radio);
// The frequency in the IF reply: the operating frequency with the RIT offset
// while receiving or the XIT offset while transmitting, as the radio's own
// display shows it. Software that tunes from the IF reply takes the offset
// back out; FA and FB report the VFOs unshifted.
long displayedHz(const RadioState& radio);
bool toneOnNow(const RadioState& radio);
int toneNumberNow(const RadioState& radio);
// Loads the current channel into the memory-mode working copy.
void recallChannel(RadioState& radio);

}  // namespace veltrano::sim
