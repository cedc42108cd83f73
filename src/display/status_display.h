// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace veltrano {

class Context;

// Redraws the radio display from the last good status and the kept replies;
// runs at every completed reply but a status reply that failed the check,
// with replyBuffer still holding that reply. Before the first good status
// there is nothing to draw: the refresh fails to the error handling, which
// asks the radio for its status.
void refreshRadioDisplay(Context& cx);

// The 10-character display form of a frequency in 10-Hz units ("␣14.250.00").
std::string frequencyDisplayText(long tenHz);

}  // namespace veltrano
