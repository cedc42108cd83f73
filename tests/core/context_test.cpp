// SPDX-License-Identifier: GPL-3.0-or-later
// The context's waits: keys typed at a terminal too small to show the screen,
// the meter pauses, and the signals the program acts on after a wait.
#include <gtest/gtest.h>

#include <csignal>

#include "core/transfers.h"
#include "display/meters.h"
#include "link/cycle_exchange.h"
#include "platform/keyboard.h"
#include "platform/serial_port.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

const std::string f10 = extendedKey(scanCode::f10);

TEST(KeysTypedBlind, AreThrownAwayWhileTheTerminalAsksToBeEnlargedAndRepliesStillCount) {
  TestRig rig;
  rig.startedOnPort1();
  rig.then([&rig] { rig.console.fits = false; });
  rig.step(Step{{f10, "Q"}, IfReply{}.text() + ";"});
  rig.then([&rig] { rig.console.fits = true; });
  rig.key("M");
  std::string key;
  ASSERT_TRUE(rig.run([&key](Context& cx) { key = cx.waitKey(); }));
  EXPECT_EQ(key, "M");
  EXPECT_EQ(rig.text(4, 48, 10), " 14.250.00");  // the status reply typed blind beside was shown
  EXPECT_TRUE(rig.keyboard.typed.empty());
}

TEST(KeysTypedBlind, KeysTypedWhileTheScreenShowsAreTaken) {
  TestRig rig;
  rig.startedOnPort1();
  rig.step(Step{{f10, "Q"}});
  std::string first, second;
  ASSERT_TRUE(rig.run([&](Context& cx) {
    first = cx.waitKey();
    second = cx.waitKey();
  }));
  EXPECT_EQ(first, f10);
  EXPECT_EQ(second, "Q");
}

// A long text (a large RIT offset, step by step) goes a few whole commands
// at a time as the line takes them; the receive command written meanwhile
// goes between two of them, never behind the rest; the wait for the text to
// be sent writes the rest.
TEST(RadioWrites, ALongTextGoesAFewCommandsAtATimeAndTheReceiveCommandGoesBetween) {
  TestRig rig;
  rig.startedOnPort1();
  std::string steps = "RT1;RC;";
  for (int i = 0; i < 40; ++i) steps += "RU;";
  rig.cx.writeToRadio(steps + "FL;PT;SL; SH;IF;");
  ASSERT_EQ(rig.serial.writes.size(), 1u);
  EXPECT_LE(rig.serial.writes[0].size(), 48u);
  EXPECT_TRUE(rig.serial.writes[0].ends_with(";"));
  rig.cx.writeToRadioAtOnce("RX;");
  EXPECT_EQ(rig.serial.writes.back(), "RX;");
  rig.serial.writes.clear();
  ASSERT_TRUE(rig.run([](Context& cx) { cx.waitUntilSent(); }));
  std::string rest;
  for (const std::string& w : rig.serial.writes) {
    EXPECT_LE(w.size(), 48u);
    rest += w;
  }
  EXPECT_EQ(rig.serial.wire, steps.substr(0, rig.serial.wire.find("RX;")) + "RX;" + rest);
  EXPECT_TRUE(rest.ends_with("FL;PT;SL; SH;IF;"));
  // The last characters are on the line for their own time yet.
  const int lineMs = rig.cx.msUntilLeftPort(rig.cx.radioCharactersHandedOver());
  EXPECT_GT(lineMs, 0);
  rig.clock.ms += lineMs;
  EXPECT_EQ(0, rig.cx.msUntilLeftPort(rig.cx.radioCharactersHandedOver()));
}

// Forty meter readings arrive at once: each one's bar stands for its pause.
std::string fortyReadings() {
  std::string replies = IfReply{}.text() + ";";
  for (int i = 0; i < 40; ++i) replies += "RM10003;";
  return replies;
}

TEST(MeterPauses, WaitWithoutKeyboardOrRadioAndLetTheClockRun) {
  TestRig rig;
  rig.startedOnPort1();
  rig.serial.input = IfReply{}.text() + ";RM10003;SM0015;";
  const std::int64_t start = rig.clock.ms;
  rig.cx.betweenSteps();
  EXPECT_EQ(rig.clock.sleeps, (std::vector<int>{meterReadingPauseMs, sMeterPauseMs}));
  EXPECT_EQ(rig.clock.ms - start, meterReadingPauseMs + sMeterPauseMs);
  ASSERT_EQ(rig.waiter.requests.size(), 2u);
  for (const WaitRequest& r : rig.waiter.requests) {
    EXPECT_EQ(r.keyboardFd, -1);
    EXPECT_EQ(r.serialFd, -1);
  }
}

TEST(MeterPauses, TerminationSignalEndsTheProgramAtOnceAndTheRestAreNotWaited) {
  TestRig rig;
  rig.key("1");
  rig.step(Step{{}, fortyReadings(), [&rig] { rig.waiter.signalAt(rig.clock.ms + 700, SIGTERM); }});
  EXPECT_EQ(rig.runProgram(), 128 + SIGTERM);
  // After the start-up's wait for the poll's answer, the first pause ran
  // out; the second ended with the signal, 90 ms in; then the receive
  // command's own time on the line before the port closes.
  const int receiveCommandMs = (3 * characterMicros + 999) / 1000;
  EXPECT_EQ(rig.clock.sleeps, (std::vector<int>{pollAnswerTimeoutMs, meterReadingPauseMs, 90, receiveCommandMs}));
}

TEST(JobControl, StopGivesTheTerminalBackUntilContinuedThenTheScreenIsShownAgain) {
  TestRig rig;
  bool suspendedWhileStopped = false;
  int presentsWhenStopped = 0, presentsAfter = 0;
  rig.waiter.whileStopped = [&] {
    suspendedWhileStopped = rig.console.suspended;
    presentsWhenStopped = rig.console.presents;
  };
  rig.key("1").then([&rig] { rig.waiter.jobControl = JobControl::stop; });
  rig.then([&] { presentsAfter = rig.console.presents; }).key("M");
  rig.runProgram();
  EXPECT_EQ(rig.waiter.stops, 1);
  EXPECT_TRUE(suspendedWhileStopped);
  EXPECT_EQ(rig.console.suspends, 1);
  EXPECT_EQ(rig.console.resumes, 1);
  EXPECT_FALSE(rig.console.suspended);
  EXPECT_EQ(rig.console.presentsWhileSuspended, 0);
  EXPECT_GT(presentsAfter, presentsWhenStopped);  // shown again before the next wait
  EXPECT_EQ(rig.serial.wire, std::string("AI1;FL;PT;SL; SH;IF;sm;FL;PT;SL; SH;IF;"));  // the program goes on
}

TEST(JobControl, ContinuedAfterAStopFromOutsideTakesTheTerminalAgain) {
  TestRig rig;
  rig.key("1").then([&rig] { rig.waiter.jobControl = JobControl::continued; });
  rig.runProgram();
  EXPECT_EQ(rig.waiter.stops, 0);
  EXPECT_EQ(rig.console.suspends, 0);
  EXPECT_EQ(rig.console.resumes, 1);
}

TEST(JobControl, TerminationSignalWhileStoppedEndsTheProgramWhenContinued) {
  TestRig rig;
  rig.waiter.whileStopped = [&rig] { rig.waiter.signal = SIGHUP; };
  rig.key("1").then([&rig] { rig.waiter.jobControl = JobControl::stop; });
  EXPECT_EQ(rig.runProgram(), 128 + SIGHUP);
  EXPECT_EQ(rig.console.resumes, 1);
}

}  // namespace
}  // namespace veltrano::testing
