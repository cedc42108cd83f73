// SPDX-License-Identifier: GPL-3.0-or-later
// Command to confirmed display: Up pressed on the radio screen until the
// screen shows the new frequency, with the simulated radio behind a 4800-baud
// line. The floor is the line's own time for the characters that had to pass:
// the command to the radio and the status report that confirms it. Hamlib's
// rigctld then sets and reads back a frequency on the same radio and line.
#include <unistd.h>

#include "ptys.h"
#include "rig_client.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

std::vector<std::string> quietRadio() { return {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"}; }

}  // namespace
std::vector<Row> confirmedDisplayRows(const Setup& setup) {
  const int presses = setup.quick ? 4 : 10;
  RadioBehindLine line(setup, quietRadio());
  auto& [sim, radioFd, port, wire, loop] = line;
  bool checked = radioFd >= 0 && port.ok();
  std::vector<double> programMs, floorMs;
  {
    ProgramOnTerminal program(loop, {setup.program, "--com1", port.device()});
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    for (int i = 0; i < presses && checked; ++i) {
      waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
      program.settle(50 * kMs, 2 * kSecond);
      const std::string before = frequencyField(program.view.screen());
      const std::size_t carriedBefore = wire.carried().size();
      const bool up = i % 2 == 0;
      const Ns pressedAt = nowNs();
      program.view.type(up ? "\x1b[A" : "\x1b[B");
      Ns shownAt = 0;
      program.view.onOutput = [&](Ns now) {
        if (shownAt == 0 && frequencyField(program.view.screen()) != before) shownAt = now;
      };
      checked = loop.runFor(3 * kSecond, [&] { return shownAt != 0; });
      program.view.onOutput = nullptr;
      waitForQuietLine(loop, wire, 100 * kMs, 5 * kSecond);
      const int characters = charactersToConfirm(wire.carried(), carriedBefore);
      checked = checked && characters > 0;
      programMs.push_back(toMs(shownAt - pressedAt));
      floorMs.push_back(toMs(characters * kCharacterNs));
    }
    program.quit();
  }
  const double program = median(programMs), floor = median(floorMs);

  // The same radio and line through rigctld: set a frequency, read it back.
  const SetThenRead rigctldRuns = rigctldSetThenRead(loop, wire, port.device(), checked ? presses : 0);
  const bool rigctldChecked = checked && rigctldRuns.checked;
  const double rigctld = median(rigctldRuns.ms);
  if (radioFd >= 0) ::close(radioFd);
  return {{"command to confirmed display", fixed(program, 1) + " ms", "within 3 ms of the floor; below rigctld",
           "wire floor " + fixed(floor, 1) + " ms; rigctld -m 2009 set then get: " + fixed(rigctld, 1) +
               " ms; medians of " + std::to_string(presses),
           program <= floor + 3 && program < rigctld, checked && rigctldChecked}};
}

}  // namespace bench
