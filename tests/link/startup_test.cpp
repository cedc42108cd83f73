// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

// Each test scripts keys, radio replies and signals into its own TestRig, runs the whole program
// against it, and then checks the bytes sent, the screen cells, the state and the waits. The
// script must be queued before runProgram(), because nothing is added from outside during the run.
// The port question comes first, so scripts that reach the radio screen begin with a port digit. A
// script that merely runs out gives -1, quitting gives 0 and a signal gives 128 plus its number.
TEST(StartUp, FirstBytesAreAutomaticInformationThenThePoll) {
  TestRig rig;
  rig.key("1");
  EXPECT_EQ(rig.runProgram(), -1);
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;");
  // Stops the test here if there are fewer writes, since begin() + 5 below would then lie past the
  // end.
  ASSERT_GE(rig.serial.writes.size(), 5u);
  // The wire alone cannot show how bytes were grouped: the first command goes out one character
  // per write, the poll as a single write.
  EXPECT_EQ((std::vector<std::string>(rig.serial.writes.begin(), rig.serial.writes.begin() + 5)),
            (std::vector<std::string>{"A", "I", "1", ";", "FL;PT;SL; SH;IF;"}));
}

TEST(StartUp, NothingMoreIsSentUntilAKeyIsPressed) {
  TestRig rig;
  // Both replies are complete, yet the wire below equals that of a run without replies: receiving
  // them does not set off another poll.
  rig.key("1").radio(IfReply{}.text() + ";").radio("FL002009;");
  rig.runProgram();
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;");
}

