// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_clock.h"

#include <time.h>

namespace veltrano::posix {

// Reads the system's monotonic and wall clocks and pauses the calling thread. Monotonic
// milliseconds suit measuring intervals, since setting the date does not move them.
std::int64_t monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void sleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep writes the time left back into ts, so the loop sleeps only the rest.
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

LocalDateTime localNow() {
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace veltrano::posix
