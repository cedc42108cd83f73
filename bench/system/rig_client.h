// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A client of a rig server's network port (rigctld's protocol, one line at a
// time) and the exchange the bench times through it: set a frequency with
// "F", read it back with "f".
#include <memory>
#include <string>
#include <vector>

#include "event_loop.h"
#include "wire.h"

namespace bench {

class RigClient : public Actor {
 public:
  ~RigClient() override;
  bool connect(int port);  // on 127.0.0.1
  // Tries to connect until something listens on the port.
  bool connectWithin(EventLoop& loop, int port, Ns timeout);
  void want(std::vector<pollfd>& fds) override { fds.push_back({fd_, POLLIN, 0}); }
  void act(const pollfd* results, Ns now) override;
  void send(const std::string& line) { writeAll(fd_, line); }
  std::string got;

 private:
  int fd_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on just now.
int freeTcpPort();

// Waits until the line has carried nothing for a while.
void waitForQuietLine(EventLoop& loop, const Wire& wire, Ns quiet, Ns timeout);

// `runs` times, on a quiet line: "F hz" (answered "RPRT 0"), then "f"
// (answered with that hz), with two frequencies in turn. Each run's time is
// from sending F to f's answer. Of the characters the line carried, the floor
// counts the FA command and the radio's status report of the change, the
// first status reply after it (-1 where none came: rigctld turns the
// reports off). Checked when every answer was right and the radio got each
// frequency's FA command.
struct SetThenRead {
  std::vector<double> ms;
  std::vector<int> crossed, floorCharacters;
  bool checked = true;
};
SetThenRead setThenRead(EventLoop& loop, const Wire& wire, RigClient& client, int runs);

// Hamlib's rigctld for the TS-850 on the port's device at 4800 baud, doing
// the same.
SetThenRead rigctldSetThenRead(EventLoop& loop, const Wire& wire, const std::string& device, int runs);

// One kind of set, timed: `runs` times on a quiet line, the lines in turn
// (so that each set changes the radio, or, with one line, sets what it has),
// each from sending it to its "RPRT 0"; after the lines of `before` (split
// on, say), answered but not timed.
struct SetKind {
  std::string name;
  std::vector<std::string> before, lines;
};
struct TimedSets {
  std::vector<double> ms;
  bool checked = true;  // every answer was RPRT 0
};
TimedSets timeSets(EventLoop& loop, const Wire& wire, RigClient& client, const SetKind& kind, int runs);

// The same through Hamlib's rigctld on the port's device at 4800 baud, one
// result per kind.
std::vector<TimedSets> rigctldTimedSets(EventLoop& loop, const Wire& wire, const std::string& device,
                                        const std::vector<SetKind>& kinds, int runs);

// Several clients at once: the first `setters` of `clients` send a set at
// the same moment, `runs` times on a quiet line: setter k "F" to a frequency
// of its own, a new one each run (so that every set changes the radio). Each
// answer is timed from that moment. Checked when every answer was "RPRT 0"
// and the radio got every setter's FA command.
struct SetsAtOnce {
  std::vector<double> lastMs;  // per run, when the last setter had its answer
  std::vector<double> eachMs;  // every answer
  bool checked = true;
};
SetsAtOnce setsAtOnce(EventLoop& loop, const Wire& wire, const std::vector<std::unique_ptr<RigClient>>& clients,
                      int setters, int runs);
// `count` clients connected to the port, each added to the loop; empty if
// one could not connect.
std::vector<std::unique_ptr<RigClient>> connectClients(EventLoop& loop, int port, int count);
void removeClients(EventLoop& loop, const std::vector<std::unique_ptr<RigClient>>& clients);

// One client's burst of sets, as a knob turned in a client: `count` "F"
// lines at `perSecond`, each to a new frequency, without waiting for the
// answers. Counts the answers "RPRT 0" and "RPRT -14" (refused as more than
// the client may have waiting), times the last answer from the last line
// sent, and reads the frequency back at the end.
struct Burst {
  int done = 0, refused = 0;
  double lastAnswerMs = 0;
  bool endedOnLast = false;  // the radio ended on the last frequency sent
  bool checked = true;       // every line was answered, "RPRT 0" or "RPRT -14"
};
Burst burstOfSets(EventLoop& loop, const Wire& wire, RigClient& client, int count, int perSecond);

// The same two through Hamlib's rigctld on the port's device at 4800 baud.
SetsAtOnce rigctldSetsAtOnce(EventLoop& loop, const Wire& wire, const std::string& device, int clients, int setters,
                             int runs);
Burst rigctldBurst(EventLoop& loop, const Wire& wire, const std::string& device, int count, int perSecond);

}  // namespace bench
