// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio exchange of one main cycle: the pending command and the poll go
// out, and the cycle waits until the characters have left the port and the
// radio's answer to the poll is in. Only then does the key dispatcher throw
// away the keys typed meanwhile and wait for the next one, so a held key
// takes one step per answered exchange, builds each command from the
// frequency the radio has just reported, and never piles up commands that
// the line cannot carry.
#include <optional>

namespace veltrano {

class Context;
struct RadioStatus;

// What every cycle sends after the pending command: the filters, the pitch,
// both slope edges and the status. The radio takes the blank after "SL;"
// as it takes none.
inline constexpr const char* pollString = "FL;PT;SL; SH;IF;";
// While split is on, the poll also asks, before the status, for the VFO of
// the two that the status reply does not show (the radio reports only the
// one it receives on, or transmits on): VFO B while receiving on VFO A,
// VFO A while transmitting on VFO B. So the screen shows both as the radio
// has them, whoever set them; without split the poll is pollString.
inline constexpr const char* pollStringAskingVfoA = "FL;PT;SL; SH;FA;IF;";
inline constexpr const char* pollStringAskingVfoB = "FL;PT;SL; SH;FB;IF;";
// The poll for the radio as its last good status shows it.
const char* pollFor(const std::optional<RadioStatus>& status);

// How long the cycle waits for the poll's answer once the poll has left the
// port, and after each character of it that came; a radio that stays silent
// longer is not waited for, nor one that takes longer in all.
inline constexpr int pollAnswerTimeoutMs = 1000;
inline constexpr int pollAnswerLongestMs = 4000;

// Writes the pending command and the poll as one text.
void sendPendingCommandAndPoll(Context& cx);

// Waits, with the receive handler running and the network clients served,
// until the poll has left the port and been answered, or the radio has been
// silent for the time-out.
void awaitPollAnswer(Context& cx);

}  // namespace veltrano
