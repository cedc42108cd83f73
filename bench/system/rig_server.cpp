// SPDX-License-Identifier: GPL-3.0-or-later
// The rig server's sets: a network client connected to the program (on the
// radio screen, the simulated radio behind a 4800-baud line) times each kind
// of set against its floor, the line's own time for what the set needs, and
// sends "F" then "f" and waits for the frequency, whose floor is the FA
// command and the radio's report of the change. Hamlib's rigctld then does
// the same on the same radio and line. With eight clients connected, three
// and then all eight set the frequency at the same moment, and one client
// sends a burst of sets as a knob turned in it sends them, beside rigctld
// with as many clients.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "ptys.h"
#include "rig_client.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

double percentile(std::vector<double> values, double part) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(part * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Each kind of set a client makes, and its floor: the characters the line
// must carry before the radio has shown it done, at 4800 baud. The radio
// takes a command as its ";" arrives and reports a change with a status
// reply of 38 characters; replies follow one another, commands overlap them.
struct TimedKind {
  SetKind kind;
  int floorCharacters;
  const char* floorIs;
  bool rigctldAsksTheRadio = true;  // else it answers from what it holds, sending nothing
  // The server keeps the choice for the client, answered at once, and puts
  // the radio on it at the client's next command that needs it there.
  bool keptForTheClient = false;
};
const TimedKind timedKinds[] = {
    {{"F", {}, {"F 14195010", "F 14195020"}}, 14 + 38, "FA command, status report"},
    {{"M", {}, {"M CW 500", "M USB 2400"}}, 4 + 38 + 9, "MD command, status report, filter reply"},
    // Hamlib's client reads VFO B by choosing it, reading it and choosing
    // VFO A again; the radio's receiver never leaves VFO A for that.
    {{"V", {}, {"V VFOB", "V VFOA"}},
     0,
     "none, the choice kept for the client (the radio is put on the VFO by its next command that needs it there, or "
     "half a second later)",
     true,
     true},
    {{"T", {}, {"T 1", "T 0"}}, 3 + 38, "TX or RX command, status report"},
    {{"F to the frequency it has", {"F 14195000"}, {"F 14195000"}}, 14, "FA command", false},
    {{"I (split on)", {"S 1 VFOB"}, {"I 14120000", "I 14121000"}}, 14, "FB command"},
    // Receiving on VFO B for its mode and back: the radio reports each step
    // (FR sets the transmit VFO too, so FT follows it), then the filter reply.
    {{"X (split on)", {}, {"X CW 500", "X USB 2400"}},
     4 + 4 * 38 + 9,
     "the FR, MD, FR and FT commands' reports, filter reply"},
};

// The screens a client unkeys the radio behind: the keys that open one, a
// text it shows (row 0: anywhere on the terminal), the keys that close it.
struct Behind {
  const char* name;
  const char* opening;
  int row, column;
  const char* shows;
  const char* closing;
};
const Behind behindScreens[] = {
    {"the radio screen", "", 4, 39, "VFO A  - ", ""},
    {"F4's mode dialog", "\x1bOS", 13, 1, " MODE:  (1) LSB", "2"},
    {"the database menu", "d", 18, 28, "(1) Load Memory File", "4"},
    {"the shell", "\x1bs", 0, 0, "Enter 'EXIT' to return to VELTRANO", "exit\r"},
};
// RX and the status report that shows the radio receiving.
constexpr int unkeyFloorCharacters = 3 + 38;

bool shown(const ProgramOnTerminal& program, const Behind& b) {
  if (b.row > 0) return program.view.screen().text(b.row, b.column, static_cast<int>(std::strlen(b.shows))) == b.shows;
  for (int row = 1; row <= 25; ++row)
    if (program.view.screen().rowText(row).find(b.shows) != std::string::npos) return true;
  return false;
}

// Keyed ("T 1") then unkeyed ("T 0", timed) behind the screen, `runs` times.
TimedSets unkeyBehind(EventLoop& loop, const Wire& wire, RigClient& client, ProgramOnTerminal& program, const Behind& b,
                      int runs) {
  waitForQuietLine(loop, wire, 300 * kMs, 5 * kSecond);
  program.view.type(b.opening);
  TimedSets times;
  times.checked = loop.runFor(5 * kSecond, [&] { return shown(program, b); });
  for (int i = 0; i < runs && times.checked; ++i) {
    const TimedSets keyed = timeSets(loop, wire, client, {"T 1", {}, {"T 1"}}, 1);
    const TimedSets unkeyed = timeSets(loop, wire, client, {"T 0", {}, {"T 0"}}, 1);
    times.checked = keyed.checked && unkeyed.checked;
    times.ms.insert(times.ms.end(), unkeyed.ms.begin(), unkeyed.ms.end());
  }
  program.view.type(b.closing);
  times.checked = times.checked && loop.runFor(5 * kSecond, [&] { return program.radioScreenShown(); });
  return times;
}

// A frequency set: the FA command and the radio's status report of it.
constexpr int frequencySetCharacters = 14 + 38;

}  // namespace

