// SPDX-License-Identifier: GPL-3.0-or-later
// The program and its terminal: a terminal of the usual 80x24 and one too
// small, and the keyboard's signals and SIGTERM, after which the terminal
// must be as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "radio_fixture.h"

namespace e2e {
namespace {

using Terminal = VeltranoTest;

// Characters typed into a terminal that no program has read yet; -1 if the
// terminal cannot be asked.
int unreadInput(const std::string& tty) {
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int waiting = -1;
  if (::ioctl(fd, TIOCINQ, &waiting) != 0) waiting = -1;
  ::close(fd);
  return waiting;
}

// The commands the program wrote to the radio after a point in the trace.
std::string sentSince(const std::string& trace, std::size_t mark) {
  std::istringstream lines(trace.substr(mark));
  std::string line, sent;
  while (std::getline(lines, line))
    if (line.rfind("pc -> radio", 0) == 0) sent += line + "\n";
  return sent;
}

::testing::AssertionResult terminalGivenBack(TmuxSession& session) {
  if (auto r = session.waitForPane("#{alternate_on}", "0"); !r) return r << "(the full screen is not left)";
  if (auto r = session.waitForPane("#{cursor_flag}", "1"); !r) return r << "(the cursor is hidden)";
  return ::testing::AssertionSuccess();
}

TEST_F(Terminal, EightyByTwentyFourShowsTheRadioScreenAndASmallerOneTakesNoKeys) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram({}, 80, 24));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().waitForScreen({
      {12, 28, "KENWOOD VELTRANO"},
      {24, 2, "F10: XMIT/RCVE"},
      {24, 60, "PAGE DN: NEXT SCREEN"},
      {8, 5, "RCVE"},
  }));
  screen().press("F10");
  ASSERT_TRUE(screen().waitForScreen({{8, 5, "XMIT"}}));
  screen().press("F10");
  ASSERT_TRUE(screen().waitForScreen({{8, 5, "RCVE"}}));

  ASSERT_TRUE(screen().resize(80, 23));
  ASSERT_TRUE(
      screen().waitForScreen({{1, 1, "Please enlarge the terminal to 80x24 (now 80x23)"}, notShown(0, "KENWOOD")}));
  const std::size_t mark = radioTrace().size();
  screen().press("F10");  // typed blind: thrown away
  screen().type("Q");
  // Nothing on the screen shows that the program has read the keys; the
  // terminal does: none is left unread in it. (tmux has written them to the
  // terminal by the time it answers the next command.)
  const std::string tty = screen().paneFormat("#{pane_tty}");
  ASSERT_TRUE(screen().waitUntil("the keys typed blind read by the program",
                                 [&](const ScreenCapture&) { return unreadInput(tty) == 0; }));

  ASSERT_TRUE(screen().resize(80, 25));
  ASSERT_TRUE(screen().waitForScreen({
      {1, 2, "\u2219"},
      {12, 28, "KENWOOD VELTRANO"},
      {15, 2, "F1:  RCVE SOURCE"},
      {24, 2, "F10: XMIT/RCVE"},
      {25, 1, std::string(80, ' ')},
      {8, 5, "RCVE"},
      notShown(0, "enlarge"),
  }));
  // The program takes keys again; F10 and Q typed blind never counted.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
  EXPECT_TRUE(waitForTrace("FL;PT;SL; SH;IF;", mark));
  const std::string sent = sentSince(radioTrace(), mark);
  EXPECT_EQ(sent.find("tx;"), std::string::npos) << sent;
  EXPECT_EQ(screen().paneFormat("#{pane_dead}"), "0");
}

TEST_F(Terminal, CtrlBackslashEndsTheProgramWithTheTerminalRestored) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgramWatched());
  ASSERT_TRUE(chooseComPort1());
  screen().press("C-\\");
  ASSERT_TRUE(waitForWatchedEnd());
  EXPECT_TRUE(terminalGivenBack(screen()));
  EXPECT_FALSE(terminalModes("before").empty());
  EXPECT_EQ(terminalModes("after"), terminalModes("before"));
  screen().press("Enter");
  int status = -1;
  ASSERT_TRUE(screen().waitForExit(status));
  EXPECT_EQ(status, 128 + SIGQUIT);
}

