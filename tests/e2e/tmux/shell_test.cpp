// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-S as an operator uses it: a shell on the same terminal, Ctrl-C for the
// shell alone, and the radio screen back after exit. A shell without job
// control cannot wedge the program with Ctrl-Z, and a hang-up or SIGTERM
// while the shell runs ends both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "radio_fixture.h"

namespace e2e {
namespace {

class ShellKey : public VeltranoTest {
 protected:
  // Alt-S, then waits until the shell runs; its process id (-1 if it never did).
  int openShell();
  // The program watched, with a shell without job control; a signal to the
  // program while that shell runs ends both, and the terminal is as before.
  void signalEndsShellAndProgram(int sig);
};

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
  ASSERT_TRUE(
      screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {15, 2, "F1:  RCVE SOURCE"}, {4, 39, "VFO A  - "}}));
  // The keys work as before.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
}

// A $SHELL that is not there: the radio screen stays, with the reason on
// the message row until the next key, and the step box shows the step the
// arrows tune by.
TEST_F(ShellKey, AShellThatCannotStartSaysWhyAndTheRadioScreenStays) {
  ASSERT_TRUE(startRadio());
  const std::string missing = directory() + "/no-such-shell";
  ASSERT_TRUE(startCommand({"env", "SHELL=" + missing, VELTRANO_E2E_PROGRAM, "--com1", radioLink()}));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().sendUntil("Right", {{6, 27, "100  HZ"}}));
  ASSERT_TRUE(screen().sendUntil("M-s", {{13, 1, " NO SHELL: " + missing + ": No such file or directory"}}));
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {15, 2, "F1:  RCVE SOURCE"}, {6, 27, "100  HZ"}}));
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}, notShown(13, "NO SHELL")}));
}

// A $SHELL with no job control: it notes its process id and becomes a
// sleep that takes no keys.
std::string writeShellWithoutJobControl(const std::string& directory) {
  const std::string path = directory + "/nojobs.sh";
  std::ofstream(path) << "#!/bin/sh\necho $$ > \"" << directory << "/shell.pid.new\"\nmv \"" << directory
                      << "/shell.pid.new\" \"" << directory << "/shell.pid\"\nexec sleep 1000\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

int pidIn(const std::string& path) {
  std::ifstream in(path);
  int pid = -1;
  in >> pid;
  return pid;
}

// Gone, not merely ended: nobody waits for it any more either.
::testing::AssertionResult processGone(int pid) {
  const auto deadline = Clock::now() + kScreenTimeout;
  while (::kill(pid, 0) == 0) {
    if (Clock::now() > deadline) return ::testing::AssertionFailure() << "process " << pid << " is still there";
    std::this_thread::sleep_for(Millis(10));
  }
  return ::testing::AssertionSuccess();
}

// Under a login shell with job control, so that Ctrl-Z does stop the shell
// the program runs (in an orphaned process group the kernel would not).
TEST_F(ShellKey, CtrlZOnAShellWithoutJobControlNeitherWedgesKeysNorSigterm) {
  ASSERT_TRUE(startRadio());
  const std::string shell = writeShellWithoutJobControl(directory());
  SessionOptions options;
  options.command = {"env", "PS1=$ ", "ENV=", "sh", "-i"};
  ASSERT_TRUE(screen().start(options));
  ASSERT_TRUE(screen().waitForScreen({{1, 1, "$ "}}));
  screen().type("cd " + directory() + " && sh -c 'echo $$ > program.pid; exec env SHELL=" + shell + " " +
                VELTRANO_E2E_PROGRAM + " --com1 radio'; echo ended-$?");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{23, 50, "Comport (3)   Comport (4)"}}));
  ASSERT_TRUE(chooseComPort1());

  // Ctrl-Z stops the shell, which cannot hand it on; Ctrl-C still ends it.
  const int first = openShell();
  ASSERT_GT(first, 0);
  screen().press("C-z");
  screen().press("C-c");
  ASSERT_TRUE(processGone(first));
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {15, 2, "F1:  RCVE SOURCE"}}));

  // And SIGTERM after a Ctrl-Z ends the shell and the program.
  const int second = openShell();
  ASSERT_GT(second, 0);
  screen().press("C-z");
  ASSERT_EQ(::kill(programPid(), SIGTERM), 0);
  ASSERT_TRUE(screen().waitUntil("the program's end", [](const ScreenCapture& s) {
    return s.contains("ended-" + std::to_string(128 + SIGTERM));
  }));
  EXPECT_TRUE(processGone(second));
}

int ShellKey::openShell() {
  std::remove((directory() + "/shell.pid").c_str());
  screen().press("M-s");
  int pid = -1;
  if (!screen().waitUntil("the shell to run",
                          [&](const ScreenCapture&) { return (pid = pidIn(directory() + "/shell.pid")) > 0; })) {
    return -1;
  }
  return pid;
}

void ShellKey::signalEndsShellAndProgram(int sig) {
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgramWatched({}, {"SHELL=" + writeShellWithoutJobControl(directory())}));
  ASSERT_TRUE(chooseComPort1());
  const int shell = openShell();
  ASSERT_GT(shell, 0);
  ASSERT_EQ(::kill(programPid(), sig), 0);
  ASSERT_TRUE(waitForWatchedEnd());
  EXPECT_TRUE(processGone(shell));
  EXPECT_FALSE(terminalModes("before").empty());
  EXPECT_EQ(terminalModes("after"), terminalModes("before"));
  EXPECT_EQ(screen().paneFormat("#{alternate_on}"), "0");
  screen().press("Enter");
  int status = -1;
  ASSERT_TRUE(screen().waitForExit(status));
  EXPECT_EQ(status, 128 + sig);
}

TEST_F(ShellKey, SigtermWhileTheShellRunsEndsTheShellThenTheProgram) { signalEndsShellAndProgram(SIGTERM); }

TEST_F(ShellKey, AHangUpWhileTheShellRunsEndsBoth) { signalEndsShellAndProgram(SIGHUP); }

}  // namespace
}  // namespace e2e
