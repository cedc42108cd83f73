// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

namespace fs = std::filesystem;

// A test's own directory. The tmux socket lives in it, and socket paths are
// short, so a long $TMPDIR gives way to /tmp.
std::string makeTestDirectory() {
  std::string base = fs::temp_directory_path().string();
  // With a base of at most 60 characters the directory's path stays within 80, because the part
  // appended below adds 20.
  if (base.size() > 60) base = "/tmp";
  std::string pattern = base + "/veltrano-e2e-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern itself. On failure the empty string is
  // returned, which SetUp asserts against.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// A file that does not exist reads as empty text, and the callers use that to mean "not yet
// written".
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks back over count + 1 newlines, since the first one found normally ends the last line. For
// "a\nb\nc\n" and a count of 1 it stops at the newline after b and returns "c\n". Text with fewer
// lines comes back whole.
std::string lastLines(const std::string& text, int count) {
  std::size_t at = text.size();
  for (int n = 0; n <= count && at != std::string::npos && at > 0; ++n) {
    at = text.rfind('\n', at - 1);
  }
  return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace

long frequencyFromField(const std::string& field) {
  std::string digits;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c != ' ' && c != '.') {
      return -1;
    }
  }
  // The length is tested first, so that the index of the second point is valid. " 14.195.00" gives
  // 1419500; a blank field with only its points has too few digits and gives -1.
  if (field.size() != 10 || digits.size() < 5 || field[field.size() - 3] != '.') return -1;
  return std::stol(digits);
}

std::string frequencyField(long tenHz) {
  const std::string s = " " + std::to_string(tenHz);
  switch (s.size()) {
    case 8:
      return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 2);
    case 7:
      return " " + s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 2);
    case 6:
      return "   ." + s.substr(1, 3) + "." + s.substr(4, 2);
    default:
      return s;
  }
}

void VeltranoTest::SetUp() {
  if (!tmuxAvailable()) {
    GTEST_SKIP() << "tmux (" << tmuxProgram() << ") is not available";
  }
  adoptOrphans();
  directory_ = makeTestDirectory();
  ASSERT_FALSE(directory_.empty()) << "cannot make a directory for the test";
  // Every program the test starts, in tmux or not, reads the test's own
  // settings file (none unless the test writes one), never the tester's.
  ::setenv("XDG_CONFIG_HOME", (directory_ + "/config").c_str(), 1);
  session_ = std::make_unique<TmuxSession>(directory_);
}

void VeltranoTest::TearDown() {
  // The log lies in the test's directory, so it has to be printed before the directory is removed
  // below.
  if (HasFailure() && radioStarted_) {
    std::cout << "--- the radio's last traffic (ts850sim --trace) ---\n"
              << lastLines(radioTrace(), 30) << "--- end of traffic ---\n";
  }
  if (session_) session_->killServer();
  radio_.stop();
  // The program in the pane ends with its terminal; whatever is still there
  // after a while is stopped by force.
  const int killed = endAllChildren(Millis(3000));
  // A process that outlives the wait fails the test, even if all its other checks passed.
  EXPECT_EQ(killed, 0) << "processes had to be killed at the end of the test";
  if (!directory_.empty()) {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
}

void VeltranoTest::stopRadio() { radio_.stop(); }

void VeltranoTest::writeSettingsFile(const std::string& text) const {
  fs::create_directories(directory_ + "/config/veltrano");
  std::ofstream(directory_ + "/config/veltrano/veltrano.conf") << text;
}

std::string VeltranoTest::radioTrace() const { return readFile(directory_ + "/radio.log"); }

::testing::AssertionResult VeltranoTest::waitForTrace(const std::string& text, std::size_t from, Millis timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string trace = radioTrace();
    if (trace.find(text, from) != std::string::npos) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= end)
      return ::testing::AssertionFailure() << "the radio's trace never showed \"" << text << "\":\n"
                                           << trace.substr(std::min(from, trace.size()));
    std::this_thread::sleep_for(Millis(20));
  }
}

