// SPDX-License-Identifier: GPL-3.0-or-later
// A status reply that comes character by character: the program's waits do
// not wake for each character while the rest cannot be there yet.
#include <gtest/gtest.h>

#include "link/receive_handler.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

struct PaceCase {
  const char* name;
  std::vector<std::string> takes;  // what each run of the handler finds waiting
  bool portHeard;                  // the next wait listens to the port
  int timeoutMs;                   // and how long it lasts (-1: until a key)
};

TEST(ReplyPace, WaitsLeaveThePortAloneUntilTheRestOfAStatusReplyCanBeThere) {
  const std::string reply = vfoA().text();
  const PaceCase cases[] = {
      // After "I" and "F" one by one, 35 more characters before the last.
      {"one character at a time", {"I", "F"}, false, 35 * characterMicros / 1000},
      {"one character at a time, further on", {"I", "F", "0"}, false, 34 * characterMicros / 1000},
      {"in a bunch", {"IF0001"}, true, -1},
      {"the reply's last character still to come", {"I", "F", reply.substr(2)}, true, -1},
      {"another kind of reply", {"F", "L"}, true, -1},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    rig.startedOnPort1();
    for (const std::string& take : c.takes) {
      rig.serial.input = take;
      rig.cx.betweenSteps();
    }
    rig.key("x");
    rig.run([](Context& cx) { cx.waitKey(); });
    ASSERT_FALSE(rig.waiter.requests.empty());
    const WaitRequest& first = rig.waiter.requests.front();
    EXPECT_EQ(first.serialFd >= 0, c.portHeard);
    EXPECT_EQ(first.timeoutMs, c.timeoutMs);
    // Once that time is over, the wait listens again, without a time-out.
    EXPECT_EQ(rig.waiter.requests.back().serialFd, rig.serial.fd());
    EXPECT_EQ(rig.waiter.requests.back().timeoutMs, -1);
  }
}

}  // namespace
}  // namespace veltrano::testing