TEST(StartUp, PortQuestionTakesOnlyOneToFour) {
  TestRig rig;
  rig.keyboard.typed = {"2"};  // typed before the question: discarded
  // 0 and 5 lie just outside the range, "a" is no digit and F1 is an extended key; the run goes on
  // only with 3.
  rig.key("0").key("5").key("a").key(extendedKey(scanCode::f1)).key("3");
  rig.runProgram();
  // The choice is kept as the typed digit, while the device number is one lower: port 3 is
  // /dev/ttyS2.
  EXPECT_EQ(rig.cx.state.link.comPortChoice, "3");
  // The port is tested (opened and closed), then opened for the run.
  EXPECT_EQ(rig.serial.opened, (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS2"}));
}

TEST(StartUp, TitleScreen) {
  // With no key queued the run ends at the port question, so the title is still on the screen.
  TestRig rig;
  rig.runProgram();
  EXPECT_EQ(rig.text(5, 27, 17), " KENWOOD VELTRANO");
  EXPECT_EQ(rig.fg(5, 27), 11);
  EXPECT_EQ(rig.text(7, 26, 30), std::string(30, '\xC4'));
  EXPECT_EQ(rig.fg(7, 26), 23);  // blinking light grey
  EXPECT_EQ(rig.text(17, 3, 45), " Control Instruction Manual. Have fun and 73.");
  EXPECT_EQ(rig.text(22, 3, 22), " Which Comport is your");
  EXPECT_EQ(rig.fg(22, 25), 31);  // " IF-232C " blinking bright white
  // The four choices line up: texts in columns 50 and 64, digits in 59 and 73.
  EXPECT_EQ(rig.text(22, 50, 24), "Comport (1)   Comport (2");
  EXPECT_EQ(rig.text(23, 50, 24), "Comport (3)   Comport (4");
  // Blinking adds 16 to the colour: 31 is 15 + 16 and 28 is 12 + 16.
  EXPECT_EQ(rig.fg(22, 59), 31);
  EXPECT_EQ(rig.fg(22, 73), 28);
  EXPECT_EQ(rig.fg(23, 59), 31);
  EXPECT_EQ(rig.fg(23, 73), 28);
  // Column 74 holds the closing bracket after the digit in 73; its colour is below 16, so the
  // blinking stops with the digit.
  EXPECT_EQ(rig.fg(23, 74), 14);
}

TEST(StartUp, RadioScreenIsBuiltBeforeThePortOpensForTheRun) {
  TestRig rig;
  rig.key("1");
  rig.runProgram();
  EXPECT_EQ(rig.text(6, 26, 9), "[10   HZ]");
  EXPECT_EQ(rig.text(12, 28, 16), "KENWOOD VELTRANO");
  EXPECT_EQ(rig.text(15, 2, 16), "F1:  RCVE SOURCE");
  EXPECT_EQ(rig.cx.state.commands.toggleState, 1);
  EXPECT_EQ(rig.cx.state.commands.tuningStep, 1);
  EXPECT_TRUE(rig.cx.receptionArmed());
}

TEST(StartUp, TheTestRigStartsFromTheProgramsOwnStartValues) {
  TestRig program;
  program.key("1");
  program.runProgram();
  // This rig takes the short cut startedOnPort1() instead of running the program; the comparison
  // keeps tests built on it from drifting away from the real start values.
  TestRig rig;
  rig.startedOnPort1();
  const ProgramState& started = program.cx.state;
  const ProgramState& rigged = rig.cx.state;
  EXPECT_EQ(rigged.commands.toggleState, started.commands.toggleState);
  EXPECT_EQ(rigged.commands.tuningStep, started.commands.tuningStep);
  EXPECT_EQ(rigged.commands.lastMeterCommand, started.commands.lastMeterCommand);
  EXPECT_EQ(rigged.display.blankLine, started.display.blankLine);
  EXPECT_EQ(rigged.link.comPortChoice, started.link.comPortChoice);
}

TEST(StartUp, IdleProgramBlocksWithoutTimeout) {
  TestRig rig;
  rig.key("1");
  rig.runProgram();
  ASSERT_FALSE(rig.waiter.requests.empty());
  // Only the last wait counts, the one made once the script has nothing more to deliver.
  const WaitRequest& last = rig.waiter.requests.back();
  EXPECT_EQ(last.timeoutMs, -1);
  EXPECT_EQ(last.serialFd, rig.serial.fd());
}

TEST(StartUp, ResetKeyDiscardsAllStateAndShowsTheTitleAgain) {
  TestRig rig;
  // The status reply is queued ahead of "!" so that the reset has received state to discard.
  rig.key("1").radio(IfReply{}.text() + ";").key("!");
  rig.runProgram();
  EXPECT_EQ(rig.text(22, 3, 22), " Which Comport is your");
  EXPECT_TRUE(rig.cx.state.replies.statusReply.empty());
  EXPECT_TRUE(rig.cx.state.link.comPortChoice.empty());
  EXPECT_FALSE(rig.serial.isOpen());
}

TEST(StartUp, QuitEndsWithTheReceiveCommandAndClearsTheScreen) {
  TestRig rig;
  rig.key("1").key("q");
  EXPECT_EQ(rig.runProgram(), 0);
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;RX;");
  EXPECT_FALSE(rig.serial.isOpen());
  EXPECT_EQ(rig.screen().rowText(4), "");
  EXPECT_EQ(rig.screen().row(), 1);
  EXPECT_EQ(rig.screen().column(), 1);
  EXPECT_EQ(rig.fg(1, 1), 7);
}

TEST(StartUp, TerminationSignalEndsTheProgram) {
  TestRig rig;
  rig.key("1");
  // Set before the run starts, so the signal is already pending at the program's first wait; 128 +
  // 15 gives 143.
  rig.waiter.signal = 15;
  EXPECT_EQ(rig.runProgram(), 128 + 15);
}

// SIGTERM, SIGHUP or SIGINT on the radio screen (the radio keyed by F10, say):
// the receive command goes out last and the port is closed.
TEST(StartUp, ATerminationSignalOnTheRadioScreenLeavesTheRadioReceiving) {
  for (const int sig : {15, 1, 2}) {
    SCOPED_TRACE(sig);
    TestRig rig;
    // The signal is raised from inside the script, after F10, so that it does not end the run
    // before the radio screen is reached.
    rig.key("1").key(extendedKey(scanCode::f10)).then([&] { rig.waiter.signal = sig; });
    EXPECT_EQ(rig.runProgram(), 128 + sig);
    EXPECT_TRUE(rig.serial.wire.ends_with("RX;")) << rig.serial.wire;
    EXPECT_FALSE(rig.serial.isOpen());
  }
}

TEST(MainCycle, EachKeySendsItsCommandWithThePoll) {
  TestRig rig;
  // The "1" answers the port question and accounts for the first line below; each later key adds
  // one command followed by the same poll.
  rig.key("1").key("m").key("g").key(extendedKey(scanCode::home));
  rig.runProgram();
  EXPECT_EQ(rig.serial.wire,
            "AI1;FL;PT;SL; SH;IF;"
            "sm;FL;PT;SL; SH;IF;"
            "IF;FL;PT;SL; SH;IF;"  // an unassigned key asks only for the status
            "IF;FL;PT;SL; SH;IF;");
}

}  // namespace
}  // namespace veltrano::testing
