// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Checks how F1 and F2 choose the receive and transmit source and how F3 selects a memory channel.
// F1 and F2 share one question; its answer becomes an fr or ft command, and column 59 of rows 4 to
// 6 marks the transmit source. Choosing memory for receive also needs the split digit and channel
// of the last status reply, so a reply must be reported before that answer.
const std::string functionPrompt = " FUNCTION:  (1) VFO-A      (2) VFO-B      (3) MEMORY     ?";
const std::string marker = "\x11";

IfReply memoryChannel12() {
  IfReply r = vfoA();
  r.split = '0';
  r.channel = "12";
  return r;
}

TEST(SourceSelection, ChoicesAndTheTransmitMarker) {
  struct Case {
    const char* name;
    Keys keys;
    std::string pending;
    std::vector<Cells> cells;
  };
  // A receive choice must leave all three marker places blank, whichever source is taken.
  const std::vector<Cells> noMarker = {{4, 59, " ", 0}, {5, 59, " ", 0}, {6, 59, " ", 0}};
  const Case cases[] = {
      {"F1 VFO A", {fKey(1), "1"}, "fr0;IF;", noMarker},
      {"F1 VFO B", {fKey(1), "2"}, "fr1;IF;", noMarker},
      {"F1 memory asks for the channel shown", {fKey(1), "3"}, "mr0 12;fr2;IF;", noMarker},
      {"F2 VFO A", {fKey(2), "1"}, "ft0;IF;", {{4, 59, marker, 11}, {5, 59, " ", 0}, {6, 59, " ", 0}}},
      {"F2 VFO B", {fKey(2), "2"}, "ft1;IF;", {{5, 59, marker, 11}, {4, 59, " ", 0}, {6, 59, " ", 0}}},
      {"F2 memory", {fKey(2), "3"}, "ft2;IF;", {{6, 59, marker, 11}, {4, 59, " ", 0}, {5, 59, " ", 0}}},
      {"keys outside 1 to 3 are ignored",
       {fKey(2), "4", "0", escapeKey, "a", extendedKey(scanCode::up), "2"},
       "ft1;IF;",
       {{5, 59, marker, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    // Supplies the 0 and the 12 in "mr0 12;", which come from the reply and not from the keys.
    r.rig.report(memoryChannel12());
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
    expectCells(r.rig, c.cells);
    expectPlainMessageRow(r.rig);
  }
}

TEST(SourceSelection, PromptWaitsOnTheMessageRow) {
  CommandTestRig r;
  EXPECT_FALSE(r.dispatch({fKey(1), "4"}));
  // The prompt ends in column 58, and the 22 blanks reach column 80.
  expectCells(r.rig, {{13, 1, functionPrompt, 15, 3}, {13, 59, std::string(22, ' '), -1, 3}});
}

TEST(SourceSelection, ReceiveChoiceClearsTheTransmitMarker) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch({fKey(2), "3"}));
  expectCells(r.rig, {{6, 59, marker, 11}});
  // F1 wipes a marker set by F2, even though the command it queues changes only the receive side.
  ASSERT_TRUE(r.dispatch({fKey(1), "1"}));
  EXPECT_EQ(r.pending(), "fr0;IF;");
  expectCells(r.rig, {{6, 59, " ", 0}});
}

TEST(SourceSelection, KeysTypedAheadOfTheChoiceAreDiscarded) {
  CommandTestRig r;
  r.rig.step(Step{{fKey(1), "2"}});  // "2" typed together with F1
  ASSERT_TRUE(r.dispatch({"1"}));
  EXPECT_EQ(r.pending(), "fr0;IF;");
}

TEST(SourceSelection, MemoryChoiceReadsTheChannelReportedWhileWaiting) {
  CommandTestRig r;
  r.rig.report(memoryChannel12());
  IfReply later = memoryChannel12();
  later.channel = "47";
  later.split = '1';
  typeKeys(r.rig, {fKey(1)});
  // This reply arrives while the question waits. The answer must use its split 1 and channel 47,
  // not the values held when F1 was pressed.
  r.rig.radio(later.text() + ";");
  ASSERT_TRUE(r.dispatch({"3"}));
  EXPECT_EQ(r.pending(), "mr1 47;fr2;IF;");
}

TEST(MemoryChannelSelection, TwoDigitsEchoedOthersIgnored) {
  CommandTestRig r;
  typeKeys(r.rig, {fKey(3), "x", escapeKey, extendedKey(scanCode::up), "0", "K"});
  r.rig.then([&r] {
    // One digit is in and the dialog waits for the second; the letters, Escape and the arrow have
    // left no echo.
    expectCells(r.rig,
                {{13, 2, "MEMORY CHANNEL (Enter 2 Digits) ? :", 15, 3}, {13, 37, "0", 15, 3}, {13, 38, " ", -1, 3}});
  });
  ASSERT_TRUE(r.dispatch({"5"}));
  EXPECT_EQ(r.pending(), "mc 05;fr2;;IF;");
  expectPlainMessageRow(r.rig);
}

TEST(MemoryChannelSelection, TakesADigitTypedWithF3AndLeavesOldTextStanding) {
  CommandTestRig r;
  r.rig.cx.put(13, 2, 15, 3, std::string(50, 'n'));  // a message already on the row
  // F3 keeps a digit that arrives together with it, whereas F1 throws such keys away.
  r.rig.step(Step{{fKey(3), "9"}});
  // The row is not cleared first: the prompt and two echo places cover columns 2 to 38, so the old
  // text survives from 39 to 51.
  r.rig.then([&r] { expectCells(r.rig, {{13, 37, "9", 15, 3}, {13, 39, std::string(13, 'n'), 15, 3}}); });
  ASSERT_TRUE(r.dispatch({"9"}));
  EXPECT_EQ(r.pending(), "mc 99;fr2;;IF;");
}

}  // namespace
}  // namespace veltrano::testing
