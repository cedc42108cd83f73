// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/waiter.h"

namespace veltrano {

class PosixWaiter : public Waiter {
 public:
  void wait(const WaitRequest& request) override;
  int terminationSignal() const override;
  JobControl takeJobControl() override;
  void stopUntilContinued() override;
};

}  // namespace veltrano
