// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/radio_facts.h"

namespace veltrano {

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it.
const RadioMode* radioMode(char digit) {
  for (const RadioMode& m : radioModes)
    if (m.digit == digit) return &m;
  return nullptr;
}

std::optional<int> filterWidthHz(std::string_view code) {
  for (const RadioFilter& f : radioFilters)
    if (f.code == code) return f.widthHz;
  return std::nullopt;
}

}  // namespace veltrano
