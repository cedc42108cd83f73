// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/receive_handler.h"

#include <gtest/gtest.h>

#include "link/cycle_exchange.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

// A rig right after start-up with a status reply already kept, so that
// other replies refresh the display without the recovery stepping in.
struct Reception : ::testing::Test {
  TestRig rig;
  ReplyState& replies = rig.cx.state.replies;
  void SetUp() override {
    rig.startedOnPort1();
    rig.report(IfReply{});
  }
};

TEST_F(Reception, TwoRepliesInOneReadEachLandInTheirOwnKeptReply) {
  rig.clock.sleeps.clear();
  rig.arrive("PT04;SL07;");
  EXPECT_EQ(replies.pitchReply, "PT04");
  EXPECT_EQ(replies.slopeLowReply, "SL07");
  EXPECT_EQ(replies.replyBuffer, "");
  EXPECT_EQ(rig.text(8, 20, 7), "CWP-600");  // the first refresh drew the pitch
}

TEST_F(Reception, BlanksAreStoredAsStars) {
  EXPECT_EQ(replies.statusReply.substr(13, 5), "*****");
  EXPECT_EQ(replies.statusReply.size(), 37u);
}

TEST_F(Reception, KeptReplyGrowsWithEachCharacter) {
  rig.arrive(IfReply{}.text().substr(0, 6));
  EXPECT_EQ(replies.statusReply, "IF0001");
  EXPECT_EQ(replies.replyBuffer, "IF0001");
}

TEST_F(Reception, UnknownReplyIsNotKeptButStillRefreshes) {
  rig.cx.put(13, 2, 15, 3, "PROMPT");
  rig.arrive("?;");
  EXPECT_EQ(replies.replyBuffer, "");
  EXPECT_EQ(rig.text(13, 2, 6), "      ");  // the refresh cleared the message row
  EXPECT_EQ(replies.filterReply, "");
}

// Behind the database screens the radio's replies are kept as ever, and
// kept for the database as well only while it reads the radio.
TEST_F(Reception, RepliesAreKeptWhileTheDatabaseOwnsTheScreen) {
  replies.databaseScreenActive = true;
  rig.arrive("FL002009;");
  EXPECT_EQ(replies.filterReply, "FL002009");
  EXPECT_EQ(replies.whole.filter, "FL002009");
  EXPECT_EQ(replies.databaseReplies, "");
  replies.databaseReadsRadio = true;
  rig.arrive("MR0 05;");
  EXPECT_EQ(replies.databaseReplies, "MR0 05;");
  EXPECT_EQ(rig.serial.input, "");
}

TEST_F(Reception, ReplyThatNeverEndsIsDroppedPastTheLimit) {
  rig.arrive(std::string(replyBufferLimit, 'x'));
  EXPECT_EQ(replies.replyBuffer.size(), replyBufferLimit);
  rig.arrive("FL002009;");
  EXPECT_EQ(replies.filterReply, "FL002009");
  EXPECT_EQ(replies.replyBuffer, "");
}

TEST_F(Reception, TakingCharactersPutsTheGeneralHandlingInForce) {
  rig.cx.state.link.handlingInForce = ErrorHandling::portErrorPrompt;
  rig.arrive("F");
  EXPECT_EQ(rig.cx.state.link.handlingInForce, ErrorHandling::general);
}

TEST_F(Reception, InterruptedWorkKeepsItsCursorAndColour) {
  rig.cx.locate(13, 40);
  rig.cx.colour(15, 3);
  rig.serial.input = "FL002009;";
  rig.cx.print("X");  // the handler runs first, then the X lands where it was meant to
  EXPECT_EQ(rig.text(13, 40, 1), "X");
  EXPECT_EQ(rig.fg(13, 40), 15);
  EXPECT_EQ(rig.bg(13, 40), 3);
}

TEST_F(Reception, HandlerRunsWhileTheProgramWaitsForAKey) {
  rig.radio("FL002009;").key("x");
  std::string key;
  rig.run([&key](Context& cx) { key = cx.waitKey(); });
  EXPECT_EQ(key, "x");
  EXPECT_EQ(replies.filterReply, "FL002009");
}

// A status reply with three characters lost on the line (14.074 050 MHz).
const std::string damagedStatus = "IF0001074050     +000000 00020008 ;";

TEST_F(Reception, AStatusReplyThatFailsTheCheckIsNotTakenAndIsAskedForAgain) {
  const RadioStatus before = *rig.cx.state.radio.status;
  const unsigned completed = replies.lastStatusCompleted;
  rig.serial.wire.clear();
  rig.clock.ms = 5000;
  rig.arrive(damagedStatus);
  EXPECT_EQ(rig.cx.state.radio.status, before);
  EXPECT_EQ(rig.cx.state.radio.failed, 1u);
  EXPECT_EQ(rig.serial.wire, "if;");  // once for the one reply
  EXPECT_EQ(replies.lastStatusCompleted, completed);
  EXPECT_EQ(replies.replyBuffer, "");
  rig.arrive(vfoA("00014074050").text() + ";");
  EXPECT_EQ(rig.cx.state.radio.status->frequencyHz, 14'074'050);
  EXPECT_EQ(rig.cx.state.radio.receivedMs, 5000);
  EXPECT_EQ(rig.cx.state.radio.good, 2u);
  EXPECT_EQ(replies.lastStatusCompleted, replies.statusRepliesBegun);
  EXPECT_EQ(rig.serial.wire, "if;");
}

// A radio whose every status reply fails is asked again a few times in a
// row, not without end; the next poll, or a good reply, starts the count anew.
TEST_F(Reception, ARadioWhoseEveryStatusFailsIsNotAskedWithoutEnd) {
  rig.serial.wire.clear();
  for (int i = 0; i < 5; ++i) rig.arrive(damagedStatus);
  EXPECT_EQ(rig.serial.wire, "if;if;if;");
  EXPECT_EQ(rig.cx.state.radio.failed, 5u);
  sendPendingCommandAndPoll(rig.cx);
  rig.serial.wire.clear();
  rig.arrive(damagedStatus);
  EXPECT_EQ(rig.serial.wire, "if;");
  for (int i = 0; i < 3; ++i) rig.arrive(damagedStatus);
  rig.report(IfReply{});
  rig.serial.wire.clear();
  rig.arrive(damagedStatus);
  EXPECT_EQ(rig.serial.wire, "if;");
}

// The poll is answered by a status that shows what the cycle's commands did:
// a damaged one after the slope reply does not answer it, the next good one does.
TEST_F(Reception, ADamagedStatusDoesNotAnswerThePoll) {
  const unsigned before = replies.pollsAnswered;
  rig.arrive("SH00;" + damagedStatus);
  EXPECT_FALSE(pollAnsweredSince(replies, before));
  rig.report(IfReply{});
  EXPECT_TRUE(pollAnsweredSince(replies, before));
}

TEST(ReceptionRecovery, ARecoveryKeepsTheRestOfItsBatch) {
  // A filter reply before any status reply starts the recovery; the status
  // reply that came in the same read is not lost with it.
  TestRig rig;
  rig.key("1").radio("FL002009;" + vfoA().text() + ";");
  rig.runProgram();
  EXPECT_EQ(rig.serial.wire, std::string("AI1;") + pollString + "if;" + pollString);
  EXPECT_EQ(rig.text(4, 48, 10), " 14.195.00");
  EXPECT_EQ(rig.cx.state.replies.unhandled, "");
}

}  // namespace
}  // namespace veltrano::testing
