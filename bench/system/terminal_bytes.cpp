// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal bytes: what the program writes to its terminal for one status
// reply that changes only the 10-Hz digit, for one that changes nothing, and
// for a full repaint of the radio screen.
#include <signal.h>

#include "bench_radio.h"
#include "ptys.h"
#include "scenarios.h"

namespace bench {

std::vector<Row> terminalBytesRows(const Setup& setup) {
  EventLoop loop;
  RadioPty port;
  BenchRadio radio(port);
  loop.add(radio);
  ProgramOnTerminal program(loop, {setup.program, "--com1", port.device()});
  bool checked = port.ok() && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
  program.settle(300 * kMs, 3 * kSecond);

  const int repeats = setup.quick ? 3 : 9;
  const Ns quiet = 300 * kMs;  // after this long without output the reply's drawing is over
  std::vector<double> digitBytes, nothingBytes, repaintBytes;
  bool digitChecked = checked, nothingChecked = checked, repaintChecked = checked;
  for (int i = 0; i < repeats && checked; ++i) {
    // The 10-Hz digit only: 14.195.00 -> 14.195.01 and back.
    radio.hz = (i % 2 == 0) ? 14'195'010 : 14'195'000;
    long long before = program.view.bytes();
    radio.send(statusReply(radio.hz));
    const std::string want = frequencyFieldFor(radio.hz);
    digitChecked =
        digitChecked && loop.runFor(2 * kSecond, [&] { return frequencyField(program.view.screen()) == want; });
    program.settle(quiet, 2 * kSecond);
    digitBytes.push_back(static_cast<double>(program.view.bytes() - before));

    // The same reply again: nothing to draw. That it was taken, /proc tells.
    before = program.view.bytes();
    const IoCounts ioBefore = ioCounts(program.child.pid);
    radio.send(statusReply(radio.hz));
    loop.runFor(quiet);
    nothingChecked = nothingChecked && ioCounts(program.child.pid).readBytes - ioBefore.readBytes >= 38;
    nothingBytes.push_back(static_cast<double>(program.view.bytes() - before));

    // A full repaint, as after the terminal's size changed; the bench forgets
    // its copy of the screen first, so the repaint must bring all of it back.
    before = program.view.bytes();
    const std::string frame = program.view.screen().rowText(12);
    program.view.screen().clear();
    ::kill(program.child.pid, SIGWINCH);
    repaintChecked = repaintChecked && loop.runFor(2 * kSecond, [&] {
      return program.view.screen().rowText(12) == frame && frequencyField(program.view.screen()) == want;
    });
    program.settle(quiet, 2 * kSecond);
    repaintBytes.push_back(static_cast<double>(program.view.bytes() - before));
  }
  // A scan as the radio reports it: the frequency moves a step at a time,
  // most steps changing the two lowest digits.
  std::vector<double> scanBytes;
  bool scanChecked = checked;
  const long scanStepHz = 50;
  const int scanSteps = setup.quick ? 10 : 40;
  for (int i = 1; i <= scanSteps && scanChecked; ++i) {
    radio.hz = 14'195'000 + i * scanStepHz;
    const long long before = program.view.bytes();
    radio.send(statusReply(radio.hz));
    const std::string want = frequencyFieldFor(radio.hz);
    scanChecked = loop.runFor(2 * kSecond, [&] { return frequencyField(program.view.screen()) == want; });
    program.settle(quiet, 2 * kSecond);
    scanBytes.push_back(static_cast<double>(program.view.bytes() - before));
  }
  const double scan = median(scanBytes);
  const double digit = median(digitBytes), nothing = median(nothingBytes), repaint = median(repaintBytes);
  const std::string ofRuns = "median of " + std::to_string(repeats);
  return {
      {"terminal bytes, 10-Hz digit changed", fixed(digit, 0) + " bytes", "at most 40",
       "a full repaint: " + fixed(repaint, 0) + " bytes; " + ofRuns, digit <= 40, digitChecked && repaintChecked},
      {"terminal bytes, a scan step", fixed(scan, 0) + " bytes", "at most 40",
       std::to_string(scanSteps) + " status replies 50 Hz apart; median", scan <= 40, scanChecked},
      {"terminal bytes, nothing changed", fixed(nothing, 0) + " bytes", "0", "the same IF reply again; " + ofRuns,
       nothing == 0, nothingChecked},
  };
}

}  // namespace bench
