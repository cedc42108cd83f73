// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clear_to_send.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/platform_error.h"
#include "platform/serial_port.h"
#include "platform/waiter.h"

namespace veltrano {

namespace {

// Polls the port's clear-to-send line, sleeping through the waiter between looks, until it is up
// or the deadline fixed at the start has passed.
constexpr int lookEveryMs = 10;

}  // namespace

void awaitClearToSend(SerialPort& port, Waiter& waiter, Clock& clock, const std::string& device) {
  const std::int64_t deadline = clock.monotonicMs() + clearToSendWaitMs;
  while (!port.clearToSend()) {
    const std::int64_t left = deadline - clock.monotonicMs();
    if (left <= 0 || waiter.terminationSignal() != 0) {
      throw PlatformError(ErrorKind::deviceTimeout,
                          (device.empty() ? "" : device + ": ") + "no clear-to-send from the radio within a second");
    }
    // The last sleep is cut to the time left, 4 ms instead of 10 for example, so that it is not
    // asked to outlast the deadline.
    waiter.wait(WaitRequest{-1, -1, static_cast<int>(std::min<std::int64_t>(left, lookEveryMs))});
  }
}

}  // namespace veltrano
