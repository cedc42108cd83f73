// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from the moment the bench starts the program to the title
// screen drawn on its terminal, port question and all.
#include "scenarios.h"

namespace bench {

std::vector<Row> startUpRows(const Setup& setup) {
  const int runs = setup.quick ? 3 : 11;
  std::vector<double> ms;
  bool checked = true;
  for (int i = 0; i < runs; ++i) {
    EventLoop loop;
    ProgramOnTerminal program(loop, {setup.program});
    Ns drawnAt = 0;
    program.view.onOutput = [&](Ns now) {
      if (drawnAt == 0 && program.titleShown()) drawnAt = now;
    };
    checked = checked && loop.runFor(5 * kSecond, [&] { return drawnAt != 0; });
    ms.push_back(toMs(drawnAt - program.child.startedAt));
  }
  const double startUp = median(ms);
  return {{"start-up", fixed(startUp, 1) + " ms", "below 20 ms",
           "process start to the title screen drawn; median of " + std::to_string(runs), startUp < 20, checked}};
}

}  // namespace bench
