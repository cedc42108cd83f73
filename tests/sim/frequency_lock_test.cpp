// SPDX-License-Identifier: GPL-3.0-or-later
// With F.LOCK on the radio takes tuning commands but its frequency stays.

#include <gtest/gtest.h>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks that LK1 holds the frequencies against each tuning command in the table while mode and
// receiver choice can still change.
struct Tuning {
  const char* label;
  const char* command;
};

constexpr Tuning kTuning[] = {
    {"FA", "FA00007000000;"},
    {"FB", "FB00021000000;"},
    {"UP", "UP;"},
    {"DN", "DN;"},
};

TEST(FrequencyLock, RefusesTuning) {
  for (const Tuning& row : kTuning) {
    SCOPED_TRACE(row.label);
    Transceiver radio;
    radio.receive("LK1;", Millis(0));
    // This is a copy, so it keeps the state from before the tuning command.
    const RadioState locked = radio.state();
    EXPECT_EQ(radio.receive(row.command, Millis(0)), "");
    EXPECT_TRUE(radio.state() == locked);

    radio.receive("LK0;", Millis(0));
    radio.receive(row.command, Millis(0));
    // After unlocking, the same command must move at least one VFO; otherwise the locked check
    // would prove nothing. FA moves only A, FB only B.
    EXPECT_FALSE(radio.state().vfoA == locked.vfoA && radio.state().vfoB == locked.vfoB);
  }
}

TEST(FrequencyLock, LeavesOtherSettingsFree) {
  Transceiver radio;
  radio.receive("LK1;FR1;MD3;", Millis(0));
  EXPECT_EQ(radio.receive("MD;FR;", Millis(0)), "MD3;FR1;");
}

}  // namespace
}  // namespace veltrano::sim
