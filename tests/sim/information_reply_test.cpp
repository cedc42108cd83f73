// SPDX-License-Identifier: GPL-3.0-or-later
// The IF reply, position by position (1-based, as the program decodes it).

#include <gtest/gtest.h>

#include <string>

#include "sim/status_replies.h"
#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks the IF reply by bringing a fresh radio into a known state with commands and cutting
// fields out by position. Positions are 1-based and both ends count, so 3 to 13 becomes substr(2,
// 11), the eleven digits of the frequency.
std::string at(const std::string& reply, std::size_t first, std::size_t last) {
  return reply.substr(first - 1, last - first + 1);
}

TEST(InformationReply, HasThirtySevenCharactersWithBlanksWhereTheRadioLeavesThem) {
  Transceiver radio;
  const std::string reply = radio.receive("IF;", Millis(0));
  // 37 characters and the semicolon. The ASSERT matters because substr throws when a field starts
  // beyond the end of a short reply.
  ASSERT_EQ(reply.size(), 38u);
  EXPECT_EQ(reply.back(), ';');
  EXPECT_EQ(at(reply, 1, 2), "IF");
  EXPECT_EQ(at(reply, 14, 18), "     ");
  EXPECT_EQ(at(reply, 26, 26), " ");
  EXPECT_EQ(at(reply, 37, 37), " ");
}

TEST(InformationReply, CarriesEveryField) {
  Transceiver radio;
  // VFO B in FM, receiving on B and transmitting on A, RIT on, 340 Hz down
  // (17 steps of 20 Hz), channel 42, tone 12.
  radio.receive("FB00007050000;FR1;FT0;MD4;RT1;RC;", Millis(0));
  for (int i = 0; i < 17; ++i) {
    radio.receive("RD;", Millis(0));
  }
  radio.receive("mc 42;tn12;", Millis(0));
  // The commands above set only the tone number, so the flag is set in the state itself.
  radio.state().toneOn = true;
  const std::string reply = radio.receive("IF;", Millis(0)).substr(0, 37);

  EXPECT_EQ(at(reply, 3, 13), "00007049660") << "VFO B shifted by the RIT offset";
  EXPECT_EQ(at(reply, 19, 23), "-0340");
  // Position 24 is RIT and 25 is XIT; with only RIT on, swapped flags would fail.
  EXPECT_EQ(at(reply, 24, 24), "1");
  EXPECT_EQ(at(reply, 25, 25), "0");
  EXPECT_EQ(at(reply, 27, 28), "42");
  EXPECT_EQ(at(reply, 29, 29), "0");
  EXPECT_EQ(at(reply, 30, 30), "4");
  // The 1 is the receiver on VFO B, and position 33 below is split, on because the transmitter is
  // on A.
  EXPECT_EQ(at(reply, 31, 31), "1");
  EXPECT_EQ(at(reply, 32, 32), "0");
  EXPECT_EQ(at(reply, 33, 33), "1");
  EXPECT_EQ(at(reply, 34, 34), "1");
  EXPECT_EQ(at(reply, 35, 36), "12");
}

TEST(InformationReply, TransmitShowsTheXitShiftInsteadOfTheRit) {
  Transceiver radio;
  radio.receive("RT1;XT1;RU;RU;", Millis(0));
  // Two steps of 20 Hz are added once, 14195000 + 40, although RIT and XIT are both on.
  EXPECT_EQ(at(radio.receive("IF;", Millis(0)), 3, 13), "00014195040");
  // With XIT off the transmit frequency loses the 40 Hz, even though RIT is still on.
  radio.receive("XT0;TX;", Millis(0));
  const std::string reply = radio.receive("IF;", Millis(0));
  EXPECT_EQ(at(reply, 3, 13), "00014195000");
  EXPECT_EQ(at(reply, 29, 29), "1");
}

TEST(InformationReply, MemoryModeShowsTheChannel) {
  Transceiver radio;
  // The record reads as channel 07, 00007025000 Hz, mode 3, not locked out, tone on, tone number
  // 12.
  radio.receive("MW0 070000702500030112 ;mc 07;fr2;", Millis(0));
  const std::string reply = radio.receive("IF;", Millis(0));
  EXPECT_EQ(at(reply, 3, 13), "00007025000");
  EXPECT_EQ(at(reply, 27, 28), "07");
  // Mode 3, then 2 for a receiver on memory.
  EXPECT_EQ(at(reply, 30, 31), "32");
  EXPECT_EQ(at(reply, 34, 36), "112");
}

TEST(InformationReply, AnEmptyChannelReportsAZeroFrequency) {
  Transceiver radio;
  radio.receive("mc 05;fr2;;", Millis(0));
  EXPECT_EQ(at(radio.receive("IF;", Millis(0)), 1, 10), "IF00000000");
}

}  // namespace
}  // namespace veltrano::sim
