// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole text of a memory file for a channel table, as the program saves it.
#include <span>
#include <string>

#include "memory_db/memory_file.h"

namespace veltrano::testing {

inline std::string memoryFileText(std::span<const ChannelRecord> table) {
  std::string text;
  for (const std::string& line : memoryFileLines(table)) text += line;
  return text;
}

}  // namespace veltrano::testing
