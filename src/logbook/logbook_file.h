// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "logbook.lgb": one contact a line, the seven fields of a LogEntry in their
// order, separated by commas and ended by a carriage return and a line feed.
// Read back line by line, each line by the item rule of the comma-separated
// files (fields lose their leading and trailing blanks), so that a line
// damaged by hand spoils no other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/logbook_state.h"
#include "platform/file_system.h"

namespace veltrano {

inline constexpr const char* logbookFileName = "logbook.lgb";
// What is read of the logbook (or its journal) at most; past it the file
// counts as ended. Some 200,000 contacts: only something that is no logbook
// of ours reaches it, and its reading ends.
inline constexpr std::size_t logbookReadBound = 16 * 1024 * 1024;

// The DOS end-of-file mark an old editor may have left at the end.
inline constexpr char dosEndOfFile = '\x1a';

// One record line, CRLF included, the fields as they are stored. (The entry
// dialog lets no field begin with a double quote; one that came from
// elsewhere would be quoted, so that the program reads it back whole.)
std::string logbookLine(const LogEntry& entry);

// A typed answer made fit for the file: a double quote would make a reader
// take the field as quoted, so each becomes an apostrophe.
std::string withoutDoubleQuotes(std::string text);

// One line of the file, without its line end, as a contact: exactly seven
// fields and a call sign that is not empty; nothing for a damaged line.
std::optional<LogEntry> logbookRecord(std::string_view line);

// The lines of a text that comes in chunks. A line ends at a carriage
// return and line feed, or at either alone (as other systems' editors end
// them); the last line needs no end.
class LineSplitter {
 public:
  using Line = std::function<void(std::string_view line)>;
  void feed(std::string_view bytes, const Line& line);
  void finish(const Line& line);

 private:
  std::string partial_;
  bool afterCarriageReturn_ = false;
};

// A line that holds no record at all: blank, or only DOS end-of-file marks.
bool isEmptyLine(std::string_view line);

// The lines of logbook.lgb, one after the other, into the listing table: the
// newest 201 records are kept (a good record, or a damaged line shown as
// such), and how many came before them.
class LogbookTableReader {
 public:
  void line(std::string_view text);
  void into(LogbookState& log) const;

 private:
  struct Kept {
    LogEntry entry;
    std::string damage;
  };
  std::deque<Kept> kept_;
  std::size_t lineNumber_ = 0;
  std::size_t notShown_ = 0;
};

// How an append begins after what the file ends with: the DOS end-of-file
// marks at the end are cut off, and a last line without its line end gets
// one, so the first new record starts a line of its own.
struct AppendStart {
  std::string prefix;
  std::uint64_t cut = 0;
};
AppendStart appendStartAfter(std::string_view end);

// The last bytes of a file as it stands; nothing when it cannot be read
// (then the append itself tells what is wrong).
std::string fileEnd(FileSystem& files, const std::string& path);

}  // namespace veltrano
