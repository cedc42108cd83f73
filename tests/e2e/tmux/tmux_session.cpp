// SPDX-License-Identifier: GPL-3.0-or-later
#include "tmux_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "process.h"

namespace e2e {

namespace {

// Time between two looks at the screen while waiting.
constexpr Millis kPollInterval{5};

// A UTF-8 locale for tmux, and no $TMUX of a tmux the tests run in.
const std::vector<std::string> kTmuxEnvironment{"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX"};

// Only the tail is cut, so a text of nothing but blanks becomes empty and leading blanks stay.
// tmux ends its answer with a newline; without this, "1\n" would never equal the "1" that
// waitForExit and waitForPane compare with.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

int cellsOf(const std::string& text) {
  int cells = 0;
  for (unsigned char c : text) cells += (c & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

}  // namespace

// Row 0 is tested first and wins over any column: the text may then be anywhere on the screen.
// Column 0 searches one row, and otherwise the text must stand exactly at the given cell.
bool holds(const ScreenCapture& screen, const Shown& shown) {
  bool there = false;
  if (shown.row == 0) {
    there = screen.contains(shown.text);
  } else if (shown.column == 0) {
    there = screen.rowContains(shown.row, shown.text);
  } else {
    there = screen.text(shown.row, shown.column, cellsOf(shown.text)) == shown.text;
  }
  // An exclusive or: a text that is there but wanted absent gives false, and one that is neither
  // there nor wanted gives true.
  return there != shown.absent;
}

// Bold is not compared, so a bold cell still matches. The capture has to come from
// captureWithStyles, since the plain one carries no colours.
bool holds(const ScreenCapture& screen, const Styled& styled) {
  const Cell& cell = screen.at(styled.row, styled.column);
  return cell.glyph == styled.glyph && cell.style.foreground == styled.foreground &&
         cell.style.background == styled.background && cell.style.blink == styled.blink;
}

// Follows the same order of cases as holds, row 0 before column 0; the two must change together or
// a failure would name the wrong place.
std::string describe(const Shown& shown) {
  std::ostringstream out;
  out << (shown.absent ? "no \"" : "\"") << shown.text << "\"";
  if (shown.row == 0) {
    out << " on the screen";
  } else if (shown.column == 0) {
    out << " on row " << shown.row;
  } else {
    out << " at row " << shown.row << ", column " << shown.column;
  }
  return out.str();
}

// The shown style may say "bold" where the wanted one does not; holds ignores that, so the
// mismatch lies in the glyph, the colours or the blinking.
std::string describe(const Styled& styled, const ScreenCapture& screen) {
  const Cell& cell = screen.at(styled.row, styled.column);
  CellStyle wanted{styled.foreground, styled.background};
  wanted.blink = styled.blink;
  std::ostringstream out;
  out << "cell (" << styled.row << ", " << styled.column << ") should show \"" << styled.glyph << "\" in "
      << describe(wanted) << " but shows \"" << cell.glyph << "\" in " << describe(cell.style);
  return out.str();
}

// An empty variable counts as unset, and the null test has to come before the look at the first
// character.
std::string tmuxProgram() {
  const char* configured = std::getenv("VELTRANO_E2E_TMUX");
  return configured != nullptr && *configured != '\0' ? configured : "tmux";
}

bool tmuxAvailable() { return canRun(tmuxProgram()); }

// The socket path is built from directory_, not from the parameter, which has been moved from by
// then. This needs directory_ to be declared before socket_ in the class, as members are
// initialised in that order.
TmuxSession::TmuxSession(std::string socketDirectory)
    : directory_(std::move(socketDirectory)), socket_(directory_ + "/tmux.sock") {}

TmuxSession::~TmuxSession() { killServer(); }

// Each command names this session's own socket, which keeps it away from any other tmux server of
// the user. The configuration file matters only to the call that starts the server.
std::vector<std::string> TmuxSession::tmux(std::vector<std::string> arguments) const {
  std::vector<std::string> argv{tmuxProgram(), "-u", "-S", socket_, "-f", directory_ + "/tmux.conf"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

// The output comes back whether or not the command succeeded; a caller that must tell the
// difference passes status.
std::string TmuxSession::run(const std::vector<std::string>& arguments, int* status) const {
  const CommandResult r = runCommand(tmux(arguments), kTmuxEnvironment);
  if (status != nullptr) *status = r.exitStatus;
  return r.output;
}

::testing::AssertionResult TmuxSession::start(const SessionOptions& options) {
  width_ = options.width;
  height_ = options.height;
  {
    // The inner block closes the stream, so the settings are on disk before the server reads them.
    std::ofstream conf(directory_ + "/tmux.conf");
    conf << "set -g status off\n"         // all rows belong to the pane
         << "set -g remain-on-exit on\n"  // keep the pane's last screen
         << "set -g default-terminal " << options.term << "\n"
         << "set -g history-limit 0\n"
         << "set -g escape-time 0\n";
  }
  // A status left by an earlier start could otherwise be taken by waitForExit for that of the new
  // program.
  std::remove(exitStatusFile().c_str());
  // The server first, and only once its socket is there: a client that
  // finds no server would start one of its own in the background.
  if (!server_.start(tmux({"-D"}), directory_ + "/tmux-server.log", kTmuxEnvironment)) {
    return ::testing::AssertionFailure() << "cannot start " << tmuxProgram();
  }
  // Set before the wait for the socket, so that killServer also stops a server that started but
  // never made one.
  started_ = true;
  const auto deadline = Clock::now() + kScreenTimeout;
  for (;;) {
    // With an error code, exists reports trouble as false instead of throwing, and the loop looks
    // again.
    std::error_code ignored;
    if (std::filesystem::exists(socket_, ignored)) break;
    if (!server_.running() || Clock::now() > deadline) {
      std::ifstream log(directory_ + "/tmux-server.log");
      std::ostringstream text;
      text << log.rdbuf();
      return ::testing::AssertionFailure() << "the tmux server made no socket at " << socket_ << ": " << text.str();
    }
    std::this_thread::sleep_for(kPollInterval);
  }

  // The program runs under a small shell that writes down its exit status:
  // tmux 3.3 now and then never collects a pane's process and so never learns
  // its status (the pane is dead, #{pane_dead_status} stays empty). The
  // shell outlives Ctrl-C and Ctrl-\ typed at the program (its traps leave
  // the program the keyboard signals' usual effect). It runs in the test's
  // own directory, where its files land.
  std::vector<std::string> arguments{"new-session",
                                     "-d",
                                     "-s",
                                     "e2e",
                                     "-c",
                                     directory_,
                                     "-x",
                                     std::to_string(width_),
                                     "-y",
                                     std::to_string(height_),
                                     "env",
                                     "TERM=" + options.term,
                                     "LANG=" + options.locale,
                                     "LC_ALL=" + options.locale,
                                     "sh",
                                     "-c",
                                     "trap : INT QUIT; \"$@\"; echo $? > \"$0.new\" && mv \"$0.new\" \"$0\"",
                                     exitStatusFile()};
  // The status file just before these words becomes $0 of the small shell and the command becomes
  // "$@", so an argument with a blank in it, such as "PS1=$ ", stays whole.
  arguments.insert(arguments.end(), options.command.begin(), options.command.end());
  int status = 0;
  const std::string output = run(arguments, &status);
  if (status != 0) {
    return ::testing::AssertionFailure() << "tmux new-session failed (" << status << "): " << output;
  }
  // Captures are laid out on width_ by height_ cells, so a pane of another size would put the
  // tests' rows and columns in the wrong place.
  const std::string size = paneFormat("#{pane_width}x#{pane_height}");
  const std::string wanted = std::to_string(width_) + "x" + std::to_string(height_);
  if (size != wanted) {
    return ::testing::AssertionFailure() << "the pane is " << size << ", not " << wanted;
  }
  return ::testing::AssertionSuccess();
}

void TmuxSession::killServer() {
  // Makes a second call, or the destructor after an explicit call, do nothing.
  if (!started_) return;
  started_ = false;
  run({"kill-server"});  // ends the program in the pane too
  server_.stop();
}

// With -l tmux takes the text literally: "Enter" is typed as five letters, where press would send
// the key. A failure is noted against the test, which goes on.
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

// The size is in bytes: "R" is typed, while "F10" and "PageDown" go out as key names.
void TmuxSession::send(const std::string& key) {
  if (key.size() == 1) {
    type(key);
  } else {
    press(key);
  }
}

::testing::AssertionResult TmuxSession::sendUntil(const std::string& key, const std::vector<Shown>& expected,
                                                  int attempts, Millis perAttempt) {
  ::testing::AssertionResult shown = ::testing::AssertionFailure();
  // The key goes out again after each perAttempt without the expected screen. Use this only where
  // a second press does no harm, since a slow program may still act on the first one.
  for (int attempt = 0; attempt < attempts && !shown; ++attempt) {
    send(key);
    shown = waitForScreen(expected, perAttempt);
  }
  if (shown) return shown;
  return ::testing::AssertionFailure() << "sent " << key << " " << attempts << " times; " << shown.message();
}

// -N keeps the blanks at the ends of rows, and -e in the styled variant below adds the colour
// sequences.
ScreenCapture TmuxSession::capture() const {
  return ScreenCapture(run({"capture-pane", "-p", "-N", "-t", target_}), width_, height_);
}

ScreenCapture TmuxSession::captureWithStyles() const {
  return ScreenCapture(run({"capture-pane", "-p", "-e", "-N", "-t", target_}), width_, height_);
}

std::string TmuxSession::paneFormat(const std::string& format) const {
  return trimmed(run({"display-message", "-p", "-t", target_, format}));
}

::testing::AssertionResult TmuxSession::waitForPane(const std::string& format, const std::string& expected,
                                                    Millis timeout) {
  // The pane is asked before the clock is read, so even a zero timeout gets one look.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::string now = paneFormat(format);
    if (now == expected) return ::testing::AssertionSuccess();
    if (Clock::now() > deadline) {
      last_ = capture();
      return ::testing::AssertionFailure() << "waited " << timeout.count() << " ms for " << format << " to be \""
                                           << expected << "\", it is \"" << now << "\"; the screen shows:\n"
                                           << last_.dump();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

::testing::AssertionResult TmuxSession::resize(int width, int height) {
  int status = 0;
  const std::string output =
      run({"resize-window", "-t", "e2e", "-x", std::to_string(width), "-y", std::to_string(height)}, &status);
  if (status != 0) return ::testing::AssertionFailure() << "tmux resize-window failed: " << output;
  // Changed only after tmux has accepted the new size; after a refusal, captures still use the old
  // one.
  width_ = width;
  height_ = height;
  const std::string size = paneFormat("#{pane_width}x#{pane_height}");
  const std::string wanted = std::to_string(width) + "x" + std::to_string(height);
  if (size != wanted) return ::testing::AssertionFailure() << "the pane is " << size << ", not " << wanted;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::waitUntil(const std::string& what,
                                                  const std::function<bool(const ScreenCapture&)>& holds,
                                                  Millis timeout, bool withStyles) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Kept in last_ so that waitForAll can report on the very capture that failed. The holds
    // called next is the caller's function, which hides the free functions of that name here.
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

namespace {
// Gives Shown the two-argument form that Styled has, so that waitForAll can describe either. It
// must stand before the template: argument-dependent lookup does not reach into an unnamed
// namespace.
std::string describe(const Shown& shown, const ScreenCapture&) { return describe(shown); }
}  // namespace

template <typename Item>
::testing::AssertionResult TmuxSession::waitForAll(const std::vector<Item>& expected, Millis timeout, bool withStyles) {
  auto result = waitUntil(
      withStyles ? "the colours" : "the screen",
      [&](const ScreenCapture& s) {
        // All items must hold in one and the same capture; an empty list succeeds at the first
        // look.
        for (const Item& e : expected)
          if (!holds(s, e)) return false;
        return true;
      },
      timeout, withStyles);
  if (result) return result;
  std::ostringstream missing;
  for (const Item& e : expected)
    if (!holds(last_, e)) missing << "  " << describe(e, last_) << "\n";
  return ::testing::AssertionFailure() << "waited " << timeout.count() << " ms; still not so:\n"
                                       << missing.str() << "the screen shows:\n"
                                       << last_.dump();
}

::testing::AssertionResult TmuxSession::waitForScreen(const std::vector<Shown>& expected, Millis timeout) {
  return waitForAll(expected, timeout, false);
}

::testing::AssertionResult TmuxSession::waitForStyles(const std::vector<Styled>& expected, Millis timeout) {
  return waitForAll(expected, timeout, true);
}

// Returns -1 if no exit was seen, as waitForExit leaves its argument alone on a timeout.
int TmuxSession::quitWithQ() {
  int status = -1;
  for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
    type("Q");
    waitForExit(status, Millis(3000));
  }
  return status;
}

::testing::AssertionResult TmuxSession::waitForExit(int& exitStatus, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // The status is written once the program has ended; the pane is dead once
    // the shell around it has gone too and tmux has seen the terminal close.
    std::ifstream status(exitStatusFile());
    std::string text;
    // The pane is asked only once a status can be read. The small shell moves the finished file
    // into place, so a half-written number is never seen.
    if (status && std::getline(status, text) && !text.empty() && paneFormat("#{pane_dead}") == "1") {
      exitStatus = std::atoi(text.c_str());
      // remain-on-exit keeps the dead pane, so its last screen can still be captured.
      last_ = capture();
      return ::testing::AssertionSuccess();
    }
    if (Clock::now() > deadline) {
      last_ = capture();
      return ::testing::AssertionFailure()
             << "waited " << timeout.count() << " ms for the program to end (exit status \"" << text
             << "\", pane dead \"" << paneFormat("#{pane_dead}") << "\"); the screen shows:\n"
             << last_.dump();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxSession::exitStatusFile() const { return directory_ + "/exit-status"; }

}  // namespace e2e
