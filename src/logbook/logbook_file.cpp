// Alt-A appends the session list to the logbook file, Alt-D lists the file.
// A missing file and a failed append end in the file error messages, after
// which the program goes on in the memory-file database.
#include "logbook/logbook_file.h"

#include <utility>

#include "common/file_save.h"
#include "core/context.h"
#include "logbook/log_listing.h"
#include "logbook/logbook.h"
#include "memory_db/database_menu.h"

namespace veltrano {

namespace {

constexpr std::string LogEntry::*fields[] = {&LogEntry::callsign, &LogEntry::frequency, &LogEntry::mode,
                                             &LogEntry::date,     &LogEntry::time,      &LogEntry::report,
                                             &LogEntry::notes};


}  // namespace

std::string logbookLine(const LogEntry& entry) {
  std::string line;
  for (const auto field : fields) {
    if (field != fields[0]) line += ',';
    line += itemText(entry.*field);
  }
  return line + "\r\n";
}

void readLogbookRecord(FileCharacters& in, LogEntry& entry) {
  for (const auto field : fields) entry.*field = readItem(in);
}

void readLogbookTable(FileCharacters& in, std::array<LogEntry, logSlots>& table) {
  table.fill(LogEntry{});
  // A longer file lists its first 201 records; the rest is not read.
  for (LogEntry& entry : table) {
    if (in.atEnd()) return;
    readLogbookRecord(in, entry);
  }
}

void appendLogbook(Context& cx) {
  withDatabaseContinuations(cx, [&] {
    cx.state.link.handlingInForce = ErrorHandling::general;
    std::string lines;
    for (const LogEntry& entry : cx.state.logbook.sessionLog) {
      if (entry.callsign.empty()) break;
      lines += logbookLine(entry);
    }
    appendToFile(cx, logbookFileName, lines);
  });
}

void displayLogbook(Context& cx) {
  withDatabaseContinuations(cx, [&] {
    cx.state.link.handlingInForce = ErrorHandling::general;
    auto& table = cx.state.logbook.logbookTable;
    OpenedFile file(cx, cx.openForReading(logbookFileName));
    FileCharacters in(cx, file.handle());
    readLogbookTable(in, table);
    file.close();
    showLogListing(cx, table, logbookListing);
  });
}

}  // namespace veltrano
