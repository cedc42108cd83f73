#pragma once
// "logbook.lgb": one contact a line, the seven fields of a LogEntry in their
// order, separated by commas and ended by a carriage return and a line feed.
// Read back by the item rule of the comma-separated files: fields lose their
// leading and trailing blanks.
#include <array>
#include <string>

#include "common/file_items.h"
#include "core/log_entry.h"

namespace veltrano {

inline constexpr const char* logbookFileName = "logbook.lgb";

// One record line, CRLF included. Fields are written as they are stored; one
// that would begin with a double quote is quoted, so it reads back whole.
std::string logbookLine(const LogEntry& entry);

// The next seven items of the file into an entry.
void readLogbookRecord(FileCharacters& in, LogEntry& entry);

// The records of an open logbook into the table from slot 0, as many as it
// holds; the slots after the last record read are empty.
void readLogbookTable(FileCharacters& in, std::array<LogEntry, logSlots>& table);

}  // namespace veltrano
