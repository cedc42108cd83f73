#pragma once
// What Hamlib knows of the TS-850 and tells a client: the "\dump_state"
// answer, in the network rig protocol's fixed order, one text per line, and
// the transmit ranges and filters it is built from.
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
std::span<const RigTransmitRange> rigTransmitRanges();

// The filters Hamlib lists for this radio, widest first; every one serves
// every mode.
std::span<const int> rigFilterWidthsHz();
// The modes the radio has, as Hamlib's bits.
unsigned rigModes();

std::span<const std::string> dumpStateLines();

}  // namespace veltrano
