// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal adapter on a pseudo-terminal of a chosen size: what it writes
// to the terminal is read back from the other side.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace veltrano {
namespace {

// Runs a TerminalConsole on the terminal side of a pseudo-terminal and checks the bytes and modes
// that come out. Tests edit the console's screen, call present(), then read the result from the
// master side with written(). Since written() also uses up what it returns, each call marks the
// start of the next check, and its order among the present() calls matters.
class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int columns) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On failure terminal_ stays -1, so ok() is false and the destructor closes only what was
    // opened.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(terminal_, TIOCSWINSZ, &size);
  }
  ~PseudoTerminal() {
    if (terminal_ >= 0) ::close(terminal_);
    if (master_ >= 0) ::close(master_);
  }
  // A copy would close the same two descriptors a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal() const { return terminal_; }
  bool ok() const { return terminal_ >= 0; }

  // Everything written to the terminal since the last call: a marker goes
  // in behind it, and the other side is read up to the marker.
  std::string written() {
    // The console must never send this byte itself, or the text would be cut short there.
    const char marker = '\x01';
    if (::write(terminal_, &marker, 1) != 1) return "(marker not written)";
    std::string out;
    for (;;) {
      // The wait is bounded at 10 seconds per read, so a lost marker gives a failed comparison and
      // not a hung test.
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return out + "(no marker)";
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return out + "(read failed)";
      out.append(buf, static_cast<std::size_t>(n));
      // Searched in all that was gathered, since output can arrive in pieces; "VFO A" followed by
      // the marker returns "VFO A".
      if (const std::size_t at = out.find(marker); at != std::string::npos) return out.substr(0, at);
    }
  }

  termios modes() const {
    termios t{};
    ::tcgetattr(terminal_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LINES");  // the size comes from the terminal
    ::unsetenv("COLUMNS");
  }
};

TEST_F(TerminalConsoleTest, NothingIsWrittenWhenNothingChanged) {
  PseudoTerminal pty(25, 80);
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.terminal(), pty.terminal(), "xterm-256color");
  TextScreen& s = console.screen();
  s.moveTo(4, 39);
  s.write("VFO A");
  console.present();
  EXPECT_TRUE(contains(pty.written(), "VFO A"));
  console.present();
  EXPECT_EQ(pty.written(), "");

  s.moveTo(4, 39);
  s.write("VFO A");  // the same cells again
  s.moveTo(10, 10);  // a hidden cursor moves
  console.present();
  EXPECT_EQ(pty.written(), "");

  // Showing the cursor is a change in itself, though no cell differs.
  s.cursorVisible = true;
  console.present();
  EXPECT_NE(pty.written(), "");
  console.present();
  EXPECT_EQ(pty.written(), "");
  s.moveTo(13, 47);
  console.present();
  EXPECT_NE(pty.written(), "");  // the shown cursor moved
  console.present();
  EXPECT_EQ(pty.written(), "");
}

TEST_F(TerminalConsoleTest, TwentyFourRowsShowTheScreenWhileRowTwentyFiveIsBlank) {
  PseudoTerminal pty(24, 80);
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.terminal(), pty.terminal(), "xterm-256color");
  TextScreen& s = console.screen();
  // Rows count from 1, so this is the last row of a 24-row terminal.
  s.moveTo(24, 2);
  s.write("F10: XMIT/RCVE");
  EXPECT_TRUE(console.usable());
  console.present();
  std::string out = pty.written();
  EXPECT_TRUE(contains(out, "F10: XMIT/RCVE"));
  EXPECT_FALSE(contains(out, "enlarge"));

  // Text in row 25 raises the height needed from 24 to 25, and the request to enlarge replaces the
  // screen.
  s.moveTo(25, 1);
  s.write("LOGBOOK");
  console.present();
  EXPECT_FALSE(console.usable());
  out = pty.written();
  EXPECT_TRUE(contains(out, "Please enlarge the terminal to 80x25 (now 80x24)")) << out;
  EXPECT_FALSE(contains(out, "F10"));

  s.moveTo(25, 1);
  // Seven spaces cover the seven letters of LOGBOOK; with row 25 blank, 24 rows are enough again.
  s.write("       ");
  console.present();
  EXPECT_TRUE(console.usable());
  EXPECT_TRUE(contains(pty.written(), "F10: XMIT/RCVE"));  // the whole screen again
}

