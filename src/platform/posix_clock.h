// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/clock.h"

namespace veltrano {

namespace posix {
// Declares clock functions that need no object, and a class that offers two of them through the
// Clock interface.
std::int64_t monotonicMs();
void sleepMs(int ms);
LocalDateTime localNow();
}  // namespace posix

class PosixClock : public Clock {
 public:
  std::int64_t monotonicMs() override { return posix::monotonicMs(); }
  LocalDateTime localNow() override { return posix::localNow(); }
};

}  // namespace veltrano
