// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/meters.h"

#include <utility>
#include <vector>

#include "display/display_fixture.h"
#include "program/program.h"

namespace veltrano::testing {
namespace {

const std::string block = "\xFE";

std::string blocks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += block;
  return s;
}

using Meters = RadioScreen;

TEST_F(Meters, ScaleIsRedrawnOnEveryRefresh) {
  EXPECT_EQ(at(3, 5, 31), "s\xC4\xC2\xC4\xC2\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xC2\xC4\xC4\xBF  8.83   455");
  EXPECT_EQ(rig.fg(3, 5), 15);
  EXPECT_EQ(rig.fg(3, 14), 12);  // the red part above S9
  EXPECT_EQ(rig.fg(3, 24), 15);
  EXPECT_EQ(at(5, 6, 19), "\xC0\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4\xC4\xC1\xC4 w");
}

TEST_F(Meters, SMeterBarHasOneBlockForTwoSteps) {
  struct Case {
    const char* reply;
    int blocks;
  };
  for (const Case& c : {Case{"SM0000;", 0}, Case{"SM0015;", 8}, Case{"SM0030;", 15}, Case{"SM0001;", 1}}) {
    SCOPED_TRACE(c.reply);
    rig.clock.sleeps.clear();
    rig.arrive(c.reply);
    EXPECT_EQ(at(4, 7, 16), blocks(c.blocks) + std::string(16 - c.blocks, ' '));
    EXPECT_EQ(rig.clock.sleeps, std::vector<int>{sMeterPauseMs});  // the bar stands for its pause
  }
  rig.arrive("SM0015;");
  EXPECT_EQ(rig.fg(4, 13), 15);  // block 7 white
  EXPECT_EQ(rig.fg(4, 14), 12);  // block 8 light red
  rig.arrive("FL002009;");       // the next reply of any kind erases the bar
  EXPECT_EQ(at(4, 7, 15), std::string(15, ' '));
}

TEST_F(Meters, MeterReadingStandsForItsPauseThenVanishes) {
  struct Case {
    const char* reply;
    int row, column;  // where the dashes start
  };
  for (const Case& c : {Case{"RM10003;", 6, 10}, Case{"RM20005;", 6, 11}, Case{"RM30001;", 7, 6}}) {
    SCOPED_TRACE(c.reply);
    const int before = static_cast<int>(rig.clock.sleeps.size());
    rig.arrive(c.reply);
    ASSERT_EQ(static_cast<int>(rig.clock.sleeps.size()), before + 1);
    EXPECT_EQ(rig.clock.sleeps.back(), meterReadingPauseMs);
    EXPECT_EQ(at(c.row, c.column, 3), "   ");  // erased after the pause
    EXPECT_EQ(rig.cx.state.display.meterReadingReply, "");
  }
}

// A clock that copies the screen when the program pauses.
struct ScreenAtPause : FakeClock {
  const FakeConsole* console = nullptr;
  std::vector<TextScreen> seen;
  void sleepMs(int n) override {
    FakeClock::sleepMs(n);
    seen.push_back(console->view());
  }
};

TEST(MeterReading, DashesAreOnTheScreenDuringThePause) {
  ScreenAtPause clock;
  TestRig rig;
  clock.console = &rig.console;
  FakeWaiter waiter{rig.keyboard, rig.serial, clock};
  Platform platform{rig.console, rig.keyboard, rig.serial, clock, waiter, rig.files, rig.shell};
  Context cx(platform, TestRig::scriptedSettings(), programHooks());
  cx.state.display.blankLine = std::string(80, ' ');
  cx.state.link.comPortChoice = "1";
  cx.openRadioPort();
  cx.armReception();
  rig.serial.input = IfReply{}.text() + ";RM10003;SM0015;";
  cx.betweenSteps();
  ASSERT_EQ(clock.seen.size(), 2u);
  EXPECT_EQ(clock.seen[0].text(6, 10, 3), "-- ");     // value 3: two dashes
  EXPECT_EQ(clock.seen[1].text(4, 7, 8), blocks(8));  // value 15: eight blocks

  EXPECT_EQ(clock.seen[1].at(4, 15).ch, ' ');
}

using Changes = std::vector<std::pair<int, int>>;

// The cells of one row from a column, as changed-cell positions.
Changes cellsOf(int row, int column, int count) {
  Changes cells;
  for (int c = column; c < column + count; ++c) cells.emplace_back(row, c);
  return cells;
}

TEST_F(Meters, ReadingBarStaysInsideTheAreaErasedAfterItsPause) {
  struct Case {
    const char* reply;
    int row, column, most;  // the bar's first cell and the dashes it can take
  };
  const Case cases[] = {
      {"RM19999;", 6, 10, 14}, {"RM10030;", 6, 10, 14}, {"RM29999;", 6, 11, 15}, {"RM39999;", 7, 6, 14},
      {"RM30027;", 7, 6, 14},  {"RM10027;", 6, 10, 14}, {"RM99999;", 8, 34, 15},  // no known kind: from where the slope
                                                                                  // graph left the cursor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    rig.arrive("RM10000;");  // a refresh like the one under test, without dashes
    const TextScreen before = rig.screen();
    std::vector<TextScreen> paused;
    rig.clock.whileAsleep = [&] { paused.push_back(rig.screen()); };
    rig.arrive(c.reply);
    rig.clock.whileAsleep = nullptr;
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(changedCells(before, paused[0]), cellsOf(c.row, c.column, c.most));
    EXPECT_EQ(paused[0].text(c.row, c.column, c.most), std::string(static_cast<std::size_t>(c.most), '-'));
    if (c.row != 8) {
      EXPECT_EQ(changedCells(before, rig.screen()), Changes{});  // nothing left after the pause
    }
  }
}

TEST_F(Meters, SMeterBarEndsAtTheLastBlockOfItsScale) {
  struct Case {
    const char* reply;
    int blocks;
  };
  rig.arrive("FL007007;");
  for (const Case& c : {Case{"SM0099;", 15}, Case{"SM0031;", 15}, Case{"SM00-9;", 0}, Case{"SM00ab;", 0}}) {
    SCOPED_TRACE(c.reply);
    rig.arrive("SM0000;");
    const TextScreen before = rig.screen();
    rig.arrive(c.reply);
    EXPECT_EQ(changedCells(before, rig.screen()), cellsOf(4, 7, c.blocks));
    rig.arrive("FL007007;");  // the next reply erases the bar, and all of it
    EXPECT_EQ(changedCells(before, rig.screen()), Changes{});
  }
}

TEST_F(Meters, ReadingOfUnknownKindDrawsAtTheCursorAndErasesNothing) {
  rig.cx.put(6, 9, 15, 0, "XXXXXXXXXXXXXXX");
  rig.arrive("RM90004;");
  EXPECT_EQ(at(6, 9, 15), "XXXXXXXXXXXXXXX");
}

}  // namespace
}  // namespace veltrano::testing
