#include "logbook/log_listing.h"

#include <string>

#include "common/key_waits.h"
#include "common/text.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "core/context.h"
#include "platform/text_screen.h"

namespace veltrano {

namespace {

constexpr std::size_t entriesPerPage = 9;
constexpr std::size_t almostFullAt = 195;
constexpr const char* almostFullWarning = "CAUTION ! LOGBOOK IS ALMOST FULL";

// Where the listing stands; it belongs to the listing in progress alone.
struct ListingState {
  std::size_t listIndex = 0;  // the next entry to show, from 0
  int listRow = 0;            // that entry's first row on the page, less 4: 0, 2, 4 ...
  std::size_t pageStart = 0;  // listIndex when the page began
};

struct EntryColumn {
  int column;
  int foreground;
  std::string LogEntry::*field;
};
constexpr EntryColumn entryColumns[] = {
    {10, 10, &LogEntry::date},      {24, 14, &LogEntry::time},   {37, 11, &LogEntry::frequency},
    {51, 10, &LogEntry::mode},      {60, 12, &LogEntry::report}, {70, 13, &LogEntry::callsign},
};

void showEntry(Context& cx, const ListingState& at, const LogEntry& entry) {
  const int row = 4 + at.listRow;
  cx.put(row, 1, 11, 0, numberText(static_cast<float>(at.listIndex)) + " ");
  for (const EntryColumn& c : entryColumns) cx.put(row, c.column, c.foreground, 0, entry.*c.field);
  cx.put(row + 1, 1, 15, 0, "NOTES: " + entry.notes);
}

// After every ninth entry of a page: continue or abort; either way the page
// is cleared for what follows, row 1 as it was.
void pagePrompt(Context& cx, ListingState& at) {
  bool& abortRequested = cx.state.logbook.abortRequested;
  clearPromptRow(cx);
  cx.colour(15, 3);
  cx.locate(promptRow, 27);
  cx.beep(2);
  cx.print(" (C)ontinue   or   (A)bort");
  cx.colour(31, 3);
  cx.print("   ?");
  const std::string key = waitForOfferedKey(cx, "AaCc", TypedAhead::discarded);
  abortRequested = key == "A" || key == "a";
  at.pageStart = at.listIndex;
  at.listRow = 0;
  for (int row = 3; row <= 22; ++row) cx.put(row, 1, 0, 0, cx.state.display.blankLine);
  clearPromptRow(cx);
}

bool listingGoesOn(const Context& cx, const ListingState& at, const std::array<LogEntry, logSlots>& entries) {
  return at.listIndex < entries.size() && !entries[at.listIndex].callsign.empty() &&
         !cx.state.logbook.abortRequested;
}

}  // namespace

void showLogListing(Context& cx, const std::array<LogEntry, logSlots>& entries, const ListingKind& kind) {
  cx.state.display.radioScreenHidden = true;
  cx.colour(0, 0);
  cx.clearScreen();
  clearPromptRow(cx);
  cx.put(1, 1, 15, 4, kind.title);
  ListingState at;
  while (listingGoesOn(cx, at, entries)) {
    showEntry(cx, at, entries[at.listIndex]);
    ++at.listIndex;
    at.listRow += 2;
    if (kind.warnsAlmostFull && at.listIndex == almostFullAt) cx.put(1, 30, 31, 0, almostFullWarning);
    if (at.listIndex - at.pageStart == entriesPerPage) pagePrompt(cx, at);
  }
  const std::string endMarker = kind.endMarker;
  cx.put(1, screenColumns + 1 - static_cast<int>(endMarker.size()), 15, 4, endMarker);
  cx.colour(15, 3);
  cx.locate(promptRow, 20);
  cx.beep(2);
  cx.print("PRESS ANY KEY TO RETURN TO RADIO DISPLAY");
  cx.discardThenWaitKey();
  cx.state.logbook.abortRequested = false;
  returnToRadioScreen(cx);
}

}  // namespace veltrano
