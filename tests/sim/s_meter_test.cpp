// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "sim/s_meter_walk.h"
#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks the simulated S-meter, first as a bare SMeterWalk and then as the radio reads it. walk
// returns the starting value followed by one value per step, so an index is the number of steps
// taken.
std::vector<int> walk(std::uint32_t seed, int steps) {
  SMeterWalk meter(seed);
  std::vector<int> values{meter.value()};
  for (int i = 0; i < steps; ++i) {
    values.push_back(meter.step());
  }
  return values;
}

TEST(SMeter, TheSameSeedGivesTheSameWalk) {
  EXPECT_EQ(walk(42, 500), walk(42, 500));
  EXPECT_NE(walk(42, 500), walk(43, 500));
}

TEST(SMeter, MovesSlowlyWithinTheScale) {
  const std::vector<int> values = walk(7, 5000);
  for (std::size_t i = 1; i < values.size(); ++i) {
    ASSERT_GE(values[i], 0);
    ASSERT_LE(values[i], 30);
    ASSERT_LE(std::abs(values[i] - values[i - 1]), 1);
  }
  // A meter that never moved would pass the checks above.
  EXPECT_NE(*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
}

TEST(SMeter, TheRadioReadsTheWalkAtItsPace) {
  TransceiverSettings settings;
  settings.seed = 42;
  settings.meterPeriod = Millis(250);
  Transceiver radio(settings);
  const std::vector<int> expected = walk(42, 4);
  radio.advance(Millis(999));
  // 999 ms hold three whole periods of 250 ms; the fourth step is due at exactly 1000.
  EXPECT_EQ(radio.state().sMeter, expected[3]);
  radio.advance(Millis(1000));
  // The reply has four digits, so a reading below 10 gets one more zero: 7 gives SM0007.
  EXPECT_EQ(radio.receive("SM;", Millis(1000)),
            "SM00" + std::string(expected[4] < 10 ? "0" : "") + std::to_string(expected[4]) + ";");
}

}  // namespace
}  // namespace veltrano::sim
