// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's clock: a monotonic time for pauses and time-outs, and the
// local date and time of day for the logbook and the date display. Waiting
// itself belongs to the waiter.
#include <cstdint>

namespace veltrano {

struct LocalDateTime {
  int year = 0, month = 0, day = 0;      // 1-12, 1-31
  int hour = 0, minute = 0, second = 0;  // 24-hour clock
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t monotonicMs() = 0;
  virtual LocalDateTime localNow() = 0;
};

}  // namespace veltrano
