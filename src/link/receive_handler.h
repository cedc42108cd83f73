#pragma once
#include <cstddef>

namespace veltrano {

class Context;

// A reply that grows past this many characters without its ";" is line
// noise: it is dropped and assembly starts again.
inline constexpr std::size_t replyBufferLimit = 512;

// A complete status (IF) reply, without its ";".
inline constexpr std::size_t statusReplyLength = 37;

// Takes every character waiting on the radio's port, assembles replies, keeps
// the latest of each kind and refreshes the radio display at every ";".
void receiveHandler(Context& cx);

}  // namespace veltrano