std::vector<Row> rigClientsRows(const Setup& setup) {
  const int runs = setup.quick ? 3 : 10;
  constexpr int clientCount = 8, together = 3, burstLines = 90, burstPerSecond = 30;
  RadioBehindLine line(setup, {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  const int tcpPort = freeTcpPort();
  bool checked = radioFd >= 0 && port.ok() && tcpPort > 0;
  SetsAtOnce threeOurs{{}, {}, false}, allOurs{{}, {}, false};
  Burst burstOurs;
  burstOurs.checked = false;
  {
    ProgramOnTerminal program(
        loop, {setup.program, "--com1", port.device(), "--rig-server", "127.0.0.1:" + std::to_string(tcpPort)});
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    const std::vector<std::unique_ptr<RigClient>> clients =
        checked ? connectClients(loop, tcpPort, clientCount) : std::vector<std::unique_ptr<RigClient>>{};
    checked = checked && !clients.empty();
    if (checked) {
      threeOurs = setsAtOnce(loop, wire, clients, together, runs);
      allOurs = setsAtOnce(loop, wire, clients, clientCount, runs);
      burstOurs = burstOfSets(loop, wire, *clients.front(), burstLines, burstPerSecond);
    }
    removeClients(loop, clients);
    program.quit();
  }
  const SetsAtOnce threeRigctld = rigctldSetsAtOnce(loop, wire, port.device(), clientCount, together, runs);
  const SetsAtOnce allRigctld = rigctldSetsAtOnce(loop, wire, port.device(), clientCount, clientCount, runs);
  const Burst burstRigctld = rigctldBurst(loop, wire, port.device(), burstLines, burstPerSecond);
  if (radioFd >= 0) ::close(radioFd);
  std::vector<Row> rows;
  auto atOnceRow = [&](int setters, const SetsAtOnce& ours, const SetsAtOnce& theirs) {
    const double sequentialMs = toMs(kCharacterNs) * setters * frequencySetCharacters;
    const double batchMs = toMs(kCharacterNs) * (14 + setters * 38);
    const double p50 = percentile(ours.lastMs, 0.5), p95 = percentile(ours.lastMs, 0.95);
    const double theirP95 = percentile(theirs.lastMs, 0.95);
    rows.push_back(
        {"rig-server " + std::to_string(setters) + " of " + std::to_string(clientCount) + " clients set at once",
         "last answered p50 " + fixed(p50, 1) + " ms, p95 " + fixed(p95, 1) + " ms (sequential floor " +
             fixed(sequentialMs, 1) + " ms)",
         "p95 below the sequential floor and below rigctld's p95",
         "each F to a frequency of its own; every answer p50 " + fixed(percentile(ours.eachMs, 0.5), 1) +
             " ms; sequential floor: " + std::to_string(setters) +
             " times the FA command and its status report; the line's own for one write of them all " +
             fixed(batchMs, 1) + " ms; rigctld -m 2009 last answered: p50 " + fixed(percentile(theirs.lastMs, 0.5), 1) +
             " ms, p95 " + fixed(theirP95, 1) + " ms; " + std::to_string(ours.lastMs.size()) + " runs",
         p95 < sequentialMs && (!theirs.checked || p95 < theirP95), checked && ours.checked});
  };
  atOnceRow(together, threeOurs, threeRigctld);
  atOnceRow(clientCount, allOurs, allRigctld);
  auto burstText = [&](const Burst& b) {
    return std::to_string(b.done) + " answered 0, " + std::to_string(b.refused) + " refused, the last " +
           fixed(b.lastAnswerMs, 0) + " ms after the last line" +
           (b.endedOnLast ? ", on the last frequency" : ", NOT on the last frequency");
  };
  rows.push_back({"rig-server burst: " + std::to_string(burstLines) + " F at " + std::to_string(burstPerSecond) +
                      "/s from one client",
                  burstText(burstOurs), "none refused; the radio ends on the last frequency",
                  "rigctld -m 2009: " + burstText(burstRigctld), burstOurs.refused == 0 && burstOurs.endedOnLast,
                  checked && burstOurs.checked});
  return rows;
}

std::vector<Row> rigServerRows(const Setup& setup) {
  const int runs = setup.quick ? 4 : 10;
  RadioBehindLine line(setup, {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  const int tcpPort = freeTcpPort();
  bool checked = radioFd >= 0 && port.ok() && tcpPort > 0;
  const int setRuns = setup.quick ? 4 : 20;
  SetThenRead ours;
  std::vector<TimedSets> oursTimed, unkeys;
  {
    ProgramOnTerminal program(
        loop, {setup.program, "--com1", port.device(), "--rig-server", "127.0.0.1:" + std::to_string(tcpPort)});
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    RigClient client;
    checked = checked && client.connectWithin(loop, tcpPort, 5 * kSecond);
    if (checked) {
      loop.add(client);
      ours = setThenRead(loop, wire, client, runs);
      for (const TimedKind& t : timedKinds) oursTimed.push_back(timeSets(loop, wire, client, t.kind, setRuns));
      TimedSets off = timeSets(loop, wire, client, {"split off", {"S 0 currVFO"}, {}}, 0);
      checked = off.checked;
      for (const Behind& b : behindScreens) unkeys.push_back(unkeyBehind(loop, wire, client, program, b, setRuns / 2));
      loop.remove(client);
    }
    program.quit();
  }
  const SetThenRead rigctldRuns = rigctldSetThenRead(loop, wire, port.device(), runs);
  std::vector<SetKind> kinds;
  for (const TimedKind& t : timedKinds) kinds.push_back(t.kind);
  kinds.push_back({"split off", {"S 0 currVFO"}, {}});
  const std::vector<TimedSets> rigctldTimed = rigctldTimedSets(loop, wire, port.device(), kinds, setRuns);
  if (radioFd >= 0) ::close(radioFd);
  auto medianOf = [](const std::vector<int>& counts) { return median({counts.begin(), counts.end()}); };
  const double program = median(ours.ms), floor = toMs(kCharacterNs) * medianOf(ours.floorCharacters);
  const double rigctld = median(rigctldRuns.ms);
  // Every run of ours had the radio's report to count.
  const bool reported = std::ranges::all_of(ours.floorCharacters, [](int n) { return n > 0; });
  std::vector<Row> rows;
  for (std::size_t k = 0; k < std::size(timedKinds); ++k) {
    const TimedKind& t = timedKinds[k];
    const TimedSets mine = k < oursTimed.size() ? oursTimed[k] : TimedSets{{}, false};
    const TimedSets& theirs = rigctldTimed[k];
    const double floorMs = toMs(kCharacterNs) * t.floorCharacters;
    const double p50 = percentile(mine.ms, 0.5), p95 = percentile(mine.ms, 0.95);
    rows.push_back({"rig-server set: " + t.kind.name,
                    "p50 " + fixed(p50, 1) + " ms, p95 " + fixed(p95, 1) + " ms (floor " + fixed(floorMs, 1) + " ms)",
                    t.keptForTheClient      ? "p50 within 1 ms; p50 below rigctld"
                    : t.rigctldAsksTheRadio ? "p50 within 15 ms of the floor; p50 below rigctld"
                                            : "p50 within 15 ms of the floor (rigctld sends nothing)",
                    "floor: " + std::string(t.floorIs) + "; rigctld -m 2009: p50 " +
                        fixed(percentile(theirs.ms, 0.5), 1) + " ms, p95 " + fixed(percentile(theirs.ms, 0.95), 1) +
                        " ms; " + std::to_string(mine.ms.size()) + " runs",
                    p50 <= floorMs + (t.keptForTheClient ? 1 : 15) &&
                        (!t.rigctldAsksTheRadio || !theirs.checked || p50 < percentile(theirs.ms, 0.5)),
                    checked && mine.checked && !mine.ms.empty()});
  }
  const double unkeyFloorMs = toMs(kCharacterNs) * unkeyFloorCharacters;
  for (std::size_t k = 0; k < std::size(behindScreens); ++k) {
    const TimedSets mine = k < unkeys.size() ? unkeys[k] : TimedSets{{}, false};
    const double p50 = percentile(mine.ms, 0.5), p95 = percentile(mine.ms, 0.95);
    rows.push_back(
        {std::string("rig-server unkey behind ") + behindScreens[k].name,
         "p50 " + fixed(p50, 1) + " ms, p95 " + fixed(p95, 1) + " ms (floor " + fixed(unkeyFloorMs, 1) + " ms)",
         "p95 within 15 ms of the floor",
         "T 0 after T 1 and its answers: floor the RX command and the status report; " +
             std::to_string(mine.ms.size()) + " runs",
         p95 <= unkeyFloorMs + 15, checked && mine.checked && !mine.ms.empty()});
  }
  rows.push_back(
      {"rig-server set then read", fixed(program, 1) + " ms (" + fixed(program - floor, 1) + " ms above the floor)",
       "within 3 ms of the floor; below rigctld",
       "wire floor " + fixed(floor, 1) + " ms (the FA command and the status report after it, " +
           fixed(medianOf(ours.floorCharacters), 0) + " of the " + fixed(medianOf(ours.crossed), 0) +
           " chars that crossed); rigctld -m 2009 F then f: " + fixed(rigctld, 1) + " ms; medians of " +
           std::to_string(runs),
       program <= floor + 3 && program < rigctld, checked && ours.checked && reported && rigctldRuns.checked});
  return rows;
}

}  // namespace bench
