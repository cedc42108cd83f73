// SPDX-License-Identifier: GPL-3.0-or-later
// A held key: Up held for two seconds at 25 repeats a second on the radio
// screen, the simulated radio behind a 4800-baud line. From what the line
// carried: the cycles the program wrote, the most characters ever waiting in
// its port, how long the line ran on after the key was let go, and the tuning
// steps sent; from the screen: whether every step was shown.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "ptys.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

const std::string pollText = "FL;PT;SL; SH;IF;";

struct HeldKeyRun {
  int cycles = 0;        // writes of the main cycle
  int mostQueued = 0;    // characters waiting in the port, at most
  int longestCycle = 0;  // characters of the longest cycle's text
  double releaseToQuietMs = 0;
  int steps = 0, stepsShown = 0;
  double lastStepShownMs = 0;  // after the first press
  bool checked = false;
};

HeldKeyRun holdUp(const Setup& setup) {
  HeldKeyRun run;
  RadioBehindLine line(setup, {"--no-pacing", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  ProgramOnTerminal program(loop, {setup.program, "--com1", port.device()});
  if (radioFd < 0 || !port.ok() || !program.waitForTitle(5 * kSecond) || !program.chooseCom1(5 * kSecond)) return run;
  loop.runFor(5 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= 300 * kMs; });
  program.settle(100 * kMs, 2 * kSecond);

  std::map<std::string, Ns> shown;  // frequency field -> when it first appeared
  program.view.onOutput = [&](Ns now) { shown.emplace(frequencyField(program.view.screen()), now); };
  const std::size_t carriedBefore = wire.carried().size();
  wire.resetMostQueued();
  const Ns firstPress = nowNs();
  Ns lastPress = firstPress;
  for (int i = 0; i < 50; ++i) {
    lastPress = firstPress + i * 40 * kMs;
    loop.runUntil(lastPress);
    program.view.type("\x1b[A");
  }
  loop.runFor(10 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= kSecond; });
  program.view.onOutput = nullptr;

  std::string sent;
  for (std::size_t i = carriedBefore; i < wire.carried().size(); ++i) {
    if (wire.carried()[i].toRadio) sent += wire.carried()[i].c;
  }
  for (std::size_t at = 0; (at = sent.find(pollText, at)) != std::string::npos; at += pollText.size()) ++run.cycles;
  // Each cycle's text: what went out up to and including its poll.
  for (std::size_t start = 0, end; (end = sent.find(pollText, start)) != std::string::npos;
       start = end + pollText.size()) {
    run.longestCycle = std::max(run.longestCycle, static_cast<int>(end + pollText.size() - start));
  }
  run.mostQueued = wire.mostQueued();
  run.releaseToQuietMs = std::max(0.0, toMs(wire.lastCarriedAt() - lastPress));
  // The steps: "fa" and eleven digits of hertz.
  Ns lastShownAt = 0;
  std::set<long> tunedTo;
  for (std::size_t at = 0; (at = sent.find("fa", at)) != std::string::npos; at += 2) {
    if (at + 14 > sent.size() || sent[at + 13] != ';') continue;
    const long hz = std::atol(sent.substr(at + 2, 11).c_str());
    if (!tunedTo.insert(hz).second) continue;  // the same step again is no step
    ++run.steps;
    const auto it = shown.find(frequencyFieldFor(hz));
    if (it != shown.end()) {
      ++run.stepsShown;
      lastShownAt = std::max(lastShownAt, it->second);
    }
  }
  run.lastStepShownMs = toMs(lastShownAt - firstPress);
  run.checked = run.cycles > 0 && run.steps > 0;
  program.quit();
  ::close(radioFd);
  return run;
}

}  // namespace

std::vector<Row> heldKeyRows(const Setup& setup) {
  const int runs = setup.runs();
  std::vector<double> cycles, queued, quiet, steps, lastShown;
  bool checked = true, allShown = true, withinCycle = true;
  for (int i = 0; i < runs; ++i) {
    const HeldKeyRun r = holdUp(setup);
    checked = checked && r.checked;
    allShown = allShown && r.stepsShown == r.steps;
    withinCycle = withinCycle && r.mostQueued <= r.longestCycle;
    cycles.push_back(r.cycles);
    queued.push_back(r.mostQueued);
    quiet.push_back(r.releaseToQuietMs);
    steps.push_back(r.steps);
    lastShown.push_back(r.lastStepShownMs);
  }
  const double releaseToQuiet = median(quiet);
  return {{"held key",
           fixed(median(cycles), 0) + " writes, " + fixed(median(queued), 0) + " chars queued at most, quiet " +
               fixed(releaseToQuiet, 0) + " ms after release, " + fixed(median(steps), 0) + " steps taken, " +
               (allShown ? "all shown" : "NOT all shown") + " (the last " + fixed(median(lastShown) / 1000, 2) +
               " s after the first press)",
           "one cycle queued at most; quiet within 500 ms; every step shown",
           "Up held 2 s at 25 repeats/s, simulated radio (20 ms latency) behind a 4800-baud line; median of " +
               std::to_string(runs),
           withinCycle && releaseToQuiet <= 500 && allShown, checked}};
}

}  // namespace bench
