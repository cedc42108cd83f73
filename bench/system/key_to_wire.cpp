// SPDX-License-Identifier: GPL-3.0-or-later
// Key to wire: from a key's bytes reaching the program's terminal to the
// first byte of its command on the port, each key typed once the program
// waits for a key again. A minimal copier on a terminal and a port of the
// same kind gives the floor; the two take turns key by key, so both see the
// machine alike.
#include <poll.h>
#include <unistd.h>

#include "bench_radio.h"
#include "ptys.h"
#include "scenarios.h"

namespace bench {

namespace {

// Types the key and waits for the port to become readable; the time between,
// or -1.
Ns timeToWire(TerminalView& view, const RadioPty& port, const std::string& key) {
  const Ns typedAt = nowNs();
  view.type(key);
  pollfd p{port.master(), POLLIN, 0};
  const timespec second{1, 0};
  if (::ppoll(&p, 1, &second, nullptr) != 1) return -1;
  return nowNs() - typedAt;
}

std::string microseconds(double ns) { return fixed(ns / 1000, 1) + " µs"; }

const std::string cycleForZ = "id;IF;FL;PT;SL; SH;IF;";

}  // namespace

std::vector<Row> keyToWireRows(const Setup& setup) {
  const int keys = setup.quick ? 30 : 100;
  EventLoop loop;
  RadioPty programPort, copierPort;
  BenchRadio radio(programPort), copierRadio(copierPort);
  copierRadio.answers = false;
  loop.add(radio);
  loop.add(copierRadio);
  ProgramOnTerminal program(loop, {setup.program, "--com1", programPort.device()});
  Child copier = spawnOnTerminal({setup.copier, copierPort.device()});
  TerminalView copierView(copier.terminal);
  loop.add(copierView);
  bool checked = programPort.ok() && copierPort.ok() && program.waitForTitle(5 * kSecond) &&
                 program.chooseCom1(5 * kSecond) &&
                 loop.runFor(2 * kSecond, [&] { return copierView.screen().text(1, 1, 5) == "ready"; });
  loop.runFor(200 * kMs);
  std::vector<double> programNs, copierNs;
  for (int i = 0; i < keys && checked; ++i) {
    // The program: "Z" queues the identification command; its cycle goes out.
    std::size_t before = radio.received.size();
    const Ns p = timeToWire(program.view, programPort, "z");
    loop.runFor(kSecond, [&] { return radio.received.size() >= before + cycleForZ.size(); });
    checked = p > 0 && radio.received.substr(before) == cycleForZ;
    programNs.push_back(static_cast<double>(p));
    // The radio answered at once; the program is back at its key wait well
    // within this.
    loop.runFor(50 * kMs);
    // The copier: the key itself goes out.
    before = copierRadio.received.size();
    const Ns c = timeToWire(copierView, copierPort, "z");
    loop.runFor(kSecond, [&] { return copierRadio.received.size() > before; });
    checked = checked && c > 0 && copierRadio.received.substr(before) == "z";
    copierNs.push_back(static_cast<double>(c));
    loop.runFor(50 * kMs);
  }
  checked = checked && program.view.screen().text(10, 49, 8) == "TS-850S ";
  loop.remove(copierView);
  stop(copier);
  const double programMedian = median(programNs), copierMedian = median(copierNs);
  return {{"key to wire", microseconds(programMedian), "within 100 µs of the copier",
           "a minimal copier: " + microseconds(copierMedian) + "; medians of " + std::to_string(keys) +
               " keys, taking turns",
           programMedian - copierMedian <= 100'000, checked}};
}

}  // namespace bench
