// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/status_replies.h"

#include "sim/cat_text.h"

namespace veltrano::sim {
namespace {

char digit(int value) { return static_cast<char>('0' + value); }
char flag(bool on) { return on ? '1' : '0'; }

}  // namespace

// Field by field, 1-based:
//  1-2 "IF", 3-13 frequency in Hz, 14-18 blanks, 19-23 signed RIT/XIT
//  offset, 24 RIT, 25 XIT, 26 blank, 27-28 memory channel, 29 receive or
//  transmit, 30 mode, 31 function, 32 scan, 33 split, 34 tone, 35-36 tone
//  number, 37 blank. Captures from the radio show the unused positions as
//  blanks rather than zeros.
std::string informationReply(const RadioState& radio) {
  const Tuning tuning = operatingTuning(radio);
  std::string reply = "IF";
  reply += digits(displayedHz(radio), 11);
  reply += "     ";
  reply += signedOffset(radio.offsetHz);
  reply += flag(radio.rit);
  reply += flag(radio.xit);
  reply += ' ';
  reply += digits(radio.channel, 2);
  reply += flag(radio.transmitting);
  reply += digit(static_cast<int>(tuning.mode));
  reply += digit(static_cast<int>(radio.receive));
  reply += flag(radio.scan);
  reply += flag(isSplit(radio));
  reply += flag(toneOnNow(radio));
  reply += digits(toneNumberNow(radio), 2);
  reply += ' ';
  return reply;
}

// An empty channel, one never written or erased, answers with a reply of the
// usual length whose fields are all zeros, mode included; it is not refused.
// That is what Hamlib's Kenwood memory reading is built on: kenwood_get_channel,
// which the TS-850 backend uses, takes the MR reply at its usual length, reads
// a frequency of zero as a channel not in use and gives -RIG_ENAVAIL (-11)
// for it, and its TS-850 channel writing stores "no split data" as an MW1
// with a zero frequency. So rigctl's error -11 for an empty channel is what
// a user of the real radio sees too. The IC-10 descriptions of MR for the
// radios before it give this one layout and no other answer.
std::string memoryReadReply(const RadioState& radio, bool splitHalf, int channel) {
  const MemoryChannel& stored = radio.memories[channel];
  const ChannelData& data = splitHalf ? stored.split : stored.simplex;
  std::string reply = "MR";
  reply += flag(splitHalf);
  reply += ' ';
  reply += digits(channel, 2);
  reply += digits(data.hz, 11);
  reply += data.empty() ? '0' : digit(static_cast<int>(data.mode));
  reply += flag(data.lockout);
  reply += flag(data.toneOn);
  reply += digits(data.toneNumber, 2);
  reply += ' ';
  return reply;
}

}  // namespace veltrano::sim
