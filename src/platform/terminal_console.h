// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen model shown on the user's terminal through ncursesw.
#include <unistd.h>

#include <array>
#include <cstdio>

#include "platform/console.h"

struct screen;  // ncurses' SCREEN

namespace veltrano {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on these descriptors; the terminal type is
  // $TERM unless one is given.
  explicit TerminalConsole(int inputFd = STDIN_FILENO, int outputFd = STDOUT_FILENO,
                           const char* terminalType = nullptr);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override;  // gives the terminal back as it was

  TextScreen& screen() override { return screen_; }
  void present() override;
  void bell() override;
  bool usable() const override { return rowsShown_ != 0; }
  void suspend() override;
  void resume() override;

 private:
  struct ShownCursor {
    bool visible = false;
    int row = 0, column = 0;  // 0 while hidden
    bool operator==(const ShownCursor&) const = default;
  };

  void paintCell(int row, int column, const Cell& cell);
  void showTooSmall(int rows, int columns);
  void readTerminalSize();
  int pairFor(const Cell& cell) const;

  TextScreen screen_;
  std::array<Cell, screenRows * screenColumns> shown_{};
  ShownCursor shownCursor_;
  bool fullRepaint_ = true;
  bool sizeUnknown_ = false;  // it may have changed while the terminal was given back
  std::uint64_t shownGeneration_ = ~0ull;
  int rowsShown_ = 0;  // 0: the request to enlarge the terminal is shown
  bool suspended_ = false;
  bool utf8_ = false;
  bool sixteenColours_ = false;
  int outputFd_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  ::screen* terminal_ = nullptr;
};

// Puts the terminal back in order; safe to call more than once and from any
// way out of the program.
void restoreTerminal();

}  // namespace veltrano
