// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-A appends the contacts not yet in the logbook file, Alt-D lists the
// file. A missing, unreadable or unwritable file is reported on the prompt
// row; after Esc the radio screen comes back.
#include "logbook/logbook_file.h"

#include <algorithm>
#include <utility>

#include "common/file_items.h"
#include "common/file_save.h"
#include "core/context.h"
#include "core/transfers.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "link/file_error_messages.h"
#include "logbook/log_listing.h"
#include "logbook/logbook.h"
#include "logbook/logbook_journal.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

constexpr std::string LogEntry::*fields[] = {&LogEntry::callsign, &LogEntry::frequency, &LogEntry::mode,
                                             &LogEntry::date,     &LogEntry::time,      &LogEntry::report,
                                             &LogEntry::notes};
constexpr std::size_t fieldCount = std::size(fields);

constexpr const char* unreadableMessage = " logbook.lgb CANNOT BE READ - PRESS ESC KEY TO RESUME ";

// The items of one line by the reading rule; with its line end, so that
// empty notes at the end of the line are an item too.
std::vector<std::string> itemsOfLine(std::string_view line) { return itemsOfText(std::string(line) + "\r"); }

// A DOS end-of-file mark is no part of a record: one left at the end of the
// file, or at the start of a line an old append glued after it.
std::string_view withoutMarks(std::string_view line) {
  while (!line.empty() && line.front() == dosEndOfFile) line.remove_prefix(1);
  while (!line.empty() && line.back() == dosEndOfFile) line.remove_suffix(1);
  return line;
}

// After either file message the operator comes back to the radio screen.
void withLogbookContinuations(Context& cx, const std::function<void()>& fileWork) {
  try {
    fileWork();
  } catch (const FileErrorShown&) {
    returnToRadioScreen(cx);
  }
}

std::string writtenMessage(int written, int logged) {
  if (logged == 0) return " NO CONTACTS LOGGED YET - NOTHING WRITTEN ";
  if (written == 0) return " NO NEW CONTACTS - logbook.lgb HOLDS THEM ALL ";
  return " " + std::to_string(written) + (written == 1 ? " CONTACT" : " CONTACTS") + " WRITTEN TO logbook.lgb ";
}

}  // namespace

std::string logbookLine(const LogEntry& entry) {
  std::string line;
  for (const auto field : fields) {
    if (field != fields[0]) line += ',';
    line += itemText(entry.*field);
  }
  return line + "\r\n";
}

std::string withoutDoubleQuotes(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

std::optional<LogEntry> logbookRecord(std::string_view line) {
  const std::vector<std::string> items = itemsOfLine(withoutMarks(line));
  if (items.size() != fieldCount || items[0].empty()) return std::nullopt;
  LogEntry entry;
  for (std::size_t i = 0; i < fieldCount; ++i) entry.*fields[i] = items[i];
  return entry;
}

void LineSplitter::feed(std::string_view bytes, const Line& line) {
  for (const char c : bytes) {
    const bool lineFeedAfterCr = c == '\n' && afterCarriageReturn_;
    afterCarriageReturn_ = c == '\r';
    if (lineFeedAfterCr) continue;  // the second half of a CR LF
    if (c == '\r' || c == '\n') {
      line(partial_);
      partial_.clear();
    } else {
      partial_ += c;
    }
  }
}

void LineSplitter::finish(const Line& line) {
  if (!partial_.empty()) line(partial_);
  partial_.clear();
  afterCarriageReturn_ = false;
}

bool isEmptyLine(std::string_view line) {
  return line.find_first_not_of(std::string_view(" \t\x1a", 3)) == std::string_view::npos;
}

void LogbookTableReader::line(std::string_view text) {
  ++lineNumber_;
  if (isEmptyLine(text)) return;
  Kept k;
  if (std::optional<LogEntry> entry = logbookRecord(text)) {
    k.entry = std::move(*entry);
  } else {
    k.damage = "LINE " + std::to_string(lineNumber_) + ": " + std::string(text);
  }
  kept_.push_back(std::move(k));
  if (kept_.size() > logSlots) {
    kept_.pop_front();
    ++notShown_;
  }
}

void LogbookTableReader::into(LogbookState& log) const {
  log.logbookTable.fill(LogEntry{});
  log.logbookDamage.fill(std::string{});
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    log.logbookTable[i] = kept_[i].entry;
    log.logbookDamage[i] = kept_[i].damage;
  }
  log.logbookRecordsNotShown = notShown_;
}

AppendStart appendStartAfter(std::string_view end) {
  AppendStart start;
  while (!end.empty() && end.back() == dosEndOfFile) {
    end.remove_suffix(1);
    ++start.cut;
  }
  if (end.empty() || end.back() == '\n') return start;
  start.prefix = end.back() == '\r' ? "\n" : "\r\n";
  return start;
}

std::string fileEnd(FileSystem& files, const std::string& path) {
  constexpr std::size_t kept = 64;
  std::string end;
  try {
    const FileSystem::Handle handle = files.openForReading(path);
    char buffer[4096];
    std::size_t total = 0;
    for (std::size_t n; total < logbookReadBound && (n = files.read(handle, buffer, sizeof buffer)) > 0;) {
      total += n;
      end.append(buffer, n);
      if (end.size() > kept) end.erase(0, end.size() - kept);
    }
  } catch (const PlatformError&) {
    end.clear();
  }
  return end;
}

void appendLogbook(Context& cx) {
  withLogbookContinuations(cx, [&] {
    cx.state.link.handlingInForce = ErrorHandling::general;
    LogbookState& log = *cx.state.logbook;
    std::string lines;
    for (int slot = log.appendedCount; slot < log.sessionCount; ++slot)
      lines += logbookLine(log.sessionLog[static_cast<std::size_t>(slot)]);
    const int written = log.sessionCount - log.appendedCount;
    if (!appendToLogbook(cx, lines)) return;
    showStandingMessage(cx, writtenMessage(written, log.sessionCount));
  });
}

void displayLogbook(Context& cx) {
  withLogbookContinuations(cx, [&] {
    cx.state.link.handlingInForce = ErrorHandling::general;
    LogbookState& log = *cx.state.logbook;
    Context::FileHandle file = cx.openForReading(logbookFileName);
    if (!file.isOpen()) {
      // There, but not to be read (no permission, a directory).
      showFileMessageUntilEsc(cx, unreadableMessage);
      returnToRadioScreen(cx);
      return;
    }
    LogbookTableReader reader;
    LineSplitter lines;
    const auto line = [&](std::string_view text) { reader.line(text); };
    char buffer[4096];
    std::size_t total = 0;
    for (std::size_t n; total < logbookReadBound && (n = cx.readFile(file, buffer, sizeof buffer)) > 0;) {
      total += n;
      lines.feed(std::string_view(buffer, n), line);
    }
    lines.finish(line);
    cx.closeFile(file);
    reader.into(log);
    showLogListing(cx, log.logbookTable, logbookListing, {&log.logbookDamage, log.logbookRecordsNotShown});
  });
}

}  // namespace veltrano
