// SPDX-License-Identifier: GPL-3.0-or-later
// A held key over the main cycle, the simulated radio behind a 4800-baud
// line: the presses of a stepping key typed while its step is on the line
// make its next step, one write of one step's command and the poll each,
// and nothing more goes out once the presses stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../commands/command_rig.h"
#include "display/status_display.h"
#include "link/cycle_exchange.h"
#include "program/program.h"
#include "sim/radio_state.h"
#include "support/simulated_radio.h"

namespace veltrano::testing {
namespace {

const std::string up = extendedKey(scanCode::up);
const std::string down = extendedKey(scanCode::down);
const std::string right = extendedKey(scanCode::right);
const std::string f6 = fKey(6);
const std::string f7 = fKey(7);

// The radio as the case begins, before the first poll reads it.
struct RadioStart {
  long vfoAHz = 14'195'000;
  int offsetHz = 0;
  bool memory = false;  // receiving on memory channel 00
  sim::Mode mode = sim::Mode::usb;
};

// Where the radio ends.
struct RadioEnd {
  long vfoAHz = 14'195'000;
  int offsetHz = 0;
  int channel = 0;
  int toneNumber = 8;
};

struct HeldKeyCase {
  const char* name;
  RadioStart start{};
  std::string key;                 // pressed at the key wait
  std::vector<Keys> typedDuring;   // typed while each step after it is on the line, the first press's first
  std::vector<std::string> steps;  // each cycle's command after the first poll, the first press's first
  RadioEnd end{};
  int bells = 0;
};

// The main cycle on the radio screen, on the simulated radio (its reports on,
// as the start-up leaves them) behind the paced line. Keys typed while a
// step is on the line come as its answer arrives.
struct HeldKeyRig {
  TestRig rig;
  SimulatedRadio radio{rig};
  std::size_t mostQueuedAtAWrite = 0;     // characters still in the port when a cycle wrote
  std::vector<std::string> shownAtWrite;  // VFO A's frequency on the screen at each write
  std::vector<Keys> typedDuring;

  explicit HeldKeyRig(const RadioStart& start) {
    rig.startedOnPort1();
    drawRadioFrame(rig.cx);
    sim::RadioState& s = radio.state();
    s.autoInformation = 1;
    s.vfoA = {start.vfoAHz, start.mode};
    s.offsetHz = start.offsetHz;
    if (start.memory) {
      s.receive = s.transmit = sim::Source::memory;
      recallChannel(s);
    }
    rig.report(vfoA());  // a status kept: the cycle waits for each poll's answer
    rig.serial.paced = true;
    auto radioTakes = rig.serial.responder;
    rig.serial.responder = [this, radioTakes](std::string_view written) {
      mostQueuedAtAWrite = std::max(mostQueuedAtAWrite, rig.serial.unsent - written.size());
      shownAtWrite.push_back(vfoAShown());
      return radioTakes(written);
    };
    // The answer to write 0 is the first poll's; to write 1, the first press's step.
    rig.serial.onArrival = [this] {
      const std::size_t exchange = rig.serial.writes.size() - 1;
      if (exchange >= 1 && exchange - 1 < typedDuring.size())
        for (const std::string& k : typedDuring[exchange - 1]) rig.keyboard.typed.push_back(k);
    };
  }

  std::string vfoAShown() const { return rig.text(4, 48, 10); }

