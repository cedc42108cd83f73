// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-screen listing shared by the session view (Alt-V) and the logbook
// display (Alt-D): nine entries a page, each on two rows, a continue-or-abort
// question between pages, an end marker, then any key back to the radio
// screen.
#include <array>
#include <string>

#include "logbook/logbook_state.h"

namespace veltrano {

class Context;

struct ListingKind {
  const char* title;      // row 1 from column 1, 15 on 4
  const char* endMarker;  // row 1, ending in column 80, 15 on 4
  bool warnsAlmostFull;   // the logbook's caution once 195 records are shown
};

inline constexpr ListingKind sessionListing{" SESSION LOG ", " END OF SESSION ", false};
inline constexpr ListingKind logbookListing{" LOGBOOK 200 Entries Max.", " END OF LOG ", true};

// What the logbook's listing shows besides its records.
struct ListingExtras {
  // A damaged line's number and text by slot (empty for a good record).
  const std::array<std::string, logSlots>* damage = nullptr;
  std::size_t notShown = 0;  // records before the first one listed
};

// Lists the entries from slot 0 up to the first free slot; the radio screen
// is back when it returns. Each text stays in its column: what is longer is
// cut where the next column begins.
void showLogListing(Context& cx, const std::array<LogEntry, logSlots>& entries, const ListingKind& kind,
                    const ListingExtras& extras = {});

}  // namespace veltrano
