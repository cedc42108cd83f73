// SPDX-License-Identifier: GPL-3.0-or-later
// The wait for the radio's clear-to-send where nothing else watches the
// line: the start-up's first writes and the command-line tools.
#include "platform/clear_to_send.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_platform.h"

namespace veltrano {
namespace {

using testing::TestRig;

TEST(ClearToSend, AWriteWaitsASecondAtMostForItSleepingBetweenLooks) {
  struct Case {
    const char* name;
    int risesAfterMs;  // -1: never
    bool timesOut;
  };
  const Case cases[] = {{"up already", 0, false}, {"busy for a moment", 300, false}, {"switched off", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    rig.serial.open("/dev/ttyUSB0");
    rig.serial.setCts(c.risesAfterMs == 0);
    rig.clock.whileAsleep = [&] {
      if (c.risesAfterMs > 0 && rig.clock.ms >= c.risesAfterMs) rig.serial.setCts(true);
    };
    std::string said;
    try {
      awaitClearToSend(rig.serial, rig.waiter, rig.clock, "/dev/ttyUSB0");
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::deviceTimeout);
      said = e.what();
    }
    EXPECT_EQ(said, c.timesOut ? "/dev/ttyUSB0: no clear-to-send from the radio within a second" : "");
    const int waited = c.timesOut ? clearToSendWaitMs : std::max(c.risesAfterMs, 0);
    EXPECT_EQ(rig.clock.ms, waited);
    // Each look a sleep of 10 ms, none shorter.
    EXPECT_EQ(rig.clock.sleeps.size(), static_cast<std::size_t>(waited / 10));
  }
}

}  // namespace
}  // namespace veltrano