  // Each cycle's command, the poll taken off; empty if a write was not a
  // command and the poll.
  std::vector<std::string> commands() const {
    std::vector<std::string> out;
    for (const std::string& w : rig.serial.writes) {
      if (!w.ends_with(pollString)) return {};
      out.push_back(w.substr(0, w.size() - std::string_view(pollString).size()));
    }
    return out;
  }
};

TEST(HeldKey, PressesTypedWhileItsStepIsOnTheLineMakeTheNextStep) {
  const std::vector<HeldKeyCase> cases = {
      {.name = "Up: the repeats of each exchange make one step",
       .key = up,
       .typedDuring = {{up, up, up}, {up, up}},
       .steps = {"fa00014195010;IF;", "fa00014195040;IF;", "fa00014195060;IF;"},
       .end = {.vfoAHz = 14'195'060}},
      {.name = "Down: another key ends the count; it and what follows are thrown away",
       .key = down,
       .typedDuring = {{down, down, "m", down}},
       .steps = {"fa00014194990;IF;", "fa00014194970;IF;"},
       .end = {.vfoAHz = 14'194'970}},
      {.name = "Up typed while another key's command is on the line: thrown away",
       .key = "z",
       .typedDuring = {{up, up}},
       .steps = {"id;IF;"}},
      {.name = "Up at the top of the range: as far as 30 MHz, then a beep",
       .start = {.vfoAHz = 29'999'970},
       .key = up,
       .typedDuring = {{up, up, up, up, up}, {up}},
       .steps = {"fa00029999980;IF;", "fa00030000000;IF;", "IF;"},
       .end = {.vfoAHz = 30'000'000},
       .bells = 3},
      {.name = "F7: a command a press in one write, the radio's own reports off meanwhile",
       .key = f7,
       .typedDuring = {{f7, f7, f7}, {f7}},
       .steps = {"ru;", "AI0;ru;ru;ru;AI1;", "ru;"},
       .end = {.offsetHz = 100}},
      {.name = "F6 near the offset's limit: no more commands than still move it",
       .start = {.offsetHz = -9'950},
       .key = f6,
       .typedDuring = {{f6, f6, f6, f6}, {f6, f6}},
       .steps = {"rd;", "rd;", "rd;"},
       .end = {.offsetHz = -9'990}},
      {.name = "F7 held faster than the line carries its steps: twelve a cycle",
       .key = f7,
       .typedDuring = {Keys(20, f7)},
       .steps = {"ru;", "AI0;" +
                            [] {
                              std::string s;
                              for (int i = 0; i < 12; ++i) s += "ru;";
                              return s;
                            }() +
                            "AI1;"},
       .end = {.offsetHz = 260}},
      {.name = "Up on a memory channel: the radio's own up, one a press",
       .start = {.memory = true},
       .key = up,
       .typedDuring = {{up, up}},
       .steps = {"up;IF;", "AI0;up;up;AI1;IF;"},
       .end = {.channel = 3}},
      {.name = "T: a tone a press",
       .start = {.mode = sim::Mode::fm},
       .key = "T",
       .typedDuring = {{"T", "T"}, {"T", "t"}},
       .steps = {"tn09;if;IF;", "tn11;if;IF;", "tn12;if;IF;"},
       .end = {.toneNumber = 12}},
      {.name = "t round the list",
       .start = {.mode = sim::Mode::fm},
       .key = "t",
       .typedDuring = {{"t", "t", "t", "t", "t", "t", "t"}},
       .steps = {"tn07;if;IF;", "tn38;if;IF;"},
       .end = {.toneNumber = 38}},
  };
  for (const HeldKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeldKeyRig r(c.start);
    r.typedDuring = c.typedDuring;
    r.rig.key(c.key);
    r.rig.run(mainCycle);
    std::vector<std::string> steps = r.commands();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "");  // the first poll
    steps.erase(steps.begin());
    // Nothing went out after the last presses but their step.
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(r.mostQueuedAtAWrite, 0u);  // one step's command and poll on the line at a time
    const sim::RadioState& radio = r.radio.state();
    EXPECT_EQ(radio.vfoA.hz, c.end.vfoAHz);
    EXPECT_EQ(radio.offsetHz, c.end.offsetHz);
    EXPECT_EQ(radio.channel, c.end.channel);
    EXPECT_EQ(radio.toneNumber, c.end.toneNumber);
    EXPECT_EQ(radio.autoInformation, 1);
    EXPECT_EQ(r.radio.refused(), std::vector<std::string>{});
    EXPECT_EQ(r.rig.console.bells, c.bells);
  }
}

TEST(HeldKey, TheScreenShowsEachStepBeforeTheNext) {
  HeldKeyRig r({});
  r.typedDuring = {Keys(11, up), Keys(12, up)};
  r.rig.key(up);
  r.rig.run(mainCycle);
  // 10 Hz, then 11 presses at once, then 12.
  EXPECT_EQ(r.commands(),
            (std::vector<std::string>{"", "fa00014195010;IF;", "fa00014195120;IF;", "fa00014195240;IF;"}));
  EXPECT_EQ(r.shownAtWrite, (std::vector<std::string>{frequencyDisplayText(1419500), frequencyDisplayText(1419500),
                                                      frequencyDisplayText(1419501), frequencyDisplayText(1419512)}));
  EXPECT_EQ(r.vfoAShown(), frequencyDisplayText(1419524));
}

TEST(HeldKey, RightAndLeftTenTimesAPressAsFarAsTheStepGoes) {
  struct Row {
    const char* name;
    std::string key;
    int repeats, tuningStep;
  } rows[] = {
      {"Right and two repeats", right, 2, 1000},
      {"Right held past 1 MHz", right, 9, 100000},
      {"Left at 10 Hz", extendedKey(scanCode::left), 3, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeldKeyRig r({});
    r.typedDuring = {Keys(static_cast<std::size_t>(row.repeats), row.key)};
    r.rig.key(row.key);
    r.rig.run(mainCycle);
    EXPECT_EQ(r.commands(), (std::vector<std::string>{"", "IF;", "IF;"}));
    EXPECT_EQ(r.rig.cx.state.commands.tuningStep, row.tuningStep);
    EXPECT_EQ(r.rig.text(6, 27, 7), tuningStepText(row.tuningStep));
  }
}

}  // namespace
}  // namespace veltrano::testing
