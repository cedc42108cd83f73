// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file tools of the command line: the logbook as ADIF, memory files as
// CSV and back. Each reports on standard error and returns the exit status:
// 0 every line taken, 3 some lines reported and left out, 1 nothing done,
// 2 a wrong request.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "memory_db/memory_db_state.h"

namespace veltrano {

inline constexpr int linesLeftOut = 3;

// Output goes to `out`, reports to `err`.
struct ToolStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// A whole file, or nothing (said on `err`).
std::optional<std::string> readWholeFile(const std::string& path, std::FILE* err);
// The records of a memory file's text, in file order, read as Load reads them.
std::vector<ChannelRecord> memoryFileRecords(const std::string& text);

struct AdifRequest {
  std::string logbook = "logbook.lgb";
  std::string utcOffset;  // empty: the computer's time zone
  std::string output;     // empty: standard output
  bool adx = false;       // ADX whatever the output's name
};
int exportAdif(const AdifRequest& request, ToolStreams io = {});
int exportCsv(const std::string& memoryFile, ToolStreams io = {});
int importCsv(const std::string& csvFile, const std::string& memoryFile, ToolStreams io = {});

}  // namespace veltrano