TEST_F(TerminalConsoleTest, SmallerTerminalAsksToBeEnlargedFromTheStart) {
  PseudoTerminal pty(23, 80);
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.terminal(), pty.terminal(), "xterm-256color");
  EXPECT_FALSE(console.usable());
  console.screen().write("KENWOOD");
  console.present();
  const std::string out = pty.written();
  // Asks for 24 rows and not 25, because row 25 is blank.
  EXPECT_TRUE(contains(out, "Please enlarge the terminal to 80x24 (now 80x23)")) << out;
  EXPECT_FALSE(contains(out, "KENWOOD"));
  // The request is not written again while nothing has changed.
  console.present();
  EXPECT_EQ(pty.written(), "");
}

TEST_F(TerminalConsoleTest, SuspendGivesTheTerminalBackAndResumeRepaintsEverything) {
  PseudoTerminal pty(25, 80);
  ASSERT_TRUE(pty.ok());
  // Read before the console exists, because the console turns off line editing and echo; these are
  // the modes suspend() must bring back.
  const termios before = pty.modes();
  TerminalConsole console(pty.terminal(), pty.terminal(), "xterm-256color");
  console.screen().write("KENWOOD");
  console.present();
  // Discards the first painting, so that the next written() holds only what suspend() sends.
  pty.written();
  EXPECT_EQ(pty.modes().c_lflag & (ICANON | ECHO), 0u);

  console.suspend();
  const std::string left = pty.written();
  EXPECT_TRUE(contains(left, "\x1b[?1049l")) << "the full screen is left";
  EXPECT_TRUE(contains(left, "\x1b[?25h")) << "the cursor is shown";
  const termios during = pty.modes();
  // The flags are compared whole, so a mode left changed in input, output or local handling is
  // caught.
  EXPECT_EQ(during.c_lflag, before.c_lflag);
  EXPECT_EQ(during.c_iflag, before.c_iflag);
  EXPECT_EQ(during.c_oflag, before.c_oflag);
  console.present();  // nothing is drawn while the terminal is given back
  console.bell();
  EXPECT_EQ(pty.written(), "");

  console.resume();
  console.present();
  const std::string back = pty.written();
  EXPECT_TRUE(contains(back, "\x1b[?1049h")) << "the full screen is taken again";
  EXPECT_TRUE(contains(back, "KENWOOD")) << "and repainted";
  EXPECT_EQ(pty.modes().c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(TerminalConsoleTest, ResumeWithoutSuspendTakesTheTerminalAnew) {
  // Continued after a stop the program did not see coming (SIGSTOP): the
  // modes may have been changed meanwhile.
  PseudoTerminal pty(25, 80);
  ASSERT_TRUE(pty.ok());
  TerminalConsole console(pty.terminal(), pty.terminal(), "xterm-256color");
  console.screen().write("KENWOOD");
  console.present();
  pty.written();
  termios changed = pty.modes();
  // Stands for another program turning line editing and echo back on while this one was stopped.
  changed.c_lflag |= ICANON | ECHO;
  ::tcsetattr(pty.terminal(), TCSANOW, &changed);

  console.resume();
  console.present();
  const std::string back = pty.written();
  EXPECT_TRUE(contains(back, "\x1b[?1049h"));
  // The cells did not change since the last present(), so KENWOOD comes back only if resume()
  // forces a full repaint.
  EXPECT_TRUE(contains(back, "KENWOOD"));
  EXPECT_EQ(pty.modes().c_lflag & (ICANON | ECHO), 0u);
}

}  // namespace
}  // namespace veltrano
