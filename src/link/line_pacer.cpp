// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/line_pacer.h"

#include <algorithm>

#include "platform/serial_port.h"

namespace veltrano {

namespace {

// How often the count is looked at while the line carries the rest.
constexpr int lookEveryMs = 50;

}  // namespace

// Takes the larger of two estimates of what is unsent, the port's own count and the line time
// still owed, capped at what was written. A part of a character counts as a whole one.
std::size_t LinePacer::lookAtPort() {
  const std::int64_t nowUs = line_.nowMs() * 1000;
  const std::int64_t lineLeftUs = std::max<std::int64_t>(0, lineBusyUntilUs_ - nowUs);
  const auto onLine = static_cast<std::size_t>((lineLeftUs + characterMicros - 1) / characterMicros);
  const std::size_t inPort = std::min(written_, std::max(onLine, line_.inPort()));
  // Never moves back, even if the port's count rises again.
  left_ = std::max(left_, written_ - inPort);
  return inPort;
}

void LinePacer::waitForLine(std::size_t downTo) {
  std::size_t left = lookAtPort();
  // The time the remaining characters need plus one second, so a count that stops falling cannot
  // hold the caller for good.
  const std::int64_t giveUp = line_.nowMs() + static_cast<std::int64_t>(left) * characterMicros / 1000 + 1000;
  while (left > downTo && !line_.stopped()) {
    const std::int64_t now = line_.nowMs();
    if (now >= giveUp) return;
    const auto lineMs = static_cast<std::int64_t>((left - downTo) * characterMicros + 999) / 1000;
    line_.wait(static_cast<int>(std::min({lineMs, giveUp - now, std::int64_t{lookEveryMs}})));
    left = lookAtPort();
    if (onProgress) onProgress();
  }
}

void LinePacer::send(const std::vector<std::string>& commands) {
  waitForLine(queuedAhead);
  for (const std::string& command : commands) {
    line_.write(command);
    const std::int64_t nowUs = line_.nowMs() * 1000;
    // Adds to the time still owed, or starts from now if the line has gone idle.
    lineBusyUntilUs_ = std::max(lineBusyUntilUs_, nowUs) + static_cast<std::int64_t>(command.size()) * characterMicros;
    written_ += command.size();
  }
  // Running totals, thus in ascending order, as the binary search in itemsOnLine needs.
  ends_.push_back(written_);
  mostInPort_ = std::max(mostInPort_, lookAtPort());
  if (onProgress) onProgress();
}

void LinePacer::finish() { waitForLine(0); }

int LinePacer::itemsOnLine() const {
  // Counts the items whose last character has left: with ends 10, 25, 40 and left_ at 25, the
  // result is 2.
  return static_cast<int>(std::upper_bound(ends_.begin(), ends_.end(), left_) - ends_.begin());
}

}  // namespace veltrano
