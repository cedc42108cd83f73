// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_console.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <sys/ioctl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/posix_signals.h"
#include "platform/terminal_fit.h"

namespace veltrano {

namespace {

// True from a successful newterm until restoreTerminal has run; while it is false, present, bell,
// suspend and resume return at once.
bool cursesActive = false;
bool cursesSuspended = false;  // the terminal is given back for a while

// PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey)
// in the terminal's ANSI order.
constexpr short ansiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal is restored before the message is printed, so that the text is not lost on the
// curses screen.
void onTerminate() {
  restoreTerminal();
  std::fputs("veltrano: stopped by an unexpected error\n", stderr);
  std::abort();
}

// A standard descriptor uses its existing stream. Any other is duplicated first, so that closing
// the FILE later leaves the caller's own descriptor open.
std::FILE* streamOn(int fd, const char* mode, std::FILE* standard, int standardFd) {
  if (fd == standardFd) return standard;
  std::FILE* f = ::fdopen(::dup(fd), mode);
  if (f == nullptr) throw std::runtime_error("cannot use the terminal's descriptor");
  return f;
}

}  // namespace

void restoreTerminal() {
  if (!cursesActive) return;
  // Cleared before the work, so that a further call, such as the exit handler running after the
  // destructor, returns at once.
  cursesActive = false;
  // A suspended terminal has already been through endwin and needs no second one.
  if (!cursesSuspended) {
    curs_set(1);
    endwin();
  }
  cursesSuspended = false;
  std::fflush(stdout);
}

TerminalConsole::TerminalConsole(int inputFd, int outputFd, const char* terminalType) : outputFd_(outputFd) {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(inputFd) || !isatty(outputFd)) {
    throw std::runtime_error("veltrano needs a terminal");
  }
  out_ = streamOn(outputFd, "w", stdout, STDOUT_FILENO);
  in_ = streamOn(inputFd, "r", stdin, STDIN_FILENO);
  terminal_ = newterm(terminalType, out_, in_);
  if (terminal_ == nullptr) {
    throw std::runtime_error("cannot use this terminal (is TERM set?)");
  }
  cursesActive = true;
  cursesSuspended = false;
  static const bool exitHooked = [] {
    std::atexit(restoreTerminal);
    std::set_terminate(onTerminate);
    return true;
  }();
  (void)exitHooked;
  cbreak();  // Ctrl-C, Ctrl-\ and Ctrl-Z still reach the program as signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the keyboard adapter reads the bytes itself
  curs_set(0);
  if (has_colors()) {
    start_color();
    // Every cell names its own colours, so the terminal's default colours
    // can stand for "no colour pair": at the end of each update ncurses
    // returns to that pair, and with the default colours the return is one
    // short sequence instead of the white-on-black pair set again.
    use_default_colors();
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (short fg = 0; fg < 16; ++fg) {
      for (short bg = 0; bg < 8; ++bg) {
        if (!sixteenColours_ && fg >= 8) continue;
        short f = static_cast<short>(ansiOf[fg & 7] + ((fg & 8) ? 8 : 0));
        init_pair(static_cast<short>(1 + fg * 8 + bg), f, ansiOf[bg]);
      }
    }
  }
  rowsShown_ = rowsShown(screen_, LINES, COLS);
}

TerminalConsole::~TerminalConsole() {
  // The order matters: curses mode ends while its screen still exists, and the streams are closed
  // only after the screen that uses them is freed.
  restoreTerminal();
  if (terminal_ != nullptr) delscreen(terminal_);
  if (out_ != nullptr && out_ != stdout) std::fclose(out_);
  if (in_ != nullptr && in_ != stdin) std::fclose(in_);
}

// Must number pairs as the constructor does. For fg 12 on bg 1, sixteen colours give 1 + 96 + 1 =
// 98; with eight, fg becomes 4 and the pair is 34, and paintCell adds bold for the lost
// brightness.
int TerminalConsole::pairFor(const Cell& cell) const {
  int fg = sixteenColours_ ? cell.fg : (cell.fg & 7);
  return 1 + fg * 8 + cell.bg;
}

