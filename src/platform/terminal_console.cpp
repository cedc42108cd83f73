#include "platform/terminal_console.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/cp437.h"
#include "platform/posix_signals.h"

namespace veltrano {

namespace {

bool cursesActive = false;

// PC colour numbers (black, blue, green, cyan, red, magenta, brown, grey)
// in the terminal's ANSI order.
constexpr short ansiOf[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void onTerminate() {
  restoreTerminal();
  std::fputs("veltrano: stopped by an unexpected error\n", stderr);
  std::abort();
}

}  // namespace

void restoreTerminal() {
  if (!cursesActive) return;
  cursesActive = false;
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

TerminalConsole::TerminalConsole() {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("veltrano needs a terminal");
  }
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    throw std::runtime_error("cannot use this terminal (is TERM set?)");
  }
  cursesActive = true;
  std::atexit(restoreTerminal);
  std::set_terminate(onTerminate);
  cbreak();  // Ctrl-C still ends the program through SIGINT
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the keyboard adapter reads the bytes itself
  curs_set(0);
  if (has_colors()) {
    start_color();
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (short fg = 0; fg < 16; ++fg) {
      for (short bg = 0; bg < 8; ++bg) {
        if (!sixteenColours_ && fg >= 8) continue;
        short f = static_cast<short>(ansiOf[fg & 7] + ((fg & 8) ? 8 : 0));
        init_pair(static_cast<short>(1 + fg * 8 + bg), f, ansiOf[bg]);
      }
    }
  }
}

TerminalConsole::~TerminalConsole() { restoreTerminal(); }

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
    mvadd_wch(row - 1, column - 1, &cc);
  } else {
    attrset(attrs | COLOR_PAIR(pair));
    mvaddch(row - 1, column - 1, static_cast<chtype>(static_cast<unsigned char>(cp437ToAscii(cell.ch))));
  }
}

void TerminalConsole::showTooSmall(int rows, int columns) {
  attrset(A_NORMAL);
  erase();
  std::string msg = "Please enlarge the terminal to 80x25 (now " + std::to_string(columns) + "x" +
                    std::to_string(rows) + ")";
  mvaddnstr(0, 0, msg.c_str(), columns);
  refresh();
}

void TerminalConsole::present() {
  if (!cursesActive) return;
  if (posix::takeResize()) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      resizeterm(ws.ws_row, ws.ws_col);
    }
    fullRepaint_ = true;
  }
  if (LINES < screenRows || COLS < screenColumns) {
    if (!tooSmall_ || fullRepaint_) showTooSmall(LINES, COLS);
    tooSmall_ = true;
    fullRepaint_ = false;
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    fullRepaint_ = true;
  }
  if (fullRepaint_) clear();
  if (fullRepaint_ || shownGeneration_ != screen_.generation()) {
    for (int r = 1; r <= screenRows; ++r) {
      for (int c = 1; c <= screenColumns; ++c) {
        const Cell& cell = screen_.at(r, c);
        Cell& last = shown_[(r - 1) * screenColumns + (c - 1)];
        if (fullRepaint_ || !(cell == last)) {
          paintCell(r, c, cell);
          last = cell;
        }
      }
    }
    shownGeneration_ = screen_.generation();
  }
  fullRepaint_ = false;
  if (screen_.cursorVisible) {
    curs_set(1);
    move(screen_.row() - 1, screen_.column() - 1);
  } else {
    curs_set(0);
  }
  refresh();
}

void TerminalConsole::bell() {
  if (!cursesActive) return;
  beep();
}

}  // namespace veltrano
