// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios.h"

namespace bench {

// Runs the program under test on its own terminal and drives it by typing keys and comparing cells
// of the emulated screen. The constructor adds the view to the event loop, and the waits run that
// loop until a screen condition holds or time is up.
ProgramOnTerminal::ProgramOnTerminal(EventLoop& loop, const std::vector<std::string>& argv,
                                     const std::string& directory)
    : child(spawnOnTerminal(argv, {}, directory)), view(child.terminal), loop_(loop) {
  loop_.add(view);
}

ProgramOnTerminal::~ProgramOnTerminal() {
  // The view is a member about to be destroyed, so the loop must let go of it first.
  loop_.remove(view);
  stop(child);
}

bool ProgramOnTerminal::titleShown() const {
  return view.screen().text(22, 3, 22) == " Which Comport is your" &&
         view.screen().text(23, 50, 25) == "Comport (3)   Comport (4)";
}

bool ProgramOnTerminal::waitForTitle(Ns timeout) {
  return loop_.runFor(timeout, [&] { return titleShown(); });
}

bool ProgramOnTerminal::radioScreenShown() const {
  const std::string field = frequencyField(view.screen());
  // The label alone is not enough; a point in the field shows that a frequency is drawn.
  return view.screen().text(4, 39, 9) == "VFO A  - " && field.find('.') != std::string::npos;
}

bool ProgramOnTerminal::chooseCom1(Ns timeout) {
  view.type("1");
  return loop_.runFor(timeout, [&] { return radioScreenShown(); });
}

bool ProgramOnTerminal::waitForText(int row, int column, const std::string& text, Ns timeout) {
  return loop_.runFor(timeout, [&] { return view.screen().text(row, column, static_cast<int>(text.size())) == text; });
}

void ProgramOnTerminal::settle(Ns quiet, Ns timeout) {
  const Ns giveUp = nowNs() + timeout;
  // Silence from before the call counts too.
  loop_.runUntil(giveUp, [&] { return nowNs() - view.lastOutputAt() >= quiet; });
}

void ProgramOnTerminal::quit() {
  view.type("q");
  loop_.runFor(2 * kSecond, [&] { return view.closed(); });
  // The destructor stops the child again, so stop must tolerate a second call.
  stop(child);
}

SimulatedRadio::SimulatedRadio(const Setup& setup, const std::vector<std::string>& options) {
  std::vector<std::string> argv{setup.radio};
  argv.insert(argv.end(), options.begin(), options.end());
  child = spawnWithOutput(argv);
  if (child.output >= 0) device = readLine(child.output, 5000);
}

}  // namespace bench
