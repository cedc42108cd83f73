// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/log_listing.h"

#include <string>

#include "common/key_waits.h"
#include "common/text.h"
#include "core/context.h"
#include "display/radio_frame.h"
#include "display/screen_routines.h"
#include "platform/cp437.h"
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
  int width;  // to the next column, or to the end of the row
  int foreground;
  std::string LogEntry::*field;
};
constexpr EntryColumn entryColumns[] = {
    {10, 14, 10, &LogEntry::date}, {24, 13, 14, &LogEntry::time},   {37, 14, 11, &LogEntry::frequency},
    {51, 9, 10, &LogEntry::mode},  {60, 10, 12, &LogEntry::report}, {70, 11, 13, &LogEntry::callsign},
};

constexpr const char* damagedLineLabel = "DAMAGED LINE - NOT READ AS A CONTACT";

std::string cut(const std::string& text, int width) { return text.substr(0, static_cast<std::size_t>(width)); }

const std::string* damageAt(const ListingExtras& extras, std::size_t slot) {
  if (!extras.damage || (*extras.damage)[slot].empty()) return nullptr;
  return &(*extras.damage)[slot];
}

void showEntry(Context& cx, const ListingState& at, const LogEntry& entry, const std::string* damage) {
  const int row = 4 + at.listRow;
  cx.put(row, 1, 11, 0, numberText(static_cast<float>(at.listIndex)) + " ");
  // A field typed on another system may be UTF-8: shown in the screen's characters.
  if (damage) {
    cx.put(row, 10, 12, 0, damagedLineLabel);
    cx.put(row + 1, 1, 7, 0, cut(fieldAsCp437(*damage), screenColumns));
    return;
  }
  for (const EntryColumn& c : entryColumns)
    cx.put(row, c.column, c.foreground, 0, cut(fieldAsCp437(entry.*c.field), c.width));
  cx.put(row + 1, 1, 15, 0, cut("NOTES: " + fieldAsCp437(entry.notes), screenColumns));
}

// Below the page, where no page clears it: how many earlier records the
// listing leaves out.
constexpr int notShownRow = 23;

void showNotShown(Context& cx, std::size_t notShown) {
  if (notShown == 0) return;
  cx.put(notShownRow, 1, 14, 0,
         " " + std::to_string(notShown) + (notShown == 1 ? " EARLIER RECORD" : " EARLIER RECORDS") +
             " NOT SHOWN - THE NEWEST 201 ARE LISTED ");
}

// After every ninth entry of a page: continue or abort; either way the page
// is cleared for what follows, row 1 as it was.
void pagePrompt(Context& cx, ListingState& at) {
  bool& abortRequested = cx.state.logbook->abortRequested;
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

bool listingGoesOn(const Context& cx, const ListingState& at, const std::array<LogEntry, logSlots>& entries,
                   const ListingExtras& extras) {
  if (at.listIndex >= entries.size() || cx.state.logbook->abortRequested) return false;
  return !entries[at.listIndex].callsign.empty() || damageAt(extras, at.listIndex);
}

}  // namespace

void showLogListing(Context& cx, const std::array<LogEntry, logSlots>& entries, const ListingKind& kind,
                    const ListingExtras& extras) {
  cx.state.display.radioScreenHidden = true;
  cx.colour(0, 0);
  cx.clearScreen();
  clearPromptRow(cx);
  cx.put(1, 1, 15, 4, kind.title);
  showNotShown(cx, extras.notShown);
  ListingState at;
  while (listingGoesOn(cx, at, entries, extras)) {
    showEntry(cx, at, entries[at.listIndex], damageAt(extras, at.listIndex));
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
  cx.state.logbook->abortRequested = false;
  returnToRadioScreen(cx);
}

}  // namespace veltrano
