// Alt-S as an operator uses it: a shell on the same terminal, Ctrl-C for the
// shell alone, and the radio screen back after exit.
#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

using ShellKey = VeltranoTest;

TEST_F(ShellKey, ShellOnTheSameTerminalThenBackToTheRadioScreen) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
  screen().press("M-s");
  ASSERT_TRUE(screen().waitUntil("the shell's greeting", [](const ScreenCapture& s) {
    return s.contains("Enter 'EXIT' to return to VELTRANO") && !s.contains("KENWOOD VELTRANO");
  }));
  screen().type("echo shell-$((6*7))");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitUntil("the shell's answer", [](const ScreenCapture& s) { return s.contains("shell-42"); }));
  // Ctrl-C belongs to the shell: the program goes on. What is typed while
  // the shell is still busy with the "^C" may be lost (the first letters
  // of a line went missing under load), so the line is typed again until
  // the shell has answered it.
  screen().press("C-c");
  ::testing::AssertionResult answered = ::testing::AssertionFailure();
  for (int attempt = 0; attempt < 5 && !answered; ++attempt) {
    screen().type("echo still-$((1+1))");
    screen().press("Enter");
    answered = screen().waitUntil(
        "the shell after Ctrl-C", [](const ScreenCapture& s) { return s.contains("still-2"); }, Millis(3000));
  }
  ASSERT_TRUE(answered);
  screen().type("exit");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {15, 2, "F1:  RCVE SOURCE"}, {4, 39, "VFO A  - "}}));
  // The keys work as before.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
}

}  // namespace
}  // namespace e2e
