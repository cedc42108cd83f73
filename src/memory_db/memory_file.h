// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory files (".str"): one line per channel, ten fields joined by commas,
// each line ended by carriage return and line feed, entries 0 to 99 of the
// channel table in index order.
#include <span>
#include <string>
#include <vector>

#include "common/file_items.h"
#include "memory_db/memory_db_state.h"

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
// The file's lines: entries 0 to 99 of a channel table, and the spare entry
// 100 after them when it holds a record (a backup keeps a transmit half
// there when no entry of an empty channel is left for it).
std::vector<std::string> memoryFileLines(std::span<const ChannelRecord> table);

// The notes of a channel's receive half in the channel table (0 to 99);
// empty when the table holds none. The radio screen shows them.
std::string channelNote(const Context& cx, int channel);

// A record that holds no channel: nothing of the radio's fields, whatever
// channel number or notes it has. Not sent, and nothing to report.
bool isEmptyRecord(const ChannelRecord& record);

// Saves entries 0 to 99 to memoryFileName in place of the old file; true when
// saved (a failed save has gone to the error handling).
bool writeMemoryFile(Context& cx);

// Reads the next record of an open memory file into `record`.
void readMemoryRecord(FileCharacters& in, ChannelRecord& record);
// Every record of a memory file, in file order (as many as a file can hold
// in the table), read as Load reads them; a failure goes to the error
// handling in force.
std::vector<ChannelRecord> readMemoryFileRecords(Context& cx, const std::string& name);

}  // namespace veltrano
