#include "app/file_tools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "common/file_items.h"
#include "common/file_save.h"
#include "logbook/adif_export.h"
#include "memory_db/chirp_csv.h"
#include "memory_db/memory_file.h"
#include "platform/platform_error.h"
#include "platform/posix_file_system.h"
#include "version.h"

namespace veltrano {

namespace {

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

bool writeAll(const std::string& text, std::FILE* out) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::FILE* err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(err, "veltrano: %s: %s\n", path.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<ChannelRecord> memoryFileRecords(const std::string& text) {
  FileCharacters in = FileCharacters::ofText(text);
  std::vector<ChannelRecord> records;
  while (!in.atEnd()) readMemoryRecord(in, records.emplace_back());
  return records;
}

int exportAdif(const std::string& logbook, const std::string& utcOffset, ToolStreams io) {
  adif::Options options;
  if (!utcOffset.empty()) {
    options.utcOffsetMinutes = adif::parseUtcOffset(utcOffset);
    if (!options.utcOffsetMinutes) {
      std::fprintf(io.err, "veltrano: --utc-offset %s: not an offset such as +02:00 or -5\n", utcOffset.c_str());
      return 1;
    }
  }
  const auto text = readWholeFile(logbook, io.err);
  if (!text) return 1;
  options.programVersion = programVersion;
  options.createdTimestamp = utcTimestamp();
  const adif::Result result = adif::exportLogbook(*text, options);
  for (const adif::LineProblem& p : result.problems)
    std::fprintf(io.err, "veltrano: %s:%zu: %s, left out\n", logbook.c_str(), p.line, p.reason.c_str());
  if (!writeAll(result.adif, io.out)) return 1;
  return result.problems.empty() ? 0 : linesLeftOut;
}

int exportCsv(const std::string& memoryFile, ToolStreams io) {
  const auto text = readWholeFile(memoryFile, io.err);
  if (!text) return 1;
  std::array<ChannelRecord, channelTableSize> table{};
  const std::vector<ChannelRecord> records = memoryFileRecords(*text);
  std::copy_n(records.begin(), std::min(records.size(), table.size()), table.begin());
  return writeAll(chirp::exportChannels(table), io.out) ? 0 : 1;
}

int importCsv(const std::string& csvFile, const std::string& memoryFile, ToolStreams io) {
  const auto text = readWholeFile(csvFile, io.err);
  if (!text) return 1;
  const chirp::Imported imported = chirp::importChannels(*text);
  for (const chirp::RowProblem& p : imported.problems)
    std::fprintf(io.err, "veltrano: %s:%zu: %s, left out\n", csvFile.c_str(), p.line, p.reason.c_str());
  if (imported.channels == 0) {
    std::fprintf(io.err, "veltrano: %s: no channel to write; %s is left as it was\n", csvFile.c_str(),
                 memoryFile.c_str());
    return 1;
  }
  PosixFileSystem files;
  try {
    saveReplacing(files, memoryFile, memoryFileLines(imported.table));
  } catch (const PlatformError& e) {
    std::fprintf(io.err, "veltrano: %s: not written: %s\n", memoryFile.c_str(), e.what());
    return 1;
  }
  return imported.problems.empty() ? 0 : linesLeftOut;
}

}  // namespace veltrano
