// SPDX-License-Identifier: GPL-3.0-or-later
// The rig server's set then read: a network client connected to the program
// (on the radio screen, the simulated radio behind a 4800-baud line) sends
// "F" then "f" and waits for the frequency. The floor is the line's own time
// for one command and one status reply: the FA command, and the radio's
// report of the change. Hamlib's rigctld then does the same on the same radio
// and line.
#include <unistd.h>

#include <algorithm>

#include "ptys.h"
#include "rig_client.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

std::vector<Row> rigServerRows(const Setup& setup) {
  const int runs = setup.quick ? 4 : 10;
  RadioBehindLine line(setup, {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  const int tcpPort = freeTcpPort();
  bool checked = radioFd >= 0 && port.ok() && tcpPort > 0;
  SetThenRead ours;
  {
    ProgramOnTerminal program(
        loop, {setup.program, "--com1", port.device(), "--rig-server", "127.0.0.1:" + std::to_string(tcpPort)});
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    RigClient client;
    checked = checked && client.connectWithin(loop, tcpPort, 5 * kSecond);
    if (checked) {
      loop.add(client);
      ours = setThenRead(loop, wire, client, runs);
      loop.remove(client);
    }
    program.quit();
  }
  const SetThenRead rigctldRuns = rigctldSetThenRead(loop, wire, port.device(), runs);
  if (radioFd >= 0) ::close(radioFd);
  auto medianOf = [](const std::vector<int>& counts) { return median({counts.begin(), counts.end()}); };
  const double program = median(ours.ms), floor = toMs(kCharacterNs) * medianOf(ours.floorCharacters);
  const double rigctld = median(rigctldRuns.ms);
  // Every run of ours had the radio's report to count.
  const bool reported = std::ranges::all_of(ours.floorCharacters, [](int n) { return n > 0; });
  return {{"rig-server set then read", fixed(program, 1) + " ms (" + fixed(program - floor, 1) + " ms above the floor)",
           "within 3 ms of the floor; below rigctld",
           "wire floor " + fixed(floor, 1) + " ms (the FA command and the status report after it, " +
               fixed(medianOf(ours.floorCharacters), 0) + " of the " + fixed(medianOf(ours.crossed), 0) +
               " chars that crossed); rigctld -m 2009 F then f: " + fixed(rigctld, 1) + " ms; medians of " +
               std::to_string(runs),
           program <= floor + 3 && program < rigctld, checked && ours.checked && reported && rigctldRuns.checked}};
}

}  // namespace bench
