// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace veltrano {

class Context;

// Redraws the radio display from the kept replies; runs at every completed
// reply, with replyBuffer still holding that reply. The status reply is cut
// into its fields first (display/status_fields.h), the display state items
// are taken from them, then the screen is drawn.
void refreshRadioDisplay(Context& cx);

// The 10-character display form of a frequency in 10-Hz units ("␣14.250.00").
std::string frequencyDisplayText(float frequencyValue);

}  // namespace veltrano
