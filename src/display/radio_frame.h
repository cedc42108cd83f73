// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace veltrano {
class Context;
// The picture of the radio, rows 1 to 13, on a cleared screen; no values yet
// but the tuning step in force (10 Hz at the start).
void drawRadioFrame(Context& cx);
// The step box's text for a tuning step in 10-Hz units ("10   HZ" to
// "1   MHZ"); nothing for another value.
std::string_view tuningStepText(int tuningStep);
// Back from a full-screen listing: the screen cleared in black, the frame,
// help screen 1, and the radio's values drawn again from the kept replies.
void returnToRadioScreen(Context& cx);
}  // namespace veltrano