TEST_F(Terminal, CtrlZStopsWithTheTerminalGivenBackAndFgBringsTheScreenBack) {
  ASSERT_TRUE(startRadio());
  // An interactive shell with job control, as the user has.
  SessionOptions options;
  options.command = {"env", "PS1=$ ", "ENV=", "sh", "-i"};
  ASSERT_TRUE(screen().start(options));
  ASSERT_TRUE(screen().waitForScreen({{1, 1, "$ "}}));
  screen().type("cd " + directory() + " && stty -g > stty-before && " + VELTRANO_E2E_PROGRAM + " --com1 radio");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{23, 50, "Comport (3)   Comport (4)"}}));
  ASSERT_TRUE(chooseComPort1());

  screen().press("C-z");
  ASSERT_TRUE(terminalGivenBack(screen()));
  ASSERT_TRUE(screen().waitForScreen({{0, 0, "Stopped"}}));
  screen().type("stty -g > stty-stopped");
  screen().press("Enter");
  ASSERT_TRUE(
      screen().waitUntil("the modes noted", [&](const ScreenCapture&) { return !terminalModes("stopped").empty(); }));
  EXPECT_EQ(terminalModes("stopped"), terminalModes("before"));

  screen().type("fg");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForPane("#{alternate_on}", "1"));
  ASSERT_TRUE(screen().waitForScreen({
      {1, 2, "\u2219"},
      {4, 39, "VFO A  - "},
      {12, 28, "KENWOOD VELTRANO"},
      {15, 2, "F1:  RCVE SOURCE"},
      {24, 60, "PAGE DN: NEXT SCREEN"},
  }));
  EXPECT_EQ(screen().paneFormat("#{cursor_flag}"), "0");
  // Still the program it was: it takes keys, and Q ends it.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
  screen().type("Q");
  ASSERT_TRUE(terminalGivenBack(screen()));
  screen().type("stty -g > stty-after; exit");
  screen().press("Enter");
  int status = -1;
  ASSERT_TRUE(screen().waitForExit(status));
  EXPECT_EQ(terminalModes("after"), terminalModes("before"));
}

TEST_F(Terminal, SigtermEndsTheProgramAtOnceThroughQueuedMeterPauses) {
  // Every answer comes forty times: one "rm;" brings forty readings, each of
  // which stands on the screen for its pause.
  ASSERT_TRUE(startRadio({"--repeat-replies", "40"}));
  ASSERT_TRUE(startProgramWatched());
  ASSERT_TRUE(chooseComPort1());
  // A reading shows as a bar only for a meter chosen and while transmitting:
  // S (SWR), F10 (transmit), then R. Each of S and F10 steps on at a second
  // press, so each is pressed once and its answer awaited. "swr" shows with
  // the first of S's forty answers, and a key pressed while the rest arrive
  // is thrown away as typed ahead: F10 again once its time has passed, which
  // is far longer than the display takes after a press that is taken.
  screen().type("S");
  ASSERT_TRUE(screen().waitForScreen({{6, 6, "swr"}}));
  ASSERT_TRUE(screen().sendUntil("F10", {{8, 5, "XMIT"}}, 4, Millis(8000)));
  const std::size_t mark = radioTrace().size();
  ASSERT_TRUE(screen().sendUntil("R", {{6, 10, "-"}}));  // the first reading stands for its pause
  ASSERT_TRUE(waitForTrace("radio -> pc  \"RM", mark));
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Gone within a second, not after the forty pauses.
  const auto deadline = Clock::now() + Millis(1000);
  while (::kill(pid, 0) == 0 && Clock::now() < deadline) std::this_thread::sleep_for(Millis(5));
  EXPECT_NE(::kill(pid, 0), 0) << "the program still runs a second after SIGTERM";
  ASSERT_TRUE(waitForWatchedEnd());
  EXPECT_TRUE(terminalGivenBack(screen()));
  EXPECT_EQ(terminalModes("after"), terminalModes("before"));
  screen().press("Enter");
  int status = -1;
  ASSERT_TRUE(screen().waitForExit(status));
  EXPECT_EQ(status, 128 + SIGTERM);
}

}  // namespace
}  // namespace e2e
