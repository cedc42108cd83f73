// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/memory_file.h"

#include <vector>

#include "common/file_save.h"
#include "core/context.h"

namespace veltrano {

namespace {

// Turns channel records into the lines of a memory file and back. This one table drives both
// directions, so its order is the file format: moving a row changes what is written and how
// existing files are read. Saving and the notes lookup work on the channel table in the program
// state, while reading a whole file returns separate records and leaves that table alone.
constexpr MemoryFileField fields[] = {
    {"split", &ChannelRecord::split},
    {"placeholder", nullptr},
    {"channel", &ChannelRecord::channel},
    {"frequency", &ChannelRecord::frequency},
    {"mode", &ChannelRecord::mode},
    {"lockout", &ChannelRecord::lockout},
    {"toneOn", &ChannelRecord::toneOn},
    {"toneNumber", &ChannelRecord::toneNumber},
    {"placeholder", nullptr},
    {"notes", &ChannelRecord::notes},
};

constexpr std::size_t channelsInFile = 100;

}  // namespace

std::span<const MemoryFileField> memoryFileFields() { return fields; }

std::string memoryFileLine(const ChannelRecord& record) {
  std::string line;
  for (const MemoryFileField& f : fields) {
    // Comparing addresses finds the first field, the one without a comma before it.
    if (&f != &fields[0]) line += ',';
    if (!f.member) {
      line += ' ';
    } else if (f.member == &ChannelRecord::notes) {
      line += itemText(record.notes);  // notes beginning with a quote still read back whole
    } else {
      line += record.*f.member;
    }
  }
  return line + "\r\n";
}

std::vector<std::string> memoryFileLines(std::span<const ChannelRecord> table) {
  std::vector<std::string> lines;
  // A table shorter than 100 is filled up with empty records, so line n + 1 always belongs to
  // entry n.
  for (std::size_t i = 0; i < channelsInFile; ++i) {
    lines.push_back(memoryFileLine(i < table.size() ? table[i] : ChannelRecord{}));
  }
  if (table.size() > channelsInFile && !isEmptyRecord(table[channelsInFile]))
    lines.push_back(memoryFileLine(table[channelsInFile]));
  return lines;
}

// Tests for empty text, not for meaning: a split of "0" alone already makes the record count as
// holding something.
bool isEmptyRecord(const ChannelRecord& r) {
  return r.split.empty() && r.frequency.empty() && r.mode.empty() && r.lockout.empty() && r.toneOn.empty() &&
         r.toneNumber.empty();
}

std::string channelNote(const Context& cx, int channel) {
  const ChannelRecord* found = receiveHalfOf(cx.state.memoryDb->channelTable, channel);
  return found ? found->notes : std::string();
}

bool writeMemoryFile(Context& cx) {
  // Set before the save, so that a failure in it meets this handling.
  cx.state.link.handlingInForce = ErrorHandling::general;
  return saveFileReplacing(cx, cx.state.memoryDb->memoryFileName, memoryFileLines(cx.state.memoryDb->channelTable));
}

void readMemoryRecord(FileCharacters& in, ChannelRecord& record) {
  for (const MemoryFileField& f : fields) {
    // The item is read even for a placeholder; skipping it would shift every later field by one.
    std::string item = readItem(in);
    if (f.member) record.*f.member = std::move(item);
  }
}

std::vector<ChannelRecord> readMemoryFileRecords(Context& cx, const std::string& name) {
  Context::FileHandle file = cx.openForReading(name);
  FileCharacters in(cx, file);
  // Stops at the end of the file or at 101 records, whichever comes first; each record is appended
  // empty and then filled in place.
  std::vector<ChannelRecord> records;
  while (!in.atEnd() && records.size() < channelTableSize) readMemoryRecord(in, records.emplace_back());
  cx.closeFile(file);
  return records;
}

}  // namespace veltrano
