#pragma once
// One program in one tmux pane, driven like a user at a terminal: keys go in
// with send-keys, the screen comes back with capture-pane. Every session has
// its own tmux server on a socket in a directory of the test's own, so tests
// running side by side never see each other.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "screen_capture.h"

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// How long a test waits for something to appear on the screen before it
// gives up. Generous, because a loaded machine can be slow; passing tests
// never wait for it.
inline constexpr Millis kScreenTimeout{10000};

// The tmux program the tests use: $VELTRANO_E2E_TMUX, else "tmux" on PATH.
std::string tmuxProgram();
bool tmuxAvailable();

struct SessionOptions {
  int width = 80;
  int height = 25;
  // tmux-256color: the terminal tmux emulates. It has no back-colour erase,
  // so the program paints coloured blanks cell by cell and capture-pane
  // reports the colour of every cell (cells cleared by an erase with a
  // colour come back without it).
  std::string term = "tmux-256color";
  std::string locale = "C.UTF-8";
  std::vector<std::string> command;  // program and its arguments
};

class TmuxSession {
 public:
  // socketDirectory: where the server's socket and configuration go.
  explicit TmuxSession(std::string socketDirectory);
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession();

  // Starts the server and the program in a detached session of the given
  // size. The pane stays after the program ends, so its last screen can be
  // read.
  ::testing::AssertionResult start(const SessionOptions& options);
  void killServer();

  // Typed text, sent as it is (send-keys -l).
  void type(const std::string& text);
  // Keys by tmux's names: "Enter", "Escape", "F4", "Up", "PageDown", "M-e".
  void press(const std::string& keyName);

  ScreenCapture capture() const;             // text only
  ScreenCapture captureWithStyles() const;   // text with colours (capture-pane -e)

  // Captures until the predicate holds or the time runs out; on time-out the
  // failure names what was awaited and shows the last screen.
  ::testing::AssertionResult waitUntil(const std::string& what,
                                       const std::function<bool(const ScreenCapture&)>& holds,
                                       Millis timeout = kScreenTimeout, bool withStyles = false);
  // Waits for text to stand at (row, column).
  ::testing::AssertionResult waitForTextAt(int row, int column, const std::string& text,
                                           Millis timeout = kScreenTimeout);
  // Waits for text to stand anywhere on a row (row 0: anywhere on the screen).
  ::testing::AssertionResult waitForText(int row, const std::string& text,
                                         Millis timeout = kScreenTimeout);

  // Waits for the program in the pane to end; gives its exit status.
  ::testing::AssertionResult waitForExit(int& exitStatus, Millis timeout = kScreenTimeout);

  // tmux's view of the pane, e.g. "#{pane_width}x#{pane_height}".
  std::string paneFormat(const std::string& format) const;

  // The last screen captured by a wait, for messages.
  const ScreenCapture& lastScreen() const { return last_; }

 private:
  std::vector<std::string> tmux(std::vector<std::string> arguments) const;
  std::string run(const std::vector<std::string>& arguments, int* status = nullptr) const;
  std::string exitStatusFile() const;

  std::string directory_;
  std::string socket_;
  std::string target_ = "e2e:0.0";
  int width_ = 80;
  int height_ = 25;
  bool started_ = false;
  ScreenCapture last_;
};

}  // namespace e2e
