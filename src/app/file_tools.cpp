// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_tools.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "common/file_items.h"
#include "common/file_save.h"
#include "logbook/adif_export.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_journal.h"
#include "memory_db/chirp_csv.h"
#include "memory_db/memory_file.h"
#include "platform/platform_error.h"
#include "platform/posix_file_system.h"
#include "version.h"

namespace veltrano {

namespace {

// Converts a logbook to ADIF text, and memory files to CSV and back, for the command line. A tool
// reads its input whole through readWholeFile, hands the text to a converter, names on io.err the
// lines that were left out or changed, and then writes the result to io.out or over a target file
// with saveReplacing. A failed read or write returns 1; otherwise the status depends on whether
// the converter had to leave lines out. The ADIF export also gathers contacts from journals beside
// the logbook, with their line numbers kept so that its reports point into the real files.
std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

// The output, or the reason it could not be written (a full disk, say) on
// standard error.
bool writeAll(const std::string& text, ToolStreams io) {
  // Cleared first so that an error left by some earlier call is not given as the reason; if it is
  // still 0 after a failure, the general words "write error" are used.
  errno = 0;
  // fwrite may only fill the stream's buffer, so a full disk can show itself as late as fflush;
  // both must succeed.
  if (std::fwrite(text.data(), 1, text.size(), io.out) == text.size() && std::fflush(io.out) == 0) return true;
  std::fprintf(io.err, "veltrano: the output could not be written: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

// Works for any problem type with a std::size_t line (for %zu) and a std::string reason. The tail
// says what became of the line: ", left out", or nothing where it was taken with a change.
template <typename Problem>
void report(std::FILE* err, const std::string& file, const std::vector<Problem>& problems, const char* after) {
  for (const Problem& p : problems)
    std::fprintf(err, "veltrano: %s:%zu: %s%s\n", file.c_str(), p.line, p.reason.c_str(), after);
}

// A journal beside the logbook, with its lines that the logbook does not hold.
struct Journal {
  std::string path;
  std::string contacts;
  // Only lines that logbookRecord accepts are counted; a line it rejects still stands in contacts.
  int count = 0;
};

// The journals of the program beside a logbook named logbook.lgb (its text
// given) that hold contacts it lacks; none beside any other name. A line the
// logbook holds already stays as an empty line, so that the lines of the
// journal keep their numbers.
std::vector<Journal> journalsBeside(const std::string& logbook, const std::string& logbookText) {
  const std::filesystem::path path(logbook);
  if (path.filename() != logbookFileName) return {};
  // Lines are compared whole and exactly, so a contact that differs from the logbook's by a single
  // space counts as one the logbook lacks.
  std::unordered_set<std::string> logged;
  LineSplitter splitter;
  const auto keep = [&](std::string_view line) { logged.emplace(line); };
  splitter.feed(logbookText, keep);
  splitter.finish(keep);
  std::vector<Journal> journals;
  for (int n = 0; n < journalCount; ++n) {
    // For a plain "logbook.lgb" the parent path is empty, and the journal is then looked for in
    // the current directory.
    const std::string name = (path.parent_path() / journalFileOf(n)).string();
    std::ifstream in(name, std::ios::binary);
    // A journal that is absent or cannot be opened is passed over without a word.
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    Journal j{name, {}, 0};
    LineSplitter lines;
    const auto take = [&](std::string_view line) {
      if (isEmptyLine(line) || logged.contains(std::string(line))) {
        j.contacts.append("\r\n");
        return;
      }
      j.contacts.append(line).append("\r\n");
      if (logbookRecord(line)) ++j.count;
    };
    lines.feed(text.str(), take);
    lines.finish(take);
    // A journal that adds no contact is dropped whole, so it is neither exported nor named in the
    // reports.
    if (j.count > 0) journals.push_back(std::move(j));
  }
  return journals;
}

}  // namespace

// Nothing is returned without a message on err, so callers just give up. An empty file is a
// success with an empty string, which callers must tell apart from nothing.
std::optional<std::string> readWholeFile(const std::string& path, std::FILE* err) {
  struct stat status {};
  // Asked before opening, since opening a directory for reading can succeed and fail only once it
  // is read.
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fprintf(err, "veltrano: %s: is a directory, not a file\n", path.c_str());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(err, "veltrano: %s: %s\n", path.c_str(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  // With an empty file this insertion sets the fail bit of text, not of in; str() still gives an
  // empty string.
  text << in.rdbuf();
  if (in.bad()) {
    std::fprintf(err, "veltrano: %s: cannot be read\n", path.c_str());
    return std::nullopt;
  }
  return text.str();
}

std::vector<ChannelRecord> memoryFileRecords(const std::string& text) {
  FileCharacters in = FileCharacters::ofText(text);
  // Each round appends a fresh record and reads straight into it, so the order is the file's and
  // the number of records is not limited here.
  std::vector<ChannelRecord> records;
  while (!in.atEnd()) readMemoryRecord(in, records.emplace_back());
  return records;
}

int exportAdif(const AdifRequest& request, ToolStreams io) {
  adif::Options options;
  if (!request.utcOffset.empty()) {
    // Parsed before any file is touched, so a wrong offset ends with status 2 and nothing read or
    // written.
    options.utcOffsetMinutes = adif::parseUtcOffset(request.utcOffset);
    if (!options.utcOffsetMinutes) {
      std::fprintf(io.err, "veltrano: --utc-offset %s: not an offset such as +02:00 or -5\n",
                   request.utcOffset.c_str());
      return 2;
    }
  }
  // The contacts of the program's journals beside the logbook (a run that
  // ended before Alt-A, or a copy running now) are contacts too: exported
  // with the rest, and named.
  struct stat status {};
  // A missing logbook is no error yet: its journals alone may hold contacts worth exporting.
  const bool logbookThere = ::stat(request.logbook.c_str(), &status) == 0;
  // Starts as an empty string, so a missing logbook acts as one without contacts; it becomes
  // empty-handed only when a logbook that exists could not be read.
  std::optional<std::string> text = std::string();
  if (logbookThere) text = readWholeFile(request.logbook, io.err);
  if (!text) return 1;
  const std::vector<Journal> journals = journalsBeside(request.logbook, *text);
  // With neither, the logbook's own failure is said.
  if (!logbookThere && journals.empty() && !readWholeFile(request.logbook, io.err)) return 1;
  std::vector<std::string> names{request.logbook};
  // names and texts run in parallel: index 0 is the logbook, index 1 the first journal found, and
  // p.file below picks the name by that index. The views point into text and journals, which must
  // stay unchanged until exportLogbook has returned.
  std::vector<std::string_view> texts{*text};
  for (const Journal& j : journals) {
    names.push_back(j.path);
    texts.push_back(j.contacts);
  }
  options.programVersion = programVersion;
  options.createdTimestamp = utcTimestamp();
  options.logbookName = request.logbook;
  options.form = request.adx ? adif::Form::adx : adif::formOfName(request.output);
  const adif::Result result = adif::exportLogbook(texts, options);
  for (const auto& [problems, after] : {std::pair{&result.problems, ", left out"}, std::pair{&result.notes, ""}})
    for (const adif::LineProblem& p : *problems)
      std::fprintf(io.err, "veltrano: %s:%zu: %s%s\n", names[p.file].c_str(), p.line, p.reason.c_str(), after);
  for (const Journal& j : journals)
    std::fprintf(io.err,
                 "veltrano: %s: %d contact%s not yet in %s exported too (the program takes them back at its next "
                 "start in that directory, and Alt-A saves them)\n",
                 j.path.c_str(), j.count, j.count == 1 ? "" : "s", request.logbook.c_str());
  if (result.repeatsLeftOut > 0)
    std::fprintf(io.err, "veltrano: %s: %d repeated contact%s left out: each is written once\n",
                 request.logbook.c_str(), result.repeatsLeftOut, result.repeatsLeftOut == 1 ? "" : "s");
  if (request.output.empty()) {
    if (!writeAll(result.adif, io)) return 1;
  } else {
    PosixFileSystem files;
    try {
      saveReplacing(files, request.output, {result.adif});
    } catch (const PlatformError& e) {
      std::fprintf(io.err, "veltrano: %s: not written: %s\n", request.output.c_str(), e.what());
      return 1;
    }
  }
  // Only problems raise the status; notes, repeats left out and contacts taken from journals still
  // end with 0.
  return result.problems.empty() ? 0 : linesLeftOut;
}

int exportCsv(const std::string& memoryFile, ToolStreams io) {
  const auto text = readWholeFile(memoryFile, io.err);
  if (!text) return 1;
  std::array<ChannelRecord, channelTableSize> table{};
  const std::vector<ChannelRecord> records = memoryFileRecords(*text);
  // The table has a fixed size and starts out with default records: a file of 20 records fills the
  // first 20 rows, and the smaller of the two sizes keeps a longer file from running past the end.
  std::copy_n(records.begin(), std::min(records.size(), table.size()), table.begin());
  chirp::Exported exported = chirp::exportChannels(table);
  // A memory file's table holds 101 records; those after them are named.
  for (std::size_t line = table.size() + 1; line <= records.size(); ++line)
    exported.leftOut.push_back({line, "past the " + std::to_string(table.size()) + " records a memory file holds"});
  report(io.err, memoryFile, exported.leftOut, ", left out");
  report(io.err, memoryFile, exported.changes, "");
  if (!writeAll(exported.csv, io)) return 1;
  // Channels that were changed but written do not count here, only those left out.
  return exported.leftOut.empty() ? 0 : linesLeftOut;
}

int importCsv(const std::string& csvFile, const std::string& memoryFile, ToolStreams io) {
  const auto text = readWholeFile(csvFile, io.err);
  if (!text) return 1;
  const chirp::Imported imported = chirp::importChannels(*text);
  report(io.err, csvFile, imported.problems, ", left out");
  report(io.err, csvFile, imported.changes, "");
  // Tested before saving, so that a CSV file without a usable channel cannot replace a good memory
  // file with an empty table.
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
