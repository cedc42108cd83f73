// SPDX-License-Identifier: GPL-3.0-or-later
// The fault options: error and busy answers, lost characters, silence.

#include <gtest/gtest.h>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks the injected faults by giving a Transceiver its FaultOptions and comparing the replies to
// a counted run of commands. The counts belong to one radio, so each case builds its own. Time is
// only the value passed to receive, and the long meter period keeps meter steps out of the times
// used with this helper.
Transceiver radioWith(FaultOptions faults) {
  TransceiverSettings settings;
  settings.faults = faults;
  settings.meterPeriod = Millis(1'000'000);
  return Transceiver(settings);
}

TEST(Faults, EveryNthCommandIsAnsweredWithAnErrorAndNotCarriedOut) {
  struct Row {
    const char* label;
    FaultOptions faults;
    const char* answer;
  };
  const Row rows[] = {
      {"communication error", {.errorEvery = 2}, "E;"},
      {"not processed", {.busyEvery = 2}, "O;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    Transceiver radio = radioWith(row.faults);
    EXPECT_EQ(radio.receive("ID;", Millis(0)), "ID009;");
    EXPECT_EQ(radio.receive("MD3;", Millis(0)), row.answer);
    // The third command is answered normally, and MD2 shows that the MD3 refused before it left
    // the mode alone.
    EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD2;");
    // The fourth command fails again, so the fault recurs and is not spent after one use.
    EXPECT_EQ(radio.receive("MD3;", Millis(0)), row.answer);
  }
}

TEST(Faults, DropsEveryNthCharacterSent) {
  Transceiver radio = radioWith({.dropEvery = 4});
  // Of the six characters the fourth, the second 0, is lost: the reply is still terminated but one
  // digit short.
  EXPECT_EQ(radio.receive("ID;", Millis(0)), "ID09;");
  // The count runs on across replies: the 8th and 12th characters go.
  EXPECT_EQ(radio.receive("ID;", Millis(0)), "I009");
}

TEST(Faults, GoesSilentForAWhile) {
  Transceiver radio = radioWith({.silentEvery = 2, .silentFor = Millis(1000)});
  EXPECT_EQ(radio.receive("ID;", Millis(0)), "ID009;");
  EXPECT_EQ(radio.receive("MD3;", Millis(10)), "");
  EXPECT_EQ(radio.receive("ID;MD1;", Millis(500)), "");
  // Silence began at 10 ms and lasts 1000 ms, so 1010 is the first moment with an answer. MD2
  // shows that neither MD3 nor the MD1 sent at 500 was carried out.
  EXPECT_EQ(radio.receive("MD;", Millis(1010)), "MD2;");
}

TEST(Faults, RepeatsEveryAnswer) {
  Transceiver radio = radioWith({.repeatReplies = 3});
  EXPECT_EQ(radio.receive("RM;", Millis(0)), "RM00000;RM00000;RM00000;");
  EXPECT_EQ(radio.receive("MD3;", Millis(0)), "");  // nothing to answer: no status report without AI
}

TEST(Faults, NoneByDefault) {
  Transceiver radio;
  std::string out;
  for (int i = 0; i < 100; ++i) {
    out += radio.receive("ID;", Millis(i));
  }
  // 100 replies of six characters each; a lost or repeated character would change the sum.
  EXPECT_EQ(out.size(), 600u);
  EXPECT_EQ(out.find_first_not_of("ID009;"), std::string::npos);
}

}  // namespace
}  // namespace veltrano::sim
