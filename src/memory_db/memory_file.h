// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory files (".str"): one line per channel, ten fields joined by commas,
// each line ended by carriage return and line feed, entries 0 to 99 of the
// channel table in index order.
#include <span>
#include <string>
#include <vector>

#include "common/file_items.h"
#include "core/channel_table.h"

namespace veltrano {

class Context;

// The fields of a line, in their order; a placeholder is written as one blank
// and read and thrown away.
struct MemoryFileField {
  const char* name;
  std::string ChannelRecord::*member;  // nullptr for a placeholder
};
std::span<const MemoryFileField> memoryFileFields();

// One line of the file, with its CR LF.
std::string memoryFileLine(const ChannelRecord& record);
// The file's 100 lines: entries 0 to 99 of a channel table.
std::vector<std::string> memoryFileLines(std::span<const ChannelRecord> table);

// Saves entries 0 to 99 to memoryFileName in place of the old file; true when
// saved (a failed save has gone to the error handling).
bool writeMemoryFile(Context& cx);

// Reads the next record of an open memory file into `record`.
void readMemoryRecord(FileCharacters& in, ChannelRecord& record);

}  // namespace veltrano
