// SPDX-License-Identifier: GPL-3.0-or-later
// A held key: Up (10-Hz step) and F7 (RIT/XIT up, 20 Hz a radio step) held
// for three seconds at 30 repeats a second on the radio screen, the
// simulated radio behind a 4800-baud line. From what the line carried: the
// steps the program sent, how far the radio went by its own status replies
// against presses times the step, the most characters ever waiting in the
// program's port, and how long the line ran on after the key was let go;
// from the screen: whether every tuning step was shown.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "ptys.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

const std::string pollText = "FL;PT;SL; SH;IF;";

struct HeldKeyPlan {
  const char* name;
  const char* bytes;  // what the terminal sends for the key
  int stepHz;         // one press's step
  bool tunes;         // moves the frequency (else the RIT/XIT offset)
};

constexpr HeldKeyPlan heldUp{"Up", "\x1b[A", 10, true};
constexpr HeldKeyPlan heldF7{"F7", "\x1b[18~", 20, false};
constexpr int presses = 90;
constexpr Ns pressEvery = kSecond / 30;

struct HeldKeyRun {
  int steps = 0;     // writes that carried a step
  int commands = 0;  // the step commands in them (an RU each press for F7)
  long movedHz = 0;  // as the radio's status replies report it
  int mostQueued = 0;
  int longestCycle = 0;  // characters of the longest cycle's text
  double releaseToQuietMs = 0, releaseToLastCommandMs = 0;
  double exchangeMs = 0;                      // a cycle's time on the line while the key was held
  int frequencies = 0, frequenciesShown = 0;  // the steps went to, and of those the screen showed
  bool checked = false;
};

// What a status reply reports: the frequency, or the offset with its sign.
std::optional<long> reported(const std::string& reply, bool frequency) {
  if (reply.size() != 38 || reply.compare(0, 2, "IF") != 0 || reply.back() != ';') return std::nullopt;
  if (frequency) return std::atol(reply.substr(2, 11).c_str());
  const long offset = std::atol(reply.substr(19, 4).c_str());
  return reply[18] == '-' ? -offset : offset;
}

// The last status reply the radio sent among the first `count` characters carried.
std::optional<long> lastReported(const std::vector<Carried>& carried, std::size_t count, bool frequency) {
  std::string fromRadio;
  for (std::size_t i = 0; i < count; ++i)
    if (!carried[i].toRadio) fromRadio += carried[i].c;
  for (std::size_t at = fromRadio.rfind("IF"); at != std::string::npos; at = fromRadio.rfind("IF", at - 1)) {
    if (std::optional<long> value = reported(fromRadio.substr(at, 38), frequency)) return value;
    if (at == 0) break;
  }
  return std::nullopt;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

HeldKeyRun hold(const Setup& setup, const HeldKeyPlan& plan) {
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
  const std::optional<long> before = lastReported(wire.carried(), carriedBefore, plan.tunes);
  wire.resetMostQueued();
  const Ns firstPress = nowNs();
  Ns lastPress = firstPress;
  for (int i = 0; i < presses; ++i) {
    lastPress = firstPress + i * pressEvery;
    loop.runUntil(lastPress);
    program.view.type(plan.bytes);
  }
  loop.runFor(10 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= kSecond; });
  program.view.onOutput = nullptr;

  std::string sent;
  std::vector<Ns> sentAt;  // when each character of `sent` reached the radio
  for (std::size_t i = carriedBefore; i < wire.carried().size(); ++i) {
    if (!wire.carried()[i].toRadio) continue;
    sent += wire.carried()[i].c;
    sentAt.push_back(wire.carried()[i].at);
  }
  const Ns lastSentAt = sentAt.empty() ? 0 : sentAt.back();
  sent = lower(sent);
  const std::string poll = lower(pollText);
  // Each cycle's text: what went out up to and including its poll.
  std::vector<double> cycleStartsMs;
  for (std::size_t start = 0, end; (end = sent.find(poll, start)) != std::string::npos; start = end + poll.size()) {
    cycleStartsMs.push_back(toMs(sentAt[start]));
    const std::string cycle = sent.substr(start, end - start);
    run.longestCycle = std::max(run.longestCycle, static_cast<int>(cycle.size() + poll.size()));
    int commands = 0;
    if (plan.tunes) {
      // "fa" and eleven digits of hertz.
      for (std::size_t at = 0; (at = cycle.find("fa", at)) != std::string::npos; at += 2)
        if (at + 14 <= cycle.size() && cycle[at + 13] == ';') ++commands;
    } else {
      for (std::size_t at = 0; (at = cycle.find("ru;", at)) != std::string::npos; at += 3) ++commands;
    }
    run.commands += commands;
    if (commands > 0) ++run.steps;
  }
  // One exchange: from a cycle's first character to the next cycle's, while
  // the key is held.
  std::vector<double> periods;
  for (std::size_t i = 1; i < cycleStartsMs.size(); ++i)
    if (cycleStartsMs[i] <= toMs(lastPress)) periods.push_back(cycleStartsMs[i] - cycleStartsMs[i - 1]);
  if (!periods.empty()) run.exchangeMs = median(periods);
  run.mostQueued = wire.mostQueued();
  run.releaseToQuietMs = std::max(0.0, toMs(wire.lastCarriedAt() - lastPress));
  run.releaseToLastCommandMs = std::max(0.0, toMs(lastSentAt - lastPress));
  const std::optional<long> after = lastReported(wire.carried(), wire.carried().size(), plan.tunes);
  if (before && after) run.movedHz = *after - *before;
  if (plan.tunes) {
    // Every frequency the steps went to shown on the screen.
    std::set<long> tunedTo;
    for (std::size_t at = 0; (at = sent.find("fa", at)) != std::string::npos; at += 2) {
      if (at + 14 > sent.size() || sent[at + 13] != ';') continue;
      const long hz = std::atol(sent.substr(at + 2, 11).c_str());
      if (tunedTo.insert(hz).second && shown.contains(frequencyFieldFor(hz))) ++run.frequenciesShown;
    }
    run.frequencies = static_cast<int>(tunedTo.size());
  }
  run.checked = run.steps > 0 && before && after;
  program.quit();
  ::close(radioFd);
  return run;
}