::testing::AssertionResult VeltranoTest::startRadio(const std::vector<std::string>& extraOptions) {
  // The S-meter needle is held still, so that a test that reads the meter
  // or the radio's traffic sees only what it caused. Options given later
  // override this.
  std::vector<std::string> argv{VELTRANO_E2E_RADIO, "--no-pacing", "--latency", "0",        "--meter-ms",
                                "3600000",          "--trace",     "--link",    radioLink()};
  argv.insert(argv.end(), extraOptions.begin(), extraOptions.end());
  if (!radio_.start(argv, directory_ + "/radio.log")) {
    return ::testing::AssertionFailure() << "cannot start " << VELTRANO_E2E_RADIO;
  }
  radioStarted_ = true;
  // The radio prints its device's path once the link is made and it listens.
  const auto deadline = Clock::now() + kScreenTimeout;
  for (;;) {
    std::error_code ignored;
    if (fs::exists(radioLink(), ignored) && radioTrace().find('\n') != std::string::npos) {
      return ::testing::AssertionSuccess();
    }
    if (!radio_.running()) {
      return ::testing::AssertionFailure() << "ts850sim ended at once: " << radioTrace();
    }
    if (Clock::now() > deadline) {
      return ::testing::AssertionFailure() << "ts850sim made no link at " << radioLink() << ": " << radioTrace();
    }
    std::this_thread::sleep_for(Millis(5));
  }
}

::testing::AssertionResult VeltranoTest::startProgram(std::vector<std::string> arguments, int width, int height,
                                                      const std::string& term) {
  if (arguments.empty()) arguments = {"--com1", radioLink()};
  std::vector<std::string> command{VELTRANO_E2E_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return startInPane(std::move(command), width, height, term);
}

::testing::AssertionResult VeltranoTest::startProgramWatched(std::vector<std::string> arguments,
                                                             const std::vector<std::string>& environment) {
  if (arguments.empty()) arguments = {"--com1", radioLink()};
  // The shell stays through Ctrl-C and Ctrl-\ typed at the program, notes
  // the modes the program left behind, and keeps the pane alive until Enter,
  // so that the terminal can be looked at (a dead pane's cursor is hidden).
  const char* script =
      "trap : INT QUIT\n"
      "d=$1; shift\n"
      "stty -g > \"$d/stty-before\"\n"
      "sh -c 'echo $$ > \"$0/program.pid\"; exec \"$@\"' \"$d\" \"$@\"\n"
      "s=$?\n"
      "stty -g > \"$d/stty-after\"\n"
      "read more\n"
      "exit $s\n";
  // The second "sh" becomes $0 and the directory $1; after the shift, "$@" is env, its settings
  // and the program's command line.
  std::vector<std::string> command{"sh", "-c", script, "sh", directory_, "env"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(VELTRANO_E2E_PROGRAM);
  command.insert(command.end(), arguments.begin(), arguments.end());
  return startInPane(std::move(command), 80, 25, "tmux-256color");
}

::testing::AssertionResult VeltranoTest::startCommand(std::vector<std::string> command) {
  return startInPane(std::move(command), 80, 25, "tmux-256color");
}

::testing::AssertionResult VeltranoTest::waitForWatchedEnd() {
  return session_->waitUntil("the program to end",
                             [&](const ScreenCapture&) { return !terminalModes("after").empty(); });
}

std::string VeltranoTest::terminalModes(const std::string& when) const {
  std::string modes = readFile(directory_ + "/stty-" + when);
  while (!modes.empty() && (modes.back() == '\n' || modes.back() == ' ')) modes.pop_back();
  return modes;
}

int VeltranoTest::programPid() const {
  const std::string text = readFile(directory_ + "/program.pid");
  return text.empty() ? -1 : std::atoi(text.c_str());
}

::testing::AssertionResult VeltranoTest::startInPane(std::vector<std::string> command, int width, int height,
                                                     const std::string& term) {
  SessionOptions options;
  options.width = width;
  options.height = height;
  options.term = term;
  options.command = std::move(command);
  if (auto started = session_->start(options); !started) return started;
  // The port question is the last thing drawn on the title screen.
  return session_->waitForScreen(
      {{22, 3, " Which Comport is your IF-232C connected to ?  Comport (1)"}, {23, 50, "Comport (3)   Comport (4)"}});
}

::testing::AssertionResult VeltranoTest::chooseComPort1() {
  session_->type("1");
  return session_->waitUntil("the radio screen with VFO A, its frequency and its mode", [](const ScreenCapture& s) {
    return s.text(4, 39, 9) == "VFO A  - " && frequencyFromField(s.text(4, 48, 10)) > 0 && s.text(4, 72, 2) != "  ";
  });
}

::testing::AssertionResult VeltranoTest::startAtRadioScreen(const std::vector<std::string>& radioOptions) {
  // The radio comes first because the program is given its link, which exists once startRadio has
  // succeeded.
  if (auto r = startRadio(radioOptions); !r) return r;
  if (auto r = startProgram(); !r) return r;
  return chooseComPort1();
}

::testing::AssertionResult VeltranoTest::openDialog(const std::string& key, int column, const std::string& question) {
  return session_->sendUntil(key, {{13, column, question}});
}

}  // namespace e2e
