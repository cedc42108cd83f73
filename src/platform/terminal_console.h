#pragma once
// The screen model shown on the user's terminal through ncursesw.
#include <array>
#include <memory>

#include "platform/console.h"

namespace veltrano {

class TerminalConsole : public Console {
 public:
  TerminalConsole();  // takes over the terminal
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override;  // gives the terminal back as it was

  TextScreen& screen() override { return screen_; }
  void present() override;
  void bell() override;

 private:
  void paintCell(int row, int column, const Cell& cell);
  void showTooSmall(int rows, int columns);
  int pairFor(const Cell& cell) const;

  TextScreen screen_;
  std::array<Cell, screenRows * screenColumns> shown_{};
  bool fullRepaint_ = true;
  std::uint64_t shownGeneration_ = ~0ull;
  bool utf8_ = false;
  bool sixteenColours_ = false;
  bool tooSmall_ = false;
};

// Puts the terminal back in order; safe to call more than once and from any
// way out of the program.
void restoreTerminal();

}  // namespace veltrano
