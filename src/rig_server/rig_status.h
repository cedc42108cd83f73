// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the network rig server answers from: the radio as its last good
// status and the latest whole replies show it. Built afresh for every answer.
#include <array>
#include <string>

namespace veltrano {

struct ProgramState;

struct RigStatus {
  bool known = false;  // a good status has been taken
  long hz = 0;         // the frequency worked on, the RIT or XIT shift taken out
  char function = 0;   // '0' VFO A, '1' VFO B, '2' memory channel
  char mode = 0;       // the radio's mode digit
  bool split = false;
  bool rit = false;
  bool xit = false;
  bool transmitting = false;
  int offsetHz = 0;              // the one RIT/XIT offset
  int memoryChannel = 0;         // the radio's channel number
  int toneNumber = 0;            // the radio's number of the sub-audible tone, from 1; 0 where none is set
  std::string filterReply;       // "FL" and the two filter codes
  std::string sMeterReply;       // "SM" and four digits
  std::string pitchReply;        // "PT" and the two digits of the CW pitch
  std::string slopeLowReply;     // "SL" and two digits, as every poll brings them
  std::string slopeHighReply;    // "SH" and two digits
  std::string meterReply;        // "RM", the meter's kind and four digits, as last asked for
  std::string meterCommand;      // the operator's last meter choice ("rm1;" ...), empty for none
  std::string memoryReply;       // "MR0": a channel's receive half, blanks as received, as last read
  std::string memorySplitReply;  // "MR1": its transmit half
  std::string askedReply;        // the reply to a client's own command, blanks as received
  std::string aipReply;          // "MX" and 0 or 1, as last asked for
  std::string lockReply;         // "LK" and 0 or 1, as last asked for
  std::string vfoAReply;         // "FA" and eleven digits, as last asked for
  std::string vfoBReply;
  // The mode digit of VFO A and of VFO B as the status last showed each (0
  // for none yet): what is known of a VFO's mode while the radio transmits
  // on the other and nothing may switch to it.
  std::array<char, 2> vfoModesShown{};
};

// Reads the last good status and the last whole replies; before a good
// status the status is unknown.
RigStatus rigStatusFrom(const ProgramState& state);

// What the last good status alone tells, the other replies left out: for an
// answer that may not rest on replies older than the last command.
RigStatus statusAloneFrom(const ProgramState& state);

}  // namespace veltrano
