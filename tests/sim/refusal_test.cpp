// SPDX-License-Identifier: GPL-3.0-or-later
// Commands the radio does not know, or with bad parameters, are answered
// "?;" and change nothing.

#include <gtest/gtest.h>

#include <string_view>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

using namespace std::literals;

// Checks that a command the radio cannot take gets one "?;" and leaves the state as it was. Each
// row runs on a fresh radio, and the state is compared as a whole, so a partly applied command
// fails too. The last test shows that the next command is handled normally.
struct Refused {
  const char* label;
  // A string_view with its own length, because one row starts with a null character, at which a C
  // string would end.
  std::string_view command;
};

// Some rows differ from a valid command in one field: the MW record with tone on has tone number
// 00, and the next one has mode 0 with a valid frequency.
constexpr Refused kRefused[] = {
    {"unknown letters", "ZZ;"},
    {"unassigned key queued with IF", "GIF;"},
    {"extended key text", "\0GIF;"sv},
    {"A=B key text", "=IF;"},
    {"one letter", "F;"},
    {"FA too short", "FA1420000;"},
    {"FA not digits", "FA0001420000X;"},
    {"FA below coverage", "FA00000010000;"},
    {"FA above coverage", "FA00031000000;"},
    {"MD zero", "MD0;"},
    {"MD tune is only reported", "MD8;"},
    {"FR three", "FR3;"},
    {"FT letter", "FTx;"},
    {"RT two", "RT2;"},
    {"AI three", "AI3;"},
    {"TN zero", "TN00;"},
    {"TN thirty-nine", "TN39;"},
    {"PT thirteen", "PT13;"},
    {"SL thirty-one", "SL31;"},
    {"FL unknown code", "FL004009;"},
    {"RM four", "RM4;"},
    {"MC without blank", "MC05;"},
    {"MR split two", "MR2 05;"},
    {"MW empty record", "MW  ;"},
    {"MW tone on without number", "MW0 050001419500020100 ;"},
    {"MW mode zero", "MW0 050001419500000008 ;"},
    {"TX with parameter", "TX1;"},
    {"IF with parameter", "IF1;"},
    {"overlong", "FA000142000000000000000000000000000000000000000000000000000000000000000000;"},
};

TEST(Refusal, BadCommandsAreAnsweredWithQuestionMarkAndChangeNothing) {
  for (const Refused& row : kRefused) {
    SCOPED_TRACE(row.label);
    Transceiver radio;
    // With AI on a change could bring a status report, which the exact comparison with "?;" would
    // catch.
    radio.receive("AI1;", Millis(0));
    const RadioState before = radio.state();
    EXPECT_EQ(radio.receive(row.command, Millis(0)), "?;");
    EXPECT_TRUE(radio.state() == before);
  }
}

TEST(Refusal, TheRadioCarriesOnAfterARefusal) {
  Transceiver radio;
  EXPECT_EQ(radio.receive("XX;ID;", Millis(0)), "?;ID009;");
}

}  // namespace
}  // namespace veltrano::sim
