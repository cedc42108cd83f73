#pragma once
// The computer's clock: the date and time of day, and a monotonic time for pauses.
#include <cstdint>

namespace veltrano {

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;
  virtual std::int64_t monotonicMs() = 0;
  virtual void sleepMs(int ms) = 0;
};

}  // namespace veltrano
