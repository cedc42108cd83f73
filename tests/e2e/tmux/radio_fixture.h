// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture of the end-to-end tests: a directory of the test's own, the
// simulated TS-850S on a pseudo-terminal linked into it, and veltrano in a
// tmux pane of its own talking to that radio.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "screen_capture.h"
#include "tmux_session.h"

namespace e2e {

// The frequency of the radio screen's frequency field (" 14.195.00") in
// 10-Hz units, and back. -1 if the field does not read as a frequency.
long frequencyFromField(const std::string& field);
std::string frequencyField(long tenHz);

class VeltranoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts ts850sim with --no-pacing --latency 0, a still S-meter, a link in
  // the test's directory and the given further options, and waits until the
  // link is there.
  ::testing::AssertionResult startRadio(const std::vector<std::string>& extraOptions = {});
  // Starts veltrano in tmux with the given arguments (by default the radio's
  // link as COM1) and waits for the title screen's port question.
  ::testing::AssertionResult startProgram(std::vector<std::string> arguments = {}, int width = 80, int height = 25,
                                          const std::string& term = "tmux-256color");
  // The same, with a small shell around the program that notes the
  // terminal's modes (stty -g) before and after it and the program's process
  // id, for the tests of how the program leaves the terminal. The shell ends,
  // with the program's exit status, on Enter after the program has ended.
  // `environment`: NAME=value settings for the program alone.
  ::testing::AssertionResult startProgramWatched(std::vector<std::string> arguments = {},
                                                 const std::vector<std::string>& environment = {});
  // Any command line in the 80x25 pane (a shell that runs the program more
  // than once, say), waiting for the program's port question as above.
  ::testing::AssertionResult startCommand(std::vector<std::string> command);
  // Waits until the program started by startProgramWatched has ended.
  ::testing::AssertionResult waitForWatchedEnd();
  // "before" or "after" the program; empty until noted.
  std::string terminalModes(const std::string& when) const;
  // The program's process id, once it has started under startProgramWatched; -1 before.
  int programPid() const;

  // Answers the port question with "1" and waits until the radio screen shows
  // VFO A with a frequency and a mode (the first status reply has been shown).
  ::testing::AssertionResult chooseComPort1();
  // Radio, program and port 1: the usual start of a test.
  ::testing::AssertionResult startAtRadioScreen(const std::vector<std::string>& radioOptions = {});

  // Presses a key that opens a dialog and waits for its question on the
  // message row (row 13, from the given column). The key is sent again if the
  // question does not come: every dialog used here ignores its own key.
  ::testing::AssertionResult openDialog(const std::string& key, int column, const std::string& question);

  // The settings file the programs of the test read (XDG_CONFIG_HOME is the
  // test's own): written with the given lines.
  void writeSettingsFile(const std::string& text) const;

  TmuxSession& screen() { return *session_; }
  const std::string& directory() const { return directory_; }
  std::string radioLink() const { return directory_ + "/radio"; }
  // What the radio saw and said (ts850sim --trace).
  std::string radioTrace() const;
  // The radio's trace shows TEXT within the time: the simulated radio's
  // trace file can be written after the screen has shown what it caused.
  // From: where in the trace to look from (its size at an earlier moment).
  ::testing::AssertionResult waitForTrace(const std::string& text, std::size_t from = 0,
                                          Millis timeout = kScreenTimeout) const;
  // Ends the simulated radio: the port's other end goes away, as when a
  // USB adapter is pulled out.
  void stopRadio();

 private:
  ::testing::AssertionResult startInPane(std::vector<std::string> command, int width, int height,
                                         const std::string& term);

  std::string directory_;
  std::unique_ptr<TmuxSession> session_;
  ChildProcess radio_;
  bool radioStarted_ = false;
};

}  // namespace e2e
