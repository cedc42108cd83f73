#pragma once
// The full-screen listing shared by the session view (Alt-V) and the logbook
// display (Alt-D): nine entries a page, each on two rows, a continue-or-abort
// question between pages, an end marker, then any key back to the radio
// screen.
#include <array>

#include "core/log_entry.h"

namespace veltrano {

class Context;

struct ListingKind {
  const char* title;      // row 1 from column 1, 15 on 4
  const char* endMarker;  // row 1, ending in column 80, 15 on 4
  bool warnsAlmostFull;   // the logbook's caution once 195 records are shown
};

inline constexpr ListingKind sessionListing{" SESSION LOG ", " END OF SESSION ", false};
inline constexpr ListingKind logbookListing{" LOGBOOK 200 Entries Max.", " END OF LOG ", true};

// Lists the entries from slot 0 up to the first empty call sign; the radio
// screen is back when it returns.
void showLogListing(Context& cx, const std::array<LogEntry, logSlots>& entries, const ListingKind& kind);

}  // namespace veltrano
