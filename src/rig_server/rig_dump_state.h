// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Hamlib knows of the TS-850 and tells a client: the "\dump_state"
// answer, in the network rig protocol's fixed order, one text per line, and
// the transmit ranges and filters it is built from.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// Hamlib's bit for a mode name (upper case, as Hamlib spells it); nothing
// for a name Hamlib does not know.
std::optional<unsigned> hamlibModeBit(std::string_view name);

// One transmit range as Hamlib gives it for this radio (its first list):
// the band, the modes, and the lowest and highest power in milliwatts.
struct RigTransmitRange {
  long lowHz;
  long highHz;
  unsigned modes;
  int lowMw;
  int highMw;
};
// Hamlib has two lists: the first for ITU region 1, which it goes by, and
// the second for region 2.
std::span<const RigTransmitRange> rigTransmitRanges(int list = 1);

// The filters Hamlib lists for this radio, widest first; every one serves
// every mode.
std::span<const int> rigFilterWidthsHz();
// The modes the radio has, as Hamlib's bits.
unsigned rigModes();

// Hamlib's names of the modes among the bits, in its order.
std::vector<std::string_view> hamlibModeNames(unsigned bits);
// A width or frequency as Hamlib writes one: "500.0 Hz", "2.7000 kHz".
std::string hamlibFrequencyText(double hz);

// In VFO mode (the client names the VFO in its commands) or not.
std::span<const std::string> dumpStateLines(bool vfoMode);
// The "\dump_caps" answer: what Hamlib's rigctl -u prints for this model.
const std::string& dumpCapsText();

}  // namespace veltrano
