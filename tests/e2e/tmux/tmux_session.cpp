#include "tmux_session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "process.h"

namespace e2e {

namespace {

// Time between two looks at the screen while waiting.
constexpr Millis kPollInterval{5};

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

std::string tmuxProgram() {
  const char* configured = std::getenv("VELTRANO_E2E_TMUX");
  return configured != nullptr && *configured != '\0' ? configured : "tmux";
}

bool tmuxAvailable() { return canRun(tmuxProgram()); }

TmuxSession::TmuxSession(std::string socketDirectory)
    : directory_(std::move(socketDirectory)), socket_(directory_ + "/tmux.sock") {}

TmuxSession::~TmuxSession() { killServer(); }

std::vector<std::string> TmuxSession::tmux(std::vector<std::string> arguments) const {
  std::vector<std::string> argv{tmuxProgram(), "-u", "-S", socket_, "-f", directory_ + "/tmux.conf"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

std::string TmuxSession::run(const std::vector<std::string>& arguments, int* status) const {
  // The server takes its locale from the client that starts it; a nested
  // $TMUX must not steer the client to some other server.
  const CommandResult r = runCommand(tmux(arguments), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX"});
  if (status != nullptr) *status = r.exitStatus;
  return r.output;
}

::testing::AssertionResult TmuxSession::start(const SessionOptions& options) {
  width_ = options.width;
  height_ = options.height;
  {
    std::ofstream conf(directory_ + "/tmux.conf");
    conf << "set -g status off\n"                  // all rows belong to the pane
         << "set -g remain-on-exit on\n"           // keep the pane to read its exit status
         << "set -g default-terminal " << options.term << "\n"
         << "set -g history-limit 0\n"
         << "set -g escape-time 0\n";
  }
  // The program runs under a small shell that writes down its exit status:
  // tmux 3.3 now and then never collects a pane's process and so never learns
  // its status (the pane is dead, #{pane_dead_status} stays empty).
  std::remove(exitStatusFile().c_str());
  std::vector<std::string> arguments{"new-session", "-d", "-s", "e2e",
                                     "-x", std::to_string(width_), "-y", std::to_string(height_),
                                     "env", "TERM=" + options.term, "LANG=" + options.locale,
                                     "LC_ALL=" + options.locale,
                                     "sh", "-c", "\"$@\"; echo $? > \"$0.new\" && mv \"$0.new\" \"$0\"",
                                     exitStatusFile()};
  arguments.insert(arguments.end(), options.command.begin(), options.command.end());
  int status = 0;
  const std::string output = run(arguments, &status);
  if (status != 0) {
    return ::testing::AssertionFailure() << "tmux new-session failed (" << status << "): " << output;
  }
  started_ = true;
  const std::string size = paneFormat("#{pane_width}x#{pane_height}");
  const std::string wanted = std::to_string(width_) + "x" + std::to_string(height_);
  if (size != wanted) {
    return ::testing::AssertionFailure() << "the pane is " << size << ", not " << wanted;
  }
  return ::testing::AssertionSuccess();
}

void TmuxSession::killServer() {
  if (!started_) return;
  started_ = false;
  run({"kill-server"});
}

void TmuxSession::type(const std::string& text) {
  int status = 0;
  const std::string output = run({"send-keys", "-t", target_, "-l", text}, &status);
  EXPECT_EQ(status, 0) << "tmux send-keys -l \"" << text << "\": " << output;
}

void TmuxSession::press(const std::string& keyName) {
  int status = 0;
  const std::string output = run({"send-keys", "-t", target_, keyName}, &status);
  EXPECT_EQ(status, 0) << "tmux send-keys " << keyName << ": " << output;
}

ScreenCapture TmuxSession::capture() const {
  return ScreenCapture(run({"capture-pane", "-p", "-N", "-t", target_}), width_, height_);
}

ScreenCapture TmuxSession::captureWithStyles() const {
  return ScreenCapture(run({"capture-pane", "-p", "-e", "-N", "-t", target_}), width_, height_);
}

std::string TmuxSession::paneFormat(const std::string& format) const {
  return trimmed(run({"display-message", "-p", "-t", target_, format}));
}

::testing::AssertionResult TmuxSession::waitUntil(const std::string& what,
                                                  const std::function<bool(const ScreenCapture&)>& holds,
                                                  Millis timeout, bool withStyles) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    last_ = withStyles ? captureWithStyles() : capture();
    if (holds(last_)) return ::testing::AssertionSuccess();
    if (Clock::now() > deadline) {
      return ::testing::AssertionFailure()
             << "waited " << timeout.count() << " ms for " << what << "; the screen shows:\n"
             << last_.dump();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

::testing::AssertionResult TmuxSession::waitForTextAt(int row, int column, const std::string& text,
                                                      Millis timeout) {
  // The text's length in cells: UTF-8 continuation bytes do not count.
  int cells = 0;
  for (unsigned char c : text) cells += (c & 0xC0) != 0x80 ? 1 : 0;
  std::ostringstream what;
  what << "\"" << text << "\" at row " << row << ", column " << column;
  return waitUntil(what.str(), [&](const ScreenCapture& s) { return s.text(row, column, cells) == text; },
                   timeout);
}

::testing::AssertionResult TmuxSession::waitForText(int row, const std::string& text, Millis timeout) {
  std::ostringstream what;
  what << "\"" << text << "\" " << (row == 0 ? std::string("on the screen") : "on row " + std::to_string(row));
  return waitUntil(what.str(),
                   [&](const ScreenCapture& s) { return row == 0 ? s.contains(text) : s.rowContains(row, text); },
                   timeout);
}

::testing::AssertionResult TmuxSession::waitForExit(int& exitStatus, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The status is written once the program has ended; the pane is dead once
    // the shell around it has gone too and tmux has seen the terminal close.
    std::ifstream status(exitStatusFile());
    std::string text;
    if (status && std::getline(status, text) && !text.empty() && paneFormat("#{pane_dead}") == "1") {
      exitStatus = std::atoi(text.c_str());
      last_ = capture();
      return ::testing::AssertionSuccess();
    }
    if (Clock::now() > deadline) {
      last_ = capture();
      return ::testing::AssertionFailure() << "waited " << timeout.count()
                                           << " ms for the program to end (exit status \"" << text
                                           << "\", pane dead \"" << paneFormat("#{pane_dead}")
                                           << "\"); the screen shows:\n"
                                           << last_.dump();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxSession::exitStatusFile() const { return directory_ + "/exit-status"; }

}  // namespace e2e
