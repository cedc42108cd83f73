#pragma once
#include "platform/clock.h"

namespace veltrano {

namespace posix {
std::int64_t monotonicMs();
void sleepMs(int ms);
}  // namespace posix

class PosixClock : public Clock {
 public:
  std::int64_t monotonicMs() override { return posix::monotonicMs(); }
  void sleepMs(int ms) override { posix::sleepMs(ms); }
};

}  // namespace veltrano
