// Leaving the program: the quit key on the radio screen, and the port error
// prompt when the chosen port cannot be opened.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace e2e
