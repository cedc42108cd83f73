#pragma once
#include "platform/clock.h"

namespace veltrano {

class PosixClock : public Clock {
 public:
  DateTime now() override;
  std::int64_t monotonicMs() override;
  void sleepMs(int ms) override;
};

}  // namespace veltrano
