// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One program in one tmux pane, driven like a user at a terminal: keys go in
// with send-keys, the screen comes back with capture-pane. Every session has
// its own tmux server on a socket in a directory of the test's own, so tests
// running side by side never see each other. The server runs in the
// foreground as a child of the test (tmux -D), so it goes when the test goes,
// however the test ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "process.h"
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

// Something the screen must show: text at (row, column); column 0 means
// anywhere on the row, row 0 anywhere on the screen. With absent set, the
// text must not be there.
struct Shown {
  int row = 0;
  int column = 0;
  std::string text;
  bool absent = false;
};
inline Shown notShown(int row, std::string text) { return Shown{row, 0, std::move(text), true}; }

// One cell's glyph and colours (the PC colour numbers of screen_capture.h).
struct Styled {
  int row = 0;
  int column = 0;
  std::string glyph;
  int foreground = 0;
  int background = 0;
  bool blink = false;
};

bool holds(const ScreenCapture& screen, const Shown& shown);
bool holds(const ScreenCapture& screen, const Styled& styled);
std::string describe(const Shown& shown);
std::string describe(const Styled& styled, const ScreenCapture& screen);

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

  // One key: a single character is typed as it is, anything longer is a
  // key name for press().
  void send(const std::string& key);
  // Sends a key and waits for the screen to show what is expected; sends it
  // again (up to `attempts` times in all) if it does not. The program throws
  // away keys typed while it is busy with the previous one, and some keys
  // change nothing that could be waited for first, so a key may be lost;
  // only for keys that do no harm when they arrive twice.
  ::testing::AssertionResult sendUntil(const std::string& key, const std::vector<Shown>& expected, int attempts = 5,
                                       Millis perAttempt = Millis(2000));

  ScreenCapture capture() const;            // text only
  ScreenCapture captureWithStyles() const;  // text with colours (capture-pane -e)

  // Captures until the predicate holds or the time runs out; on time-out the
  // failure names what was awaited and shows the last screen.
  ::testing::AssertionResult waitUntil(const std::string& what, const std::function<bool(const ScreenCapture&)>& holds,
                                       Millis timeout = kScreenTimeout, bool withStyles = false);

  // Waits until everything listed is on the screen at once. The program
  // draws a screen in pieces and tmux may be half-way through one, so every
  // check of a test is made this way rather than on a single capture.
  ::testing::AssertionResult waitForScreen(const std::vector<Shown>& expected, Millis timeout = kScreenTimeout);
  ::testing::AssertionResult waitForStyles(const std::vector<Styled>& expected, Millis timeout = kScreenTimeout);

  // Waits for the program in the pane to end; gives its exit status.
  ::testing::AssertionResult waitForExit(int& exitStatus, Millis timeout = kScreenTimeout);
  // Q typed until the program ends (a busy program may miss a key), five
  // times at most; the exit status, or -1 when it did not end.
  int quitWithQ();

  // tmux's view of the pane, e.g. "#{pane_width}x#{pane_height}".
  std::string paneFormat(const std::string& format) const;

  // Waits until tmux's view of the pane reads as expected, e.g.
  // waitForPane("#{alternate_on}", "0").
  ::testing::AssertionResult waitForPane(const std::string& format, const std::string& expected,
                                         Millis timeout = kScreenTimeout);

  // Gives the window, and so the pane, another size; the program in it gets
  // a SIGWINCH.
  ::testing::AssertionResult resize(int width, int height);

  // The last screen captured by a wait, for messages.
  const ScreenCapture& lastScreen() const { return last_; }

 private:
  std::vector<std::string> tmux(std::vector<std::string> arguments) const;
  std::string run(const std::vector<std::string>& arguments, int* status = nullptr) const;
  std::string exitStatusFile() const;
  // Waits until every item holds on one capture; on time-out lists those
  // that do not.
  template <typename Item>
  ::testing::AssertionResult waitForAll(const std::vector<Item>& expected, Millis timeout, bool withStyles);

  std::string directory_;
  std::string socket_;
  ChildProcess server_;
  std::string target_ = "e2e:0.0";
  int width_ = 80;
  int height_ = 25;
  bool started_ = false;
  ScreenCapture last_;
};

}  // namespace e2e
