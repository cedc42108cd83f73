// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-E: three questions on the message row, then the contact goes into the
// next slot of the session list with the radio's frequency and mode and the
// computer's date and time. Alt-V: the session list on the listing screen.
#include <optional>
#include <string>

#include "cat/radio_facts.h"
#include "common/date_time_text.h"
#include "common/line_editor.h"
#include "core/context.h"
#include "display/screen_routines.h"
#include "display/status_display.h"
#include "logbook/log_listing.h"
#include "logbook/logbook.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_journal.h"

namespace veltrano {

namespace {

constexpr std::size_t reportLength = 10;
constexpr std::size_t notesLength = 60;

// The mode text of an entry by the mode digit of the last good status. The
// radio's reverse and tune modes get short names without a hyphen (the ADIF
// export knows CWR and FSKR); no good status yet gives "?".
constexpr std::string_view unknownMode = "?";

std::string_view modeText(const std::optional<RadioStatus>& s) {
  const RadioMode* m = s ? radioMode(s->mode) : nullptr;
  return m ? m->name : unknownMode;
}

// The frequency as the screen shows it; none before a good status.
std::string frequencyText(const std::optional<RadioStatus>& s) {
  return s ? frequencyDisplayText(s->frequencyHz / 10) : std::string();
}

constexpr const char* sessionFullMessage = " SESSION LOG FULL: 201 CONTACTS - SAVE IT WITH ALT-A - PRESS ANY KEY ";
constexpr const char* newSessionMessage =
    " ALL 201 CONTACTS ARE IN logbook.lgb - A NEW SESSION LOG BEGINS - PRESS ANY KEY ";

// One question: the message row cleared, two beeps, the prompt in 15 on 3 at
// column 1, and one typed line echoed after it.
std::string ask(Context& cx, const char* prompt, std::size_t maxLength = longestTypedLine) {
  clearMessageRow(cx);
  cx.beep(2);
  cx.colour(15, 3);
  cx.locate(messageRow, 1);
  cx.print(prompt);
  return readLine(cx, maxLength);
}

// A call sign of blanks reads back from the file as none, which would end
// every listing there: it is refused like an empty one.
enum class Blanks { taken, refused };

// Asked again, after three beeps, until the answer is not empty (nor only
// blanks, where those are refused) and holds no comma (the comma separates
// the fields of the logbook file). The report is taken only up to its tenth
// character, so a comma after that is never seen.
std::string askUntilTaken(Context& cx, const char* prompt, Blanks blanks, std::size_t maxLength = longestTypedLine) {
  for (;;) {
    std::string answer = ask(cx, prompt, maxLength);
    const bool blank = answer.find_first_not_of(' ') == std::string::npos;
    if (!answer.empty() && !(blank && blanks == Blanks::refused) && answer.find(',') == std::string::npos)
      return withoutDoubleQuotes(std::move(answer));
    cx.beep(3);
  }
}

std::string askNotes(Context& cx) {
  std::string notes = ask(cx, " NOTES (60 chars max): ", notesLength);
  for (char& c : notes)
    if (c == ',') c = ' ';
  return withoutDoubleQuotes(std::move(notes));
}

// A message on the message row until a key is pressed.
void showUntilKey(Context& cx, const char* message, int background, int beeps) {
  clearMessageRow(cx);
  cx.beep(beeps);
  cx.put(messageRow, 1, 15, background, message);
  cx.discardThenWaitKey();
  clearMessageRow(cx);
}

// A full session list: refused while contacts in it wait for Alt-A; once
// every one is in logbook.lgb, a new list begins (and the operator is told).
// Nothing is ever written past the table.
bool roomInSessionLog(Context& cx) {
  LogbookState& log = *cx.state.logbook;
  if (log.sessionCount < static_cast<int>(logSlots)) return true;
  if (log.appendedCount < log.sessionCount) {
    showUntilKey(cx, sessionFullMessage, 4, 3);
    return false;
  }
  log.sessionLog.fill(LogEntry{});
  log.sessionCount = 0;
  log.appendedCount = 0;
  log.journalledCount = 0;
  showUntilKey(cx, newSessionMessage, 3, 2);
  return true;
}

}  // namespace

void logbookEntry(Context& cx) {
  LogbookState& log = *cx.state.logbook;
  if (!roomInSessionLog(cx)) return;
  LogEntry entry;
  entry.callsign = askUntilTaken(cx, " ENTER CALLSIGN : ", Blanks::refused);
  entry.report = askUntilTaken(cx, " Signal Report (RST): ", Blanks::taken, reportLength);
  entry.notes = askNotes(cx);
  const std::optional<RadioStatus>& status = cx.state.radio.status;
  entry.mode = modeText(status);
  entry.frequency = frequencyText(status);
  const LocalDateTime now = cx.io.clock.localNow();
  entry.date = dateText(now);
  entry.time = timeText(now);
  log.sessionLog[static_cast<std::size_t>(log.sessionCount)] = entry;
  ++log.sessionCount;
  clearMessageRow(cx);
  journalContact(cx);
}

void viewSessionLog(Context& cx) { showLogListing(cx, cx.state.logbook->sessionLog, sessionListing); }

}  // namespace veltrano
