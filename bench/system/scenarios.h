// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bench's scenarios, one family per file, and what they share: the
// programs it runs and the program under test driven on its own terminal.
#include <memory>
#include <string>
#include <vector>

#include "event_loop.h"
#include "processes.h"
#include "table.h"
#include "terminal_view.h"
#include "wire.h"

namespace bench {

struct Setup {
  std::string program;     // veltrano
  std::string radio;       // ts850sim
  std::string microBench;  // the Google Benchmark micro-benchmarks
  std::string copier;      // the minimal key copier
  std::string reader;      // the minimal line reader
  bool quick = false;      // short windows and one run, for trying the bench
  int runs() const { return quick ? 1 : 3; }
  Ns window(Ns full) const { return quick ? full / 6 : full; }
};

// veltrano on a terminal of the bench's, its screen followed in an event loop.
class ProgramOnTerminal {
 public:
  ProgramOnTerminal(EventLoop& loop, const std::vector<std::string>& argv, const std::string& directory = {});
  ~ProgramOnTerminal();
  ProgramOnTerminal(const ProgramOnTerminal&) = delete;
  ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

  bool titleShown() const;
  bool waitForTitle(Ns timeout);
  // Answers the port question with "1" and waits for VFO A's frequency.
  bool chooseCom1(Ns timeout);
  bool radioScreenShown() const;
  // Waits until the screen shows `text` at the given place.
  bool waitForText(int row, int column, const std::string& text, Ns timeout);
  // Waits until the program has written nothing to its terminal for `quiet`.
  void settle(Ns quiet, Ns timeout);
  void quit();  // the Q key, and waits for the end

  Child child;
  TerminalView view;

 private:
  EventLoop& loop_;
};

// ts850sim started with the given options; its device path, or "" if it
// did not come up.
struct SimulatedRadio {
  Child child;
  std::string device;
  explicit SimulatedRadio(const Setup& setup, const std::vector<std::string>& options = {});
  ~SimulatedRadio() { stop(child); }
};

// The simulated radio behind a 4800-baud line the bench relays: the program
// opens port.device(); the loop runs the line.
struct RadioBehindLine {
  SimulatedRadio sim;
  int radioFd;
  RadioPty port;
  Wire wire;
  EventLoop loop;
  RadioBehindLine(const Setup& setup, const std::vector<std::string>& options)
      : sim(setup, options), radioFd(sim.device.empty() ? -1 : openLikeAPort(sim.device)), wire(port, radioFd) {
    loop.add(wire);
  }
};

std::vector<Row> idleRows(const Setup& setup);
std::vector<Row> floodRows(const Setup& setup);
std::vector<Row> terminalBytesRows(const Setup& setup);
std::vector<Row> keyToWireRows(const Setup& setup);
std::vector<Row> confirmedDisplayRows(const Setup& setup);
std::vector<Row> rigServerRows(const Setup& setup);
std::vector<Row> rigClientsRows(const Setup& setup);
std::vector<Row> admissionRows(const Setup& setup);
std::vector<Row> heldKeyRows(const Setup& setup);
std::vector<Row> startUpRows(const Setup& setup);
std::vector<Row> channelLoadingRows(const Setup& setup);
std::vector<Row> microBenchmarkRows(const Setup& setup);

}  // namespace bench