void TerminalConsole::paintCell(int row, int column, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  if (!sixteenColours_ && (cell.fg & 8)) attrs |= A_BOLD;  // bright colours on an 8-colour terminal
  if (cell.blink) attrs |= A_BLINK;
  short pair = has_colors() ? static_cast<short>(pairFor(cell)) : 0;
  if (utf8_) {
    wchar_t wide[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, wide, attrs, pair, nullptr);
    // The model counts rows and columns from 1, curses from 0.
    mvadd_wch(row - 1, column - 1, &cc);
  } else {
    attrset(attrs | COLOR_PAIR(pair));
    mvaddch(row - 1, column - 1, static_cast<chtype>(static_cast<unsigned char>(cp437ToAscii(cell.ch))));
  }
}

void TerminalConsole::showTooSmall(int rows, int columns) {
  attrset(A_NORMAL);
  erase();
  std::string msg = "Please enlarge the terminal to 80x" + std::to_string(rowsNeeded(screen_)) + " (now " +
                    std::to_string(columns) + "x" + std::to_string(rows) + ")";
  mvaddnstr(0, 0, msg.c_str(), columns);
  refresh();
  curs_set(0);
  shownCursor_ = ShownCursor{};
}

void TerminalConsole::readTerminalSize() {
  winsize ws{};
  // On a failed call or a zero size, curses keeps the dimensions it had.
  if (::ioctl(outputFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
}

void TerminalConsole::present() {
  if (!cursesActive || suspended_) return;
  if (posix::takeResize() || sizeUnknown_) {
    readTerminalSize();
    sizeUnknown_ = false;
    fullRepaint_ = true;
  }
  const int rows = rowsShown(screen_, LINES, COLS);
  if (rows == 0) {
    // The request is drawn when the terminal first becomes too small or after a resize; otherwise
    // it is already standing there.
    if (rowsShown_ != 0 || fullRepaint_) showTooSmall(LINES, COLS);
    rowsShown_ = 0;
    // Clearing this loses nothing: rowsShown_ is now 0, so the first call that finds enough rows
    // sees a difference and repaints everything.
    fullRepaint_ = false;
    return;
  }
  if (rows != rowsShown_) fullRepaint_ = true;
  rowsShown_ = rows;

  bool painted = false;
  if (fullRepaint_) clear();
  // An unchanged generation spares the comparison of all cells. Moving the cursor does not raise
  // it, so the cursor is compared separately below.
  if (fullRepaint_ || shownGeneration_ != screen_.generation()) {
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= screenColumns; ++c) {
        const Cell& cell = screen_.at(r, c);
        Cell& last = shown_[(r - 1) * screenColumns + (c - 1)];
        if (fullRepaint_ || !(cell == last)) {
          paintCell(r, c, cell);
          last = cell;
          painted = true;
        }
      }
    }
    shownGeneration_ = screen_.generation();
  }
  ShownCursor cursor;
  if (screen_.cursorVisible) cursor = ShownCursor{true, screen_.row(), screen_.column()};
  if (!fullRepaint_ && !painted && cursor == shownCursor_) return;  // nothing to write
  // Painting moved the curses cursor along, so it is put in its place last, just before refresh.
  if (cursor.visible) move(cursor.row - 1, cursor.column - 1);
  refresh();
  if (fullRepaint_ || cursor.visible != shownCursor_.visible) curs_set(cursor.visible ? 1 : 0);
  shownCursor_ = cursor;
  fullRepaint_ = false;
}

void TerminalConsole::bell() {
  if (!cursesActive || suspended_) return;
  beep();
}

void TerminalConsole::suspend() {
  if (!cursesActive || suspended_) return;
  // The member silences this console; the file-wide flag tells restoreTerminal that endwin has
  // been done.
  suspended_ = cursesSuspended = true;
  curs_set(1);
  endwin();
}

void TerminalConsole::resume() {
  if (!cursesActive) return;
  // Taken back after a stop the program did not make itself: whatever ran
  // meanwhile may have changed the modes or left the full screen, so the
  // terminal is given back and taken anew.
  if (!suspended_) endwin();
  suspended_ = cursesSuspended = false;
  // The next present's refresh puts the terminal in the program's modes again.
  sizeUnknown_ = true;
  fullRepaint_ = true;
}

}  // namespace veltrano
