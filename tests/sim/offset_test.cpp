// SPDX-License-Identifier: GPL-3.0-or-later
// RU and RD move the one RIT/XIT offset in 20 Hz steps, RC clears it.

#include <gtest/gtest.h>

#include <string>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks the RIT/XIT offset by sending steps and reading it back from the IF reply, where
// substr(18, 5) is the sign and four digits. Each row of the table starts from a fresh radio,
// whose offset is zero.
std::string offsetField(Transceiver& radio) { return radio.receive("IF;", Millis(0)).substr(18, 5); }

std::string repeat(const char* command, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += command;
  }
  return text;
}

struct Steps {
  const char* label;
  std::string commands;
  const char* field;
};

TEST(Offset, StepsAndClears) {
  // 600 steps would come to 12000 Hz. As 9990 is no multiple of 20, the last step that counts is
  // cut short, from 9980 to 9990.
  const Steps rows[] = {
      {"nothing yet", "", "+0000"},
      {"one up", "RU;", "+0020"},
      {"one down", "rd;", "-0020"},
      {"up then down", "RU;RU;RD;", "+0020"},
      {"25 up is what Hamlib sends for 500 Hz", repeat("RU;", 25), "+0500"},
      {"stops at the top", repeat("RU;", 600), "+9990"},
      {"stops at the bottom", repeat("RD;", 600), "-9990"},
      {"clear", "RU;RU;RC;", "+0000"},
  };
  for (const Steps& row : rows) {
    SCOPED_TRACE(row.label);
    Transceiver radio;
    radio.receive(row.commands, Millis(0));
    EXPECT_EQ(offsetField(radio), row.field);
  }
}

TEST(Offset, IsSharedByRitAndXitAndMovesWhileBothAreOff) {
  Transceiver radio;
  radio.receive("RU;RU;", Millis(0));
  radio.receive("XT1;", Millis(0));
  // The seven characters are the offset +0040, RIT off and XIT on: the steps sent before XT1 were
  // kept.
  EXPECT_EQ(radio.receive("IF;", Millis(0)).substr(18, 7), "+004001");
}

}  // namespace
}  // namespace veltrano::sim
