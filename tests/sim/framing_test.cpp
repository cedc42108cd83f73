// SPDX-License-Identifier: GPL-3.0-or-later
// How characters become commands: letter case, stray blanks and empty
// commands, and the exact texts the program sends.

#include <gtest/gtest.h>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks how receive splits a stream of characters into commands ended by semicolons. Each row
// feeds one text to a fresh radio and compares all it sends back, so replies must come in the
// order of the commands and silent commands must add nothing. The last test spreads one command
// over three calls, which needs the radio to keep unfinished text between them.
struct Framing {
  const char* label;
  const char* input;
  const char* output;
};

constexpr Framing kFraming[] = {
    {"the poll with a blank after SL", "FL;PT;SL; SH;IF;",
     "FL007007;PT04;SL00;SH00;IF00014195000     +000000 0002000008 ;"},
    {"lower case", "id;", "ID009;"},
    {"mixed case", "iD;", "ID009;"},
    {"empty commands", ";;id;;", "ID009;"},
    {"blanks, CR and LF between commands", "  id;\r\n ID; ", "ID009;ID009;"},
    {"channel select with two semicolons", "mc 05;fr2;;mc;", "MC 05;"},
    {"memory read with a blank", "mr0 12;", "MR0 120000000000000000 ;"},
    {"memory write with blanks", "MW0 050001419500020008 ;mr0 05;", "MR0 050001419500020008 ;"},
    {"a set then its read-back", "sh07;sl07;sl;sh;;", "SL07;SH07;"},
};

TEST(Framing, CharactersBecomeCommands) {
  for (const Framing& row : kFraming) {
    SCOPED_TRACE(row.label);
    Transceiver radio;
    EXPECT_EQ(radio.receive(row.input, Millis(0)), row.output);
  }
}

TEST(Framing, ACommandMayArriveInPieces) {
  Transceiver radio;
  // An empty answer shows that nothing is decided before the semicolon; an early refusal would
  // appear here as "?;".
  EXPECT_EQ(radio.receive("I", Millis(0)), "");
  EXPECT_EQ(radio.receive("D", Millis(0)), "");
  EXPECT_EQ(radio.receive(";", Millis(0)), "ID009;");
}

}  // namespace
}  // namespace veltrano::sim
