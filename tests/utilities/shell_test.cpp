// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-S on the test rig: the shell runs with the terminal given back, and the
// radio screen returns with help screen 1 and every value as it was.
#include <gtest/gtest.h>

#include "commands/command_rig.h"
#include "logbook/logbook_state.h"
#include "utilities/utilities.h"

namespace veltrano::testing {
namespace {

const std::string altS = extendedKey(scanCode::altS);

TEST(Shell, RunsWithTheTerminalGivenBackAndBringsBackTheRadioScreen) {
  CommandTestRig r;
  r.rig.cx.state.commands.tuningStep = 100;
  r.rig.cx.state.logbook->sessionCount = 3;
  ASSERT_TRUE(r.dispatch({extendedKey(scanCode::pageDown)}));
  bool suspendedWhileRunning = false;
  std::string shownWhileRunning;
  r.rig.shell.whileRunning = [&] {
    suspendedWhileRunning = r.rig.console.suspended;
    shownWhileRunning = r.rig.text(2, 1, 34);
  };
  const std::size_t writes = r.rig.serial.writes.size();
  ASSERT_TRUE(r.dispatch({altS}));
  EXPECT_EQ(r.rig.shell.runs, 1);
  EXPECT_TRUE(suspendedWhileRunning);
  EXPECT_EQ(shownWhileRunning, "Enter 'EXIT' to return to VELTRANO");
  EXPECT_EQ(r.rig.shell.greeting, "Enter 'EXIT' to return to VELTRANO");
  EXPECT_FALSE(r.rig.console.suspended);
  EXPECT_TRUE(r.rig.serial.isOpen());
  EXPECT_EQ(r.rig.serial.writes.size(), writes);  // nothing went to the radio meanwhile
  EXPECT_EQ(r.pending(), "IF;");
  EXPECT_EQ(r.rig.cx.state.commands.tuningStep, 100);
  expectCells(r.rig, {{6, 27, "1   KHZ", 7}});  // the step box shows the step still in force
  EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 3);
  expectCells(r.rig, {{12, 28, "KENWOOD VELTRANO", 15, 1}, {15, 2, "F1:  RCVE SOURCE", 7}});
}

// The shell owns the terminal, the program keeps the radio link: the radio's
// reports are taken and kept while it runs, nothing is drawn or shown, and
// the radio screen comes back as the radio now is.
TEST(Shell, WhileItRunsTheRadiosReportsAreKeptAndNothingIsDrawn) {
  CommandTestRig r;
  r.rig.report(vfoA("00014195000", '2'));
  std::string modeWhileRunning, greetingAfterReport;
  int presentsWhileRunning = -1;
  r.rig.shell.whileRunning = [&] {
    r.rig.serial.input += vfoA("00007000000", '1').text() + ";";
    const int presents = r.rig.console.presents;
    r.rig.shell.companion->serve({});
    presentsWhileRunning = r.rig.console.presents - presents;
    modeWhileRunning = r.rig.cx.state.radio.status ? std::string(1, r.rig.cx.state.radio.status->mode) : "";
    greetingAfterReport = r.rig.text(2, 1, 34);
  };
  ASSERT_TRUE(r.dispatch({altS}));
  EXPECT_EQ(modeWhileRunning, "1");
  EXPECT_EQ(presentsWhileRunning, 0);
  EXPECT_EQ(greetingAfterReport, "Enter 'EXIT' to return to VELTRANO");
  EXPECT_EQ(r.rig.text(4, 48, 10), "  7.000.00");
}

// A port that fails while the shell runs is not handled under it: once the
// shell has ended, the radio screen says the port has gone and opens it
// again by itself.
TEST(Shell, APortThatFailsWhileItRunsIsHandledOnceItHasEnded) {
  CommandTestRig r;
  r.rig.report(vfoA());
  std::string shownAfterFailure;
  r.rig.shell.whileRunning = [&] {
    r.rig.serial.failWaiting = ErrorKind::deviceGone;
    r.rig.serial.input = "IF";
    r.rig.shell.companion->serve({});
    r.rig.shell.companion->serve({});
    shownAfterFailure = r.rig.text(2, 1, 34);
  };
  EXPECT_TRUE(r.dispatch({altS}));
  EXPECT_EQ(shownAfterFailure, "Enter 'EXIT' to return to VELTRANO");
  EXPECT_FALSE(r.rig.console.suspended);
  EXPECT_EQ(r.rig.cx.state.link.condition, LinkCondition::portDown);
  EXPECT_EQ(r.rig.screen().rowText(14), " /dev/ttyS0 HAS GONE - OPENING IT AGAIN EVERY SECOND");
}

TEST(Shell, AShellThatCannotStartGoesToTheErrorHandlingAndTheRadioScreenReturns) {
  CommandTestRig r;
  r.rig.cx.state.link.handlingInForce = ErrorHandling::general;
  r.rig.shell.failStart = ErrorKind::otherFailure;
  r.rig.cx.state.commands.tuningStep = 1000;
  ASSERT_TRUE(r.dispatch({altS}));
  EXPECT_EQ(r.rig.shell.runs, 0);
  EXPECT_FALSE(r.rig.console.suspended);
  expectCells(r.rig, {{12, 28, "KENWOOD VELTRANO", 15, 1}, {15, 2, "F1:  RCVE SOURCE", 7}, {6, 27, "10  KHZ", 7}});
  // Why, on the message row, until the next key; the radio's reports leave it.
  const std::string why = " NO SHELL: cannot start a shell ";
  expectCells(r.rig, {{13, 1, why, 15, 4}});
  r.rig.report(vfoA());
  expectCells(r.rig, {{13, 1, why, 15, 4}});
  ASSERT_TRUE(r.dispatch({"x"}));
  expectCells(r.rig, {{13, 1, std::string(80, ' '), -1, 3}});
}

}  // namespace
}  // namespace veltrano::testing
