// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the program: the quit key on the radio screen, and the port error
// prompt when the chosen port cannot be opened.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "process.h"
#include "radio_fixture.h"

namespace e2e {
namespace {

using ProgramEnd = VeltranoTest;

// Nothing of the program's screens may be left once it has ended: it has
// left the alternate screen and the terminal shows what it showed before.
::testing::AssertionResult terminalLeftClean(TmuxSession& session) {
  const ScreenCapture& s = session.lastScreen();
  for (const char* text : {"KENWOOD", "VFO", "F1:", "Comport", "I/O ERROR"}) {
    if (s.contains(text)) {
      return ::testing::AssertionFailure() << "\"" << text << "\" is still on the screen:\n" << s.dump();
    }
  }
  if (const std::string alternate = session.paneFormat("#{alternate_on}"); alternate != "0") {
    return ::testing::AssertionFailure() << "the pane is still on the alternate screen (" << alternate << ")";
  }
  return ::testing::AssertionSuccess();
}

// Types a quit key and waits for the program to end. The program throws
// away keys typed ahead each time it goes back to waiting (the port error
// prompt after every key it ignores), so a key typed right behind another may
// be lost: the quit key is typed again until the program has ended.
::testing::AssertionResult quitWith(TmuxSession& session, const std::string& key, int& status) {
  ::testing::AssertionResult ended = ::testing::AssertionFailure();
  for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
    session.type(key);
    ended = session.waitForExit(status, Millis(2000));
  }
  return ended;
}

TEST_F(ProgramEnd, QuitKeyEndsTheProgramAndLeavesTheTerminalClean) {
  ASSERT_TRUE(startAtRadioScreen());
  EXPECT_EQ(screen().paneFormat("#{alternate_on}"), "1");
  int status = -1;
  ASSERT_TRUE(quitWith(screen(), "Q", status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(terminalLeftClean(screen()));
}

TEST_F(ProgramEnd, LowerCaseQuitKeyEndsTheProgramToo) {
  ASSERT_TRUE(startAtRadioScreen());
  int status = -1;
  ASSERT_TRUE(quitWith(screen(), "q", status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(terminalLeftClean(screen()));
}

TEST_F(ProgramEnd, PortThatCannotBeOpenedShowsThePortErrorPromptAndQQuits) {
  ASSERT_TRUE(startProgram({"--com1", directory() + "/no-such-port"}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({
      {12, 3, " An I/O ERROR was detected in trying to initialize the Comport you selected."},
      {14, 11, " Choose alternate Comport and/or check wiring from IF-232C. "},
      {16, 23, " Press C to continue or Q to quit. "},
      notShown(0, "Which Comport"),
      notShown(0, "KENWOOD"),
  }));
  EXPECT_TRUE(screen().waitForStyles({{12, 5, "n", 15, 0}, {16, 24, "P", 15, 0}}));

  // Other keys are swallowed.
  screen().type("x");
  screen().press("Enter");
  int status = -1;
  ASSERT_TRUE(quitWith(screen(), "Q", status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(terminalLeftClean(screen()));
}

TEST_F(ProgramEnd, PortErrorPromptContinuesToTheTitleScreen) {
  ASSERT_TRUE(startProgram({"--com1", directory() + "/no-such-port"}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{16, 23, " Press C to continue or Q to quit. "}}));
  screen().type("c");
  ASSERT_TRUE(screen().waitForScreen({
      {5, 27, " KENWOOD VELTRANO"},
      {22, 3, " Which Comport is your IF-232C connected to ?"},
      {23, 50, "Comport (3)   Comport (4)"},
      notShown(0, "I/O ERROR"),
  }));
  // The same port fails again, and this time Q ends the program.
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{16, 23, " Press C to continue or Q to quit. "}}));
  int status = -1;
  ASSERT_TRUE(quitWith(screen(), "q", status));
  EXPECT_EQ(status, 0);
}

// A loopback port that is taken for as long as this lives.
class TakenPort {
 public:
  TakenPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 1) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  TakenPort(const TakenPort&) = delete;
  TakenPort& operator=(const TakenPort&) = delete;
  ~TakenPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }  // 0 if none could be had

 private:
  int fd_;
  int port_ = 0;
};

// The trace file and the network port are had before the screen takes the
// terminal: one that cannot be had is said on the command line, and the
// program ends with 1 before it draws anything.
TEST(ProgramEndBeforeTheScreen, ATraceOrANetworkPortThatCannotBeHadIsSaid) {
  TakenPort taken;
  ASSERT_NE(taken.port(), 0);
  struct Case {
    std::vector<std::string> options;
    std::string said;
  };
  const Case cases[] = {
      {{"--trace", "/nonexistent/directory/cat.trace"}, "veltrano: cannot open the trace /nonexistent/directory/"},
      {{"--rig-server", std::to_string(taken.port())}, "veltrano: rig server: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    std::vector<std::string> command{VELTRANO_E2E_PROGRAM};
    command.insert(command.end(), c.options.begin(), c.options.end());
    // No settings file of the tester's.
    const CommandResult result = runCommand(command, {"XDG_CONFIG_HOME=/nonexistent"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.output.starts_with(c.said)) << result.output;
    EXPECT_EQ(result.output.find("\x1b"), std::string::npos) << "the screen was drawn";
  }
}

}  // namespace
}  // namespace e2e
