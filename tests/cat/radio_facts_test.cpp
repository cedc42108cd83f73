// SPDX-License-Identifier: GPL-3.0-or-later
// The program's facts about the radio beside the simulated radio's own: the
// two are written apart on purpose, so that a test between them can fail.
#include "cat/radio_facts.h"

#include <gtest/gtest.h>

#include "cat/digit_field.h"
#include "sim/radio_state.h"
#include "sim/status_replies.h"

namespace veltrano {
namespace {

TEST(RadioFacts, TheTuningRangeIsTheSimulatedRadios) {
  EXPECT_EQ(radioLowestHz, sim::lowestHz);
  EXPECT_EQ(radioHighestHz, sim::highestHz);
  EXPECT_EQ(radioOffsetLimitHz, sim::maxOffsetHz);
}

TEST(RadioFacts, EveryModeDigitIsOneTheSimulatedRadioHas) {
  for (const RadioMode& m : radioModes) {
    SCOPED_TRACE(m.name);
    const int digit = m.digit - '0';
    EXPECT_GE(digit, static_cast<int>(sim::Mode::lsb));
    EXPECT_LE(digit, static_cast<int>(sim::Mode::fskReverse));
  }
  EXPECT_EQ(radioModes.size(), static_cast<std::size_t>(sim::Mode::fskReverse));
}

TEST(RadioFacts, TheCountsAndScalesAreTheSimulatedRadios) {
  EXPECT_EQ(radioToneCount, sim::toneCount);
  EXPECT_EQ(radioMemoryChannels, sim::memoryChannels);
  EXPECT_EQ(highestSMeterReading, sim::maxSMeter);
  EXPECT_EQ(highestCwPitchCode, sim::maxPitchCode);
  EXPECT_EQ(radioOffsetStepHz, sim::offsetStepHz);
}

TEST(RadioFacts, TheFiltersAreTheSimulatedRadios) {
  ASSERT_EQ(radioFilters.size(), sim::filterCodes.size());
  for (std::size_t i = 0; i < radioFilters.size(); ++i) {
    SCOPED_TRACE(radioFilters[i].code);
    EXPECT_EQ(digitsValue(radioFilters[i].code, 3), sim::filterCodes[i]);
  }
}

TEST(RadioFacts, TheSimulatedRadiosStatusReplyHasTheLengthTheCheckTakes) {
  sim::RadioState radio;
  const std::string reply = sim::informationReply(radio);
  // The kept reply is the reply without its ";".
  EXPECT_EQ(reply.size(), statusReplyLength) << reply;
}

// Hamlib's conversion of the four calibration points, reading by reading,
// as rigctld answers STRENGTH for this radio.
TEST(RadioFacts, TheSMeterReadsAsHamlibConvertsIt) {
  const int hamlib[31] = {-54, -50, -46, -43, -39, -36, -32, -28, -25, -21, -18, -14, -10, -7, -3, 0,
                          4,   8,   12,  17,  21,  25,  30,  34,  39,  43,  48,  52,  57,  61, 66};
  for (int reading = 0; reading <= highestSMeterReading; ++reading) {
    SCOPED_TRACE(reading);
    EXPECT_EQ(sMeterDb(reading), hamlib[reading]);
  }
  EXPECT_EQ(sMeterDb(99), 66);
}

TEST(RadioFacts, FilterCodesAreEachListedOnce) {
  for (std::size_t i = 0; i < radioFilters.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(radioFilters[i].code, radioFilters[j].code);
  EXPECT_EQ(filterWidthHz("010"), 250);
  EXPECT_EQ(filterWidthHz("000"), std::nullopt);
}

}  // namespace
}  // namespace veltrano
