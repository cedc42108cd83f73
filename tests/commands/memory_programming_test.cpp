// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/memory_programming.h"

#include <gtest/gtest.h>

#include "command_rig.h"
#include "support/simulated_radio.h"

namespace veltrano::testing {
namespace {

// Drives the C dialog that writes a memory channel, from the typed answers to the MW commands left
// to send. Scripted status replies supply the channel, frequency, mode, split and tone number; the
// keys choose between copying the active VFO and keying in a frequency and mode, and the pending
// command is compared with an exact string. A status reply has to arrive before the dialog, since
// without one no MW is queued. One test runs the whole program against a simulated radio, and
// others call enterChannelFrequencyAndMode and memoryWriteCommand directly.
const std::string firstQuestion = "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?";
const std::string toneQuestion = " Store displayed PL Tone  (Y)es  (N)o  ?";
const std::string splitMessage = " Split must be on to store tone ";

// VFO A on 14.19500 MHz as the radio reports it.
IfReply vfoOn14195(char mode, char split, const std::string& channel, const std::string& toneNumber) {
  IfReply r = vfoA("00014195000", mode);
  r.split = split;
  r.channel = channel;
  r.toneNumber = toneNumber;
  return r;
}

TEST(MemoryChannelProgramming, DumpAndKeyedIn) {
  struct Case {
    const char* name;
    IfReply status;
    Keys keys;
    // After MW come the split digit and a space, then 2 digits of channel, 11 of frequency in Hz,
    // the mode, a digit that stays 0 in these cases, tone off or on, and 2 digits of tone number.
    // 050001419500020008 is thus channel 05, 14195000 Hz, mode 2, 0, tone off, number 08.
    std::string pending;
  };
  // With split off, a record with frequency zero goes out ahead of the real one; with split on,
  // the MW1 record goes alone. Keyed-in channels count as split off, so they get the pair too, and
  // they are not asked about the tone.
  const Case cases[] = {
      {"dump, split off, no tone: zero pre-write first",
       vfoOn14195('2', '0', "05", "08"),
       {"C", "D", "N"},
       "MW0 050000000000020008 ;MW0 050001419500020008 ;IF;"},
      {"dump, split on, tone stored", vfoOn14195('4', '1', "12", "08"), {"c", "d", "y"}, "MW1 120001419500040108 ;IF;"},
      {"dump, split on, no tone", vfoOn14195('3', '1', "99", "38"), {"C", "D", "n"}, "MW1 990001419500030038 ;IF;"},
      {"dump with RIT on: the VFO's own frequency, the offset taken off",
       [] {
         // The reply shows 14195120 Hz with the offset of +120 Hz included, so 14195000 Hz is what
         // the channel has to hold.
         IfReply r = vfoOn14195('2', '0', "05", "08");
         r.frequencyHz = "00014195120", r.rit = '1', r.offset = "+0120";
         return r;
       }(),
       {"C", "D", "N"},
       "MW0 050000000000020008 ;MW0 050001419500020008 ;IF;"},
      {"keyed in",
       vfoOn14195('4', '0', "07", "12"),
       {"C", "K", "7.025\r", "3"},
       "MW0 070000000000030012 ;MW0 070000702500030012 ;IF;"},
      {"keyed in stores split off whatever the radio reports",
       vfoOn14195('2', '1', "07", "12"),
       {"C", "k", "0.5\r", "7", "6"},
       "MW0 070000000000060012 ;MW0 070000050000060012 ;IF;"},
      {"other keys ask the first question again",
       vfoOn14195('2', '0', "05", "08"),
       {"C", "x", escapeKey, extendedKey(scanCode::f1), "D", "q", "N"},
       "MW0 050000000000020008 ;MW0 050001419500020008 ;IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    IfReply fm = c.status;  // the tone number is decoded from a VFO in FM
    // The FM reply must be reported first: the case's own status then replaces its mode and split,
    // while a tone number decoded in FM outlives a later reply in another mode.
    fm.mode = '4';
    r.rig.report(fm);
    r.rig.report(c.status);
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
    expectPlainMessageRow(r.rig);
  }
}

// When no FM reply has been decoded, the tone number comes from the status reply itself, such as
// 12 in USB. With no reply at all the dialog still takes every answer, but only the status request
// is left to send.
TEST(MemoryChannelProgramming, ToneNumberOutsideFm) {
  struct Case {
    const char* name;
    std::optional<IfReply> status;  // reported since start-up, no FM among them
    Keys keys;
    std::string pending;
  };
  const Case cases[] = {
      {"dump in USB: the status reply's tone number",
       vfoOn14195('2', '0', "05", "12"),
       {"C", "D", "N"},
       "MW0 050000000000020012 ;MW0 050001419500020012 ;IF;"},
      {"keyed in, in CW",
       vfoOn14195('3', '1', "07", "30"),
       {"C", "K", "7.025\r", "3"},
       "MW0 070000000000030030 ;MW0 070000702500030030 ;IF;"},
      {"no status reply yet: no channel to write", std::nullopt, {"C", "K", "7.025\r", "3"}, "IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    if (c.status) r.rig.report(*c.status);
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
  }
  // A status report that has begun to arrive as the question is answered:
  // the tone number is the last whole reply's, not a place of the part
  // arrived so far (the radio refuses a write with letters there).
  CommandTestRig r;
  r.rig.report(vfoOn14195('2', '0', "05", "12"));
  r.rig.arrive("IF0");
  ASSERT_TRUE(r.dispatch({"C", "D", "N"}));
  EXPECT_EQ(r.pending(), "MW0 050000000000020012 ;MW0 050001419500020012 ;IF;");
}

TEST(MemoryChannelProgramming, DumpRightAfterStartUpIsAcceptedByTheRadio) {
  TestRig rig;
  SimulatedRadio radio(rig);  // VFO A on 14.195 MHz in USB, tone number 08
  typeKeys(rig, {"1", "C", "D", "N"});
  rig.runProgram();
  // The simulated radio judges the commands here instead of a string comparison. The stored
  // 14195000 Hz also shows that the record with frequency zero does not have the last word.
  EXPECT_EQ(radio.refused(), std::vector<std::string>{});
  const sim::ChannelData& stored = radio.state().memories[0].simplex;
  EXPECT_EQ(stored.hz, 14195000);
  EXPECT_EQ(stored.mode, sim::Mode::usb);
  EXPECT_EQ(stored.toneNumber, 8);
}

TEST(MemoryChannelProgramming, ToneRefusedWhileSplitIsOff) {
  CommandTestRig r;
  r.rig.report(vfoOn14195('4', '0', "05", "08"));
  typeKeys(r.rig, {"C", "D", "Y"});
  r.rig.then([&r] {
    // The refusal does not end the dialog: the question stays in columns 2 to 41, the message
    // takes 46 to 77 and blanks fill the row to column 80. It still waits for an answer, which the
    // N below gives.
    EXPECT_EQ(r.rig.console.bells, 2);
    expectCells(r.rig, {{13, 2, toneQuestion, 15, 3}, {13, 46, splitMessage, 15, 4}, {13, 78, "   ", -1, 3}});
  });
  ASSERT_TRUE(r.dispatch({"N"}));
  EXPECT_EQ(r.pending(), "MW0 050000000000040008 ;MW0 050001419500040008 ;IF;");
}

TEST(MemoryChannelProgramming, ToneAcceptedOnceTheRadioReportsSplitOn) {
  CommandTestRig r;
  r.rig.report(vfoOn14195('4', '0', "05", "08"));
  typeKeys(r.rig, {"C", "D", "Y"});
  // The split state is looked up when Y is pressed, not when the dialog opens, so a reply arriving
  // between the two presses turns the refusal into an accepted answer. The record then goes out as
  // MW1 with tone on.
  r.rig.radio(vfoOn14195('4', '1', "05", "08").text() + ";");
  ASSERT_TRUE(r.dispatch({"Y"}));
  EXPECT_EQ(r.pending(), "MW1 050001419500040108 ;IF;");
  // Both bells belong to the steps before the second Y; accepting the tone adds none.
  EXPECT_EQ(r.rig.console.bells, 2);
}

TEST(MemoryChannelProgramming, QuestionsOnTheMessageRow) {
  CommandTestRig r;
  r.rig.cx.put(13, 2, 15, 3, std::string(79, 'n'));  // the first question is written over the row
  typeKeys(r.rig, {"C"});
  // The question covers columns 2 to 50 only, so the old text shows from column 51 on.
  r.rig.then([&r] { expectCells(r.rig, {{13, 2, firstQuestion, 15, 3}, {13, 51, "nn", 15, 3}}); });
  typeKeys(r.rig, {"D"});
  // Unlike the first question, this one clears the whole row: a blank in column 1, the text up to
  // 41 and 39 blanks from 42 to 80.
  r.rig.then([&r] { expectCells(r.rig, {{13, 1, " " + toneQuestion, 15, 3}, {13, 42, std::string(39, ' '), 15, 3}}); });
  typeKeys(r.rig, {"K"});  // not an answer to the tone question
  r.rig.then([&r] { expectCells(r.rig, {{13, 2, toneQuestion, 15, 3}}); });
  ASSERT_TRUE(r.dispatch({"n"}));
}

TEST(MemoryChannelProgramming, KeyedInFrequencyOutOfRangeIsAskedAgain) {
  CommandTestRig r;
  r.rig.report(vfoOn14195('4', '0', "07", "08"));
  typeKeys(r.rig, {"C", "K", "0.05\r"});
  r.rig.then([&r] {
    EXPECT_EQ(r.rig.console.bells, 1 + 3 + 1);  // prompt, refusal, prompt again
    expectCells(r.rig, {{13, 2, "ENTER FREQUENCY (use one decimal pt) :", 15, 3}, {13, 47, " ", -1, 3}});
  });
  // 100 MHz and an empty entry are turned down like 0.05 before them; the mode question comes only
  // after 7.025 has been accepted.
  typeKeys(r.rig, {"100\r", "\r", "7.025\r"});
  r.rig.then([&r] {
    expectCells(r.rig, {{13, 2, "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?", 15, 3}});
  });
  ASSERT_TRUE(r.dispatch({"3"}));
  EXPECT_EQ(r.pending(), "MW0 070000000000030008 ;MW0 070000702500030008 ;IF;");
}

TEST(EnterChannelFrequencyAndMode, OnThePromptRowItQueuesNothing) {
  CommandTestRig r;
  // Stands for a command already waiting. The function only returns its answer, so this text must
  // be unchanged at the end.
  r.rig.cx.state.link.pendingCommand = "kept";
  ChannelFrequencyAndMode answer;
  typeKeys(r.rig, {"14.195"});
  r.rig.then([&r] {
    EXPECT_EQ(r.rig.console.bells, 1);
    expectCells(r.rig, {{2, 2, "ENTER FREQUENCY (use one decimal pt) :", 15, 3}, {2, 47, "14.195", 15, 3}});
  });
  typeKeys(r.rig, {"\r", "9"});
  r.rig.then([&r] {
    EXPECT_EQ(r.rig.console.bells, 3);
    expectCells(r.rig, {{2, 2, "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?", 15, 3}});
  });
  typeKeys(r.rig, {"2"});
  ASSERT_TRUE(r.rig.run([&answer](Context& cx) { answer = enterChannelFrequencyAndMode(cx, 2); }));
  // The digits count 10 Hz units: 14.195 MHz is 1419500. Three zeros in front and one behind make
  // the 11 digits of a record, 00014195000.
  EXPECT_EQ(answer.channelFrequencyDigits, "1419500");
  EXPECT_EQ(answer.mode, "2");
  EXPECT_EQ(r.pending(), "kept");
  expectCells(r.rig, {{2, 1, std::string(80, ' '), -1, 3}});
}

TEST(EnterChannelFrequencyAndMode, SevenDigitsWithLeadingZeros) {
  struct Case {
    const char* typed;
    const char* digits;
  };
  // Each result is padded to seven digits, so 7 MHz, or 700000 units of 10 Hz, gives 0700000. The
  // entry 99.99999 has no Enter after it because the eighth character ends the entry by itself;
  // 0.09999 is one shorter and needs the Enter. Both limits, 0.1 and 30 MHz, are accepted.
  const Case cases[] = {{"7\r", "0700000"},
                        {"0.5\r", "0050000"},
                        {"0.1\r", "0010000"},
                        {"30\r", "3000000"},
                        // what the radio does not tune is asked again, with three beeps
                        {"99.99999"
                         "0.1\r",
                         "0010000"},
                        {"30.00001\r"
                         "0.1\r",
                         "0010000"},
                        {"0.09999\r"
                         "0.1\r",
                         "0010000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CommandTestRig r;
    ChannelFrequencyAndMode answer;
    typeKeys(r.rig, {c.typed, "1"});
    ASSERT_TRUE(r.rig.run([&answer](Context& cx) { answer = enterChannelFrequencyAndMode(cx, 13); }));
    EXPECT_EQ(answer.channelFrequencyDigits, c.digits);
  }
}

TEST(MemoryWriteCommand, FieldsJoinedAsHeld) {
  // The notes are left out of the command; the other seven fields follow each other in the order
  // of the record.
  EXPECT_EQ(memoryWriteCommand(ChannelRecord{"0", "05", "00014195000", "2", "0", "0", "01", "notes"}),
            "MW0 050001419500020001 ;");
  // Nothing is padded or checked: an empty record leaves just the fixed characters, so callers
  // must fill the fields to their full width first.
  EXPECT_EQ(memoryWriteCommand(ChannelRecord{}), "MW  ;");
}

}  // namespace
}  // namespace veltrano::testing
