// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/line_pacer.h"

#include <algorithm>

#include "core/context.h"

namespace veltrano {

namespace {

// About one channel (its clearing write and its own) waits in the port while
// the next is written: the line never runs dry, and little is left to count.
constexpr std::size_t lowWater = 48;
// How often the count is looked at while the line carries the rest.
constexpr int lookEveryMs = 50;

}  // namespace

LinePacer::LinePacer(Context& cx) : cx_(cx) {}

std::size_t LinePacer::stillInPort() {
  const std::int64_t nowUs = cx_.io.clock.monotonicMs() * 1000;
  const std::int64_t lineLeftUs = std::max<std::int64_t>(0, lineBusyUntilUs_ - nowUs);
  const auto onLine = static_cast<std::size_t>((lineLeftUs + characterMicros - 1) / characterMicros);
  const std::size_t inPort = cx_.guarded([&] { return cx_.io.serial.outputPending(); }, std::size_t{0});
  return std::min(written_, std::max(onLine, inPort));
}

void LinePacer::waitForLine(std::size_t downTo) {
  std::size_t left = stillInPort();
  const std::int64_t giveUp =
      cx_.io.clock.monotonicMs() + static_cast<std::int64_t>(left) * characterMicros / 1000 + 1000;
  while (left > downTo) {
    const std::int64_t now = cx_.io.clock.monotonicMs();
    if (now >= giveUp) return;
    const auto lineMs = static_cast<std::int64_t>((left - downTo) * characterMicros + 999) / 1000;
    // Network clients are answered meanwhile, as behind any screen.
    cx_.waitForActivity(static_cast<int>(std::min({lineMs, giveUp - now, std::int64_t{lookEveryMs}})),
                        Context::WaitFor::clients);
    cx_.betweenSteps();
    left = stillInPort();
    if (onProgress) onProgress();
  }
}

void LinePacer::send(const std::vector<std::string>& commands) {
  waitForLine(lowWater);
  for (const std::string& command : commands) {
    cx_.writeToRadio(command);
    const std::int64_t nowUs = cx_.io.clock.monotonicMs() * 1000;
    lineBusyUntilUs_ = std::max(lineBusyUntilUs_, nowUs) + static_cast<std::int64_t>(command.size()) * characterMicros;
    written_ += command.size();
  }
  ends_.push_back(written_);
  if (onProgress) onProgress();
}

void LinePacer::finish() { waitForLine(0); }

int LinePacer::itemsOnLine() {
  const std::size_t left = written_ - stillInPort();
  return static_cast<int>(std::upper_bound(ends_.begin(), ends_.end(), left) - ends_.begin());
}

}  // namespace veltrano
