#pragma once
// The computer's clock: a monotonic time for pauses and time-outs.
#include <cstdint>

namespace veltrano {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t monotonicMs() = 0;
  virtual void sleepMs(int ms) = 0;
};

}  // namespace veltrano
