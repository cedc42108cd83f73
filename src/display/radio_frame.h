#pragma once
namespace veltrano {
class Context;
// The picture of the radio, rows 1 to 13, on a cleared screen; no values yet.
void drawRadioFrame(Context& cx);
}  // namespace veltrano
