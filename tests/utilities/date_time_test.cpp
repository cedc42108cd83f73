// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-T: the date and time over the radio's title for a moment, with the
// radio display following the radio meanwhile, then the title again.
#include <gtest/gtest.h>

#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

const std::string title = "KENWOOD HF TRANSCEIVER TS-850S";

TEST(DateTime, ShownOverTheTitleForAPauseThenTheTitleAgain) {
  CommandTestRig r;
  int timedWaits = 0;
  r.rig.waiter.duringTimedWait = [&] {
    ++timedWaits;
    expectCells(r.rig, {{10, 26, "      12-20-2026 21:05:09     ", 15, 0}});
    EXPECT_EQ(r.rig.console.bells, 1);
  };
  ASSERT_TRUE(r.dispatch({altT}));
  EXPECT_EQ(timedWaits, 1);
  const WaitRequest& pause = r.rig.waiter.requests.back();
  EXPECT_EQ(pause.timeoutMs, 1500);
  EXPECT_EQ(pause.keyboardFd, -1);  // keys typed meanwhile wait for the dispatcher
  EXPECT_GE(pause.serialFd, 0);     // the radio's replies are handled meanwhile
  expectCells(r.rig, {{10, 26, title, 1, 7}});
  EXPECT_EQ(r.pending(), "IF;");
}

TEST(DateTime, TwiceInARowShowsItTwice) {
  CommandTestRig r;
  std::vector<std::string> shown;
  r.rig.waiter.duringTimedWait = [&] { shown.push_back(r.rig.text(10, 26, 30)); };
  ASSERT_TRUE(r.dispatch({altT}));
  r.rig.clock.now.second = 11;
  ASSERT_TRUE(r.dispatch({altT}));
  EXPECT_EQ(shown, (std::vector<std::string>{"      12-20-2026 21:05:09     ", "      12-20-2026 21:05:11     "}));
  expectCells(r.rig, {{10, 26, title, 1, 7}});
  EXPECT_EQ(r.rig.console.bells, 2);
}

TEST(DateTime, RepliesDuringThePauseAreShown) {
  CommandTestRig r;
  r.rig.report(vfoA("00014195000", '2'));
  r.rig.waiter.duringTimedWait = [&] { r.rig.serial.input += vfoA("00007050000", '3').text() + ";"; };
  ASSERT_TRUE(r.dispatch({altT}));
  expectCells(r.rig, {{4, 48, "  7.050.00", 15}, {4, 72, "CW   ", 13}, {10, 26, title, 1, 7}});
}

TEST(DateTime, TheWholeTitleComesBackOverTheModelName) {
  CommandTestRig r;
  r.rig.report(vfoA());
  r.rig.serial.input += "ID004;";
  r.rig.cx.betweenSteps();
  expectCells(r.rig, {{10, 49, "TS-440S", 0, 7}});
  ASSERT_TRUE(r.dispatch({altT}));
  expectCells(r.rig, {{10, 26, title, 1, 7}});
}

}  // namespace
}  // namespace veltrano::testing