Row heldKeyRow(const Setup& setup, const HeldKeyPlan& plan) {
  const int runs = setup.runs();
  std::vector<double> steps, commands, moved, queued, quiet, lastCommand, exchange;
  bool checked = true, allShown = true, withinCycle = true;
  for (int i = 0; i < runs; ++i) {
    const HeldKeyRun r = hold(setup, plan);
    checked = checked && r.checked;
    allShown = allShown && r.frequenciesShown == r.frequencies;
    withinCycle = withinCycle && r.mostQueued <= r.longestCycle;
    steps.push_back(r.steps);
    commands.push_back(r.commands);
    moved.push_back(static_cast<double>(r.movedHz));
    queued.push_back(r.mostQueued);
    quiet.push_back(r.releaseToQuietMs);
    lastCommand.push_back(r.releaseToLastCommandMs);
    exchange.push_back(r.exchangeMs);
  }
  const double wanted = static_cast<double>(presses) * plan.stepHz;
  const double movedHz = median(moved);
  const double releaseToQuiet = median(quiet);
  // Once let go, the line runs on for the step it held then and the step of
  // the presses counted meanwhile: two exchanges at most.
  const double quietWithin = 2 * median(exchange);
  std::string value = std::to_string(presses) + " presses, " + fixed(median(steps), 0) + " steps";
  if (!plan.tunes) value += " (" + fixed(median(commands), 0) + " RU commands)";
  value += ", moved " + fixed(movedHz, 0) + " Hz of " + fixed(wanted, 0) + " (presses × " +
           std::to_string(plan.stepHz) + " Hz), " + fixed(median(queued), 0) + " chars queued at most, quiet " +
           fixed(releaseToQuiet / 1000, 2) + " s after release (the last command " +
           fixed(median(lastCommand) / 1000, 2) + " s; an exchange " + fixed(median(exchange) / 1000, 2) + " s)";
  if (plan.tunes) value += allShown ? ", every step shown" : ", NOT every step shown";
  return {std::string("held key, ") + plan.name,
          value,
          "moved presses × step; one step's command and poll queued at most; quiet within two exchanges" +
              std::string(plan.tunes ? "; every step shown" : ""),
          std::string(plan.name) + " held 3 s at 30 repeats/s, simulated radio (20 ms latency) behind a 4800-baud " +
              "line; median of " + std::to_string(runs),
          withinCycle && releaseToQuiet <= quietWithin && allShown && movedHz == wanted,
          checked};
}

}  // namespace

std::vector<Row> heldKeyRows(const Setup& setup) { return {heldKeyRow(setup, heldUp), heldKeyRow(setup, heldF7)}; }

}  // namespace bench
