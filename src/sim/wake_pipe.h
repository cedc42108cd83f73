// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/unique_fd.h"

namespace veltrano::sim {

// A pipe that a poll loop watches so another thread can wake it to stop.
class WakePipe {
 public:
  WakePipe();  // throws std::system_error
  int readEnd() const { return read_.get(); }
  // Safe from any thread; never blocks.
  void notify() const noexcept;
  bool notified() const;
  // Takes back every notification so the pipe can be used again.
  void drain() const noexcept;

 private:
  UniqueFd read_;
  UniqueFd write_;
};

}  // namespace veltrano::sim
