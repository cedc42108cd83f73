// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace veltrano {

class Context;

// The names of the two IF filters and the CW pitch.
void showFiltersAndPitch(Context& cx);
// The slope-tune passband as a bar around the red centre block.
void drawSlopeGraph(Context& cx);

// The pitch text of a PT code ("04" gives "600"); other codes unchanged.
std::string pitchText(const std::string& code);

}  // namespace veltrano
