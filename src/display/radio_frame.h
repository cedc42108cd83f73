#pragma once
namespace veltrano {
class Context;
// The picture of the radio, rows 1 to 13, on a cleared screen; no values yet.
void drawRadioFrame(Context& cx);
// Back from a full-screen listing: the screen cleared in black, the frame,
// help screen 1, and the radio's values drawn again from the kept replies.
void returnToRadioScreen(Context& cx);
}  // namespace veltrano
