#pragma once
#include <string>
#include <string_view>

namespace veltrano {

class Context;

// Redraws the radio display from the kept replies; runs at every completed
// reply, with replyBuffer still holding that reply.
void refreshRadioDisplay(Context& cx);

// Fields of the IF reply by the 1-based position they have in a complete
// 37-character reply: from the start, or counted from the end (so that a
// reply of another length gives other characters, or nothing).
std::string fieldFromStart(std::string_view reply, std::size_t position, std::size_t length = 1);
std::string fieldFromRight(std::string_view reply, std::size_t position, std::size_t length = 1);

// The 10-character display form of a frequency in 10-Hz units ("␣14.250.00").
std::string frequencyDisplayText(float frequencyValue);

}  // namespace veltrano
