// SPDX-License-Identifier: GPL-3.0-or-later
// Memory channels: MW writes, MR reads back in the same layout, MC and FR2
// put the receiver on a channel.

#include <gtest/gtest.h>

#include <string>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks the memory channels through the commands alone: MW stores a record, MR reads it back, and
// MC with FR2 puts the radio on a channel. A channel has two halves, 0 and 1, and a frequency in
// half 1 makes it work split. Later tests cover what is kept or lost when a channel is rewritten,
// changed in use or scanned.
struct RoundTrip {
  const char* label;
  const char* write;
  const char* read;
  const char* reply;
};

// After the half and a blank, 050001419500020008 reads as channel 05, 00014195000 Hz, mode 2, not
// locked out, tone off, tone number 08.
constexpr RoundTrip kRoundTrips[] = {
    {"simplex, USB, tone off", "MW0 050001419500020008 ;", "mr0 05;", "MR0 050001419500020008 ;"},
    {"split data, FM, tone on", "MW1 120001419500040108 ;", "MR1 12;", "MR1 120001419500040108 ;"},
    {"locked out, channel 99", "MW0 990002807400031000 ;", "MR0 99;", "MR0 990002807400031000 ;"},
    {"the other half stays empty", "MW0 050001419500020008 ;", "MR1 05;", "MR1 050000000000000000 ;"},
    // An empty channel is answered, not refused: zeros in every field.
    {"a channel never written", "MW0 050001419500020008 ;", "MR0 42;", "MR0 420000000000000000 ;"},
    {"a channel erased by a zero write", "MW0 050001419500020008 ;MW0 050000000000020008 ;", "MR0 05;",
     "MR0 050000000000000000 ;"},
};

TEST(Memory, WriteThenReadGivesTheSameFields) {
  for (const RoundTrip& row : kRoundTrips) {
    SCOPED_TRACE(row.label);
    Transceiver radio;
    EXPECT_EQ(radio.receive(row.write, Millis(0)), "");
    EXPECT_EQ(radio.receive(row.read, Millis(0)), row.reply);
  }
}

TEST(Memory, TheZeroPreWriteClearsLeftoverSplitData) {
  Transceiver radio;
  radio.receive("MW0 050001419500020008 ;MW1 050001420000020008 ;", Millis(0));
  // What the program sends to store a simplex channel.
  radio.receive("MW0 050000000000020008 ;MW0 050001419500020008 ;", Millis(0));
  // The second batch wrote to half 0 only, yet half 1 must read as empty; otherwise the simplex
  // channel would still transmit on 14.200 MHz.
  EXPECT_EQ(radio.receive("MR0 05;MR1 05;", Millis(0)), "MR0 050001419500020008 ;MR1 050000000000000000 ;");
}

TEST(Memory, AChannelWithSplitDataWorksSplit) {
  Transceiver radio;
  radio.receive("MW0 050001419500020008 ;MW1 050001420000010008 ;mc 05;fr2;;", Millis(0));
  // Index 32 is position 33 of the reply, the split flag; nothing but the record in half 1 has set
  // it.
  EXPECT_EQ(radio.receive("IF;", Millis(0)).substr(32, 1), "1");
  radio.receive("TX;", Millis(0));
  EXPECT_EQ(radio.receive("IF;", Millis(0)).substr(2, 11), "00014200000");
  // The mode follows the transmit half as well: mode 1 from half 1, not the 2 of half 0.
  EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD1;");
}

TEST(Memory, ModeChangesInMemoryModeDoNotRewriteTheChannel) {
  Transceiver radio;
  radio.receive("MW0 050001419500020008 ;mc 05;fr2;;md3;", Millis(0));
  EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD3;");
  // The mode in use is now 3, but the stored record still has 2.
  EXPECT_EQ(radio.receive("MR0 05;", Millis(0)), "MR0 050001419500020008 ;");
  radio.receive("fr0;fr2;", Millis(0));
  EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD3;") << "kept while the channel stays";
  // The channel is the one already selected; choosing it again still drops the changed mode.
  radio.receive("mc 05;", Millis(0));
  EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD2;") << "choosing the channel recalls it";
}

TEST(Memory, AMemoryScanSkipsEmptyAndLockedOutChannels) {
  TransceiverSettings settings;
  settings.meterPeriod = Millis(1'000'000);
  Transceiver radio(settings);
  // Channel 04 has its lock-out digit set and 05 and 06 are never written, so 03 and 07 are the
  // only stops.
  radio.receive("MW0 030000700000010000 ;MW0 040001000000011000 ;MW0 070001400000020000 ;", Millis(0));
  radio.receive("mc 03;fr2;;SC1;", Millis(0));
  radio.advance(Millis(500));
  EXPECT_EQ(radio.receive("MC;", Millis(500)), "MC 07;");
  radio.advance(Millis(1000));
  // From 07 the scan has to wrap past channel 99 to get back to 03.
  EXPECT_EQ(radio.receive("MC;", Millis(1000)), "MC 03;");
}

}  // namespace
}  // namespace veltrano::sim
