// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "platform/waiter.h"

namespace veltrano {

// Waits with poll; the span from readyNetworkFds views readyNetwork_ itself, so it holds only
// until the next wait clears and refills that vector.
class PosixWaiter : public Waiter {
 public:
  void wait(const WaitRequest& request) override;
  std::span<const int> readyNetworkFds() const override { return readyNetwork_; }
  int terminationSignal() const override;
  JobControl takeJobControl() override;
  void stopUntilContinued() override;

 private:
  std::vector<int> readyNetwork_;
};

}  // namespace veltrano
