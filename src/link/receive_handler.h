// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>

namespace veltrano {

class Context;

// A reply that grows past this many characters without its ";" is line
// noise: it is dropped and assembly starts again.
inline constexpr std::size_t replyBufferLimit = 512;

struct ReplyState;

// The radio answers a cycle's commands in order: once the poll's slope-high
// reply has come in after them (pollsBefore counted them until then), the
// next status reply shows what they did, and it is in.
bool pollAnsweredSince(const ReplyState& r, unsigned pollsBefore);

// Takes every character waiting on the radio's port, assembles replies, keeps
// the latest of each kind and refreshes the radio display at every ";". A
// status reply is taken only when it passes the check (cat/radio_status.h);
// one that fails is dropped, counted, changes nothing on the screen, and the
// radio is asked again ("if;", a few times in a row at most).
void receiveHandler(Context& cx);

// Refreshes the radio display from the kept replies as if the status reply
// had just completed; nothing when no status reply is kept yet or one is
// still arriving. The reply being assembled is put back afterwards.
void redrawFromKeptReplies(Context& cx);

// After the handler took this many characters at once: how long no wait
// need listen to the port, because the status reply under way cannot be
// complete before (0: listen at once).
std::int64_t replyQuietMs(const ReplyState& r, std::size_t taken);

}  // namespace veltrano
