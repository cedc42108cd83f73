// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's state as its status (IF) reply reports it, and the one check
// and decode of that reply. A reply damaged on the line (a character lost,
// doubled or changed into one that has no place in its field) gives no
// status at all, so nothing can be built from it.
#include <optional>
#include <string_view>

namespace veltrano {

// What the radio receives on: its FR command's 0, 1 and 2.
enum class RadioFunction { vfoA, vfoB, memory };

struct RadioStatus {
  // As the radio's own display shows it: with the RIT offset while RIT is on
  // and it receives, with the XIT offset while XIT is on and it transmits.
  // 0 on an empty memory channel.
  long frequencyHz = 0;
  int offsetHz = 0;  // the one RIT/XIT offset, -9990 to +9990
  bool rit = false;
  bool xit = false;
  int memoryChannel = 0;  // 0 to 99
  bool transmit = false;
  char mode = '2';  // the radio's mode digit, '1' LSB to '9' FSK-R (radioMode() names it)
  RadioFunction function = RadioFunction::vfoA;
  bool scan = false;
  bool split = false;
  bool tone = false;
  int toneNumber = 0;  // 1 to 38; 0 where none is set (an empty channel)
  bool operator==(const RadioStatus&) const = default;
};

// A kept status reply (without its ";", a received blank as "*" or as a
// blank) as the radio's status, when it is one the radio sends: exactly
// statusReplyLength characters, "IF" in front, every digit field all digits,
// the offset's sign "+" or "-", every flag "0" or "1", a mode digit the radio
// has, the function 0 to 2, and every value within what the radio can report.
// Nothing for any other text.
std::optional<RadioStatus> radioStatusOf(std::string_view reply);

// The VFO (or the memory channel) whose frequency and mode the status shows:
// the transmitting VFO's while the radio transmits in split (it reports the
// transmit frequency then), else the one it receives on.
RadioFunction shownFunction(const RadioStatus& s);

// That VFO's own frequency in Hz, without the offset the radio's display adds
// to it (RIT while it receives, XIT while it transmits).
long unshiftedHz(const RadioStatus& s);

}  // namespace veltrano
