// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/refused_port_watch.h"

#include <algorithm>

#include "platform/platform_error.h"

namespace veltrano {

// Forwards an opening to the wrapped port and collects messages about it: failures are noted and
// rethrown, a shared opening adds a warning, and both lists are searched first so that retries add
// no duplicates.
void RefusedPortWatch::note(std::string line) {
  if (std::find(notes_.begin(), notes_.end(), line) == notes_.end()) notes_.push_back(std::move(line));
}

void RefusedPortWatch::open(const std::string& device) {
  try {
    port_.open(device);
  } catch (const PlatformError& e) {
    if (e.kind() == ErrorKind::permissionDenied &&
        std::find(refused_.begin(), refused_.end(), device) == refused_.end()) {
      refused_.push_back(device);
    }
    if (e.kind() == ErrorKind::deviceInUse) note(std::string("veltrano: ") + e.what() + "\n");
    throw;
  }
  // Binding to a member of the returned temporary keeps it alive through the if.
  if (const std::string& other = port_.opening().sharedWith; !other.empty()) {
    note("veltrano: warning: " + device + " was open in " + other +
         " too, which may take the radio's replies or send it commands\n");
  }
}

}  // namespace veltrano
