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

// Loading the 100 channels of a memory file into the radio belongs here once
// the memory-channel database is built: the time from the database menu's
// load to the closing "fr0;" on the line, against the line's own time for the
// memory-write commands.
std::vector<Row> channelLoadingRows(const Setup&) {
  return {{"loading 100 channels", "not measured yet", "to come", "the memory-channel database is not built yet",
           true, true}};
}

}  // namespace bench
