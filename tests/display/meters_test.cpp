#include "display/meters.h"

#include "display/display_fixture.h"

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
    arrive(c.reply);
    EXPECT_EQ(at(4, 7, 16), blocks(c.blocks) + std::string(16 - c.blocks, ' '));
    EXPECT_EQ(rig.clock.sleeps, std::vector<int>{sMeterPauseMs});  // the bar stands for its pause
  }
  arrive("SM0015;");
  EXPECT_EQ(rig.fg(4, 13), 15);  // block 7 white
  EXPECT_EQ(rig.fg(4, 14), 12);  // block 8 light red
  arrive("FL002009;");           // the next reply of any kind erases the bar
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
    arrive(c.reply);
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
  Rig rig;
  clock.console = &rig.console;
  FakeWaiter waiter{rig.keyboard, rig.serial, clock};
  Platform platform{rig.console, rig.keyboard, rig.serial, clock, waiter, rig.files, rig.shell};
  Context cx(platform, Settings{});
  cx.state.display.blankLine = std::string(80, ' ');
  cx.state.link.comPortChoice = "1";
  cx.openRadioPort();
  cx.armReception();
  rig.serial.input = IfReply{}.text() + ";RM10003;SM0015;";
  cx.betweenSteps();
  ASSERT_EQ(clock.seen.size(), 2u);
  EXPECT_EQ(clock.seen[0].text(6, 10, 3), "-- ");  // value 3: two dashes
  EXPECT_EQ(clock.seen[1].text(4, 7, 8), blocks(8));  // value 15: eight blocks

  EXPECT_EQ(clock.seen[1].at(4, 15).ch, ' ');
}

TEST_F(Meters, ReadingOfUnknownKindDrawsAtTheCursorAndErasesNothing) {
  rig.cx.put(6, 9, 15, 0, "XXXXXXXXXXXXXXX");
  arrive("RM90004;");
  EXPECT_EQ(at(6, 9, 15), "XXXXXXXXXXXXXXX");
}

}  // namespace
}  // namespace veltrano::testing
