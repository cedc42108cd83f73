// SPDX-License-Identifier: GPL-3.0-or-later
// Line-rate flood: a radio on a pseudo-terminal sends status replies back to
// back at the line's pace, each 10 Hz above the last, while the program sits
// on the radio screen. Unpaced, the same radio sends as fast as the program
// takes them. The program must have taken every character and show the last
// reply's frequency.
#include <memory>

#include "bench_radio.h"
#include "ptys.h"
#include "scenarios.h"

namespace bench {

namespace {

constexpr double wireRepliesPerSecond = 1e9 / (38.0 * static_cast<double>(kCharacterNs));

struct FloodRig {
  EventLoop& loop;
  RadioPty port;
  BenchRadio radio{port};
  std::unique_ptr<ProgramOnTerminal> program;
  bool ready = false;

  FloodRig(const Setup& setup, EventLoop& eventLoop) : loop(eventLoop) {
    loop.add(radio);
    program =
        std::make_unique<ProgramOnTerminal>(loop, std::vector<std::string>{setup.program, "--com1", port.device()});
    ready = port.ok() && program->waitForTitle(5 * kSecond) && program->chooseCom1(5 * kSecond);
    // Only the flood speaks from here on; the first exchange is over.
    radio.answers = false;
    program->settle(200 * kMs, 3 * kSecond);
  }
  ~FloodRig() { loop.remove(radio); }
  FloodRig(const FloodRig&) = delete;
  FloodRig& operator=(const FloodRig&) = delete;
  bool showsLastReply(Ns timeout) {
    const std::string want = frequencyFieldFor(radio.hz);
    return loop.runFor(timeout, [&] { return frequencyField(program->view.screen()) == want; });
  }
};

}  // namespace

std::vector<Row> floodRows(const Setup& setup) {
  std::vector<Row> rows;
  // At the line's pace: runs side by side, each with its own radio.
  {
    const int runs = setup.runs();
    const Ns window = setup.window(30 * kSecond);
    EventLoop loop;
    std::vector<std::unique_ptr<FloodRig>> rigs;
    for (int i = 0; i < runs; ++i) rigs.push_back(std::make_unique<FloodRig>(setup, loop));
    bool checked = true;
    std::vector<double> percent, microsPerCharacter, wakesPerReply;
    std::vector<CpuTime> before(runs);
    std::vector<long long> sleepsBefore(runs);
    std::vector<IoCounts> ioBefore(runs);
    // Beside them, the same flood into a minimal reader.
    RadioPty readerPort;
    BenchRadio readerRadio(readerPort);
    readerRadio.answers = false;
    loop.add(readerRadio);
    Child reader = spawnWithOutput({setup.reader, readerPort.device()});
    loop.runFor(200 * kMs);
    for (int i = 0; i < runs; ++i) {
      checked = checked && rigs[i]->ready;
      rigs[i]->radio.startFlood(true, nowNs());
    }
    readerRadio.startFlood(true, nowNs());
    // A second of flood before the window opens.
    auto runAll = [&](Ns duration) { loop.runFor(duration); };
    runAll(kSecond);
    std::vector<long long> charactersBefore(runs);
    const CpuTime readerBefore = cpuTime(reader.pid);
    for (int i = 0; i < runs; ++i) {
      charactersBefore[i] = rigs[i]->radio.floodCharacters();
      before[i] = cpuTime(rigs[i]->program->child.pid);
      ioBefore[i] = ioCounts(rigs[i]->program->child.pid);
      sleepsBefore[i] = sleeps(rigs[i]->program->child.pid);
    }
    const Ns openedAt = nowNs();
    runAll(window);
    const Ns length = nowNs() - openedAt;
    const double readerCpu =
        100.0 * static_cast<double>(cpuTime(reader.pid).ns - readerBefore.ns) / static_cast<double>(length);
    checked = checked && running(reader);
    stop(reader);
    loop.remove(readerRadio);
    for (int i = 0; i < runs; ++i) {
      const CpuTime after = cpuTime(rigs[i]->program->child.pid);
      const IoCounts io = ioCounts(rigs[i]->program->child.pid);
      const double characters = static_cast<double>(rigs[i]->radio.floodCharacters() - charactersBefore[i]);
      percent.push_back(100.0 * static_cast<double>(after.ns - before[i].ns) / static_cast<double>(length));
      microsPerCharacter.push_back(static_cast<double>(after.ns - before[i].ns) / 1000.0 / characters);
      wakesPerReply.push_back(static_cast<double>(sleeps(rigs[i]->program->child.pid) - sleepsBefore[i]) * 38 /
                              characters);
      // Every character was taken: the program read at least what was sent.
      checked = checked && static_cast<double>(io.readBytes - ioBefore[i].readBytes) >= characters - 38;
    }
    for (auto& r : rigs) {
      r->radio.stopFlood();
      checked = checked && r->showsLastReply(3 * kSecond);
    }
    const double cpu = median(percent);
    rows.push_back({"line-rate flood",
                    fixed(cpu, 2) + " % (" + fixed(median(microsPerCharacter), 1) + " µs a character, " +
                        fixed(median(wakesPerReply), 1) + " wake-ups a reply)",
                    "below 0.3 %",
                    "IF replies back to back at 4800 baud for " + fixed(toMs(length) / 1000, 0) +
                        " s, the program on the radio screen; median of " + std::to_string(runs) +
                        "; a minimal reader waking for every character: " + fixed(readerCpu, 2) + " %",
                    cpu < 0.3, checked});
  }
  // As fast as the program takes them: one run after another.
  {
    const int runs = setup.runs();
    const Ns window = setup.window(6 * kSecond);
    std::vector<double> rates;
    bool checked = true;
    for (int i = 0; i < runs; ++i) {
      EventLoop loop;
      FloodRig rig(setup, loop);
      checked = checked && rig.ready;
      const Ns startedAt = nowNs();
      rig.radio.startFlood(false, startedAt);
      rig.loop.runFor(window);
      rig.radio.stopFlood();
      // Handled means shown: the time runs until the last reply is on the screen.
      checked = checked && rig.showsLastReply(30 * kSecond);
      const Ns length = nowNs() - startedAt;
      rates.push_back(static_cast<double>(rig.radio.floodReplies()) * 1e9 / static_cast<double>(length));
    }
    const double rate = median(rates);
    rows.push_back(
        {"unpaced throughput",
         fixed(rate, 0) + " replies/s (" + fixed(rate / wireRepliesPerSecond, 0) + " × wire rate)", "report",
         "the wire carries " + fixed(wireRepliesPerSecond, 1) + " IF replies/s; median of " + std::to_string(runs),
         true, checked});
  }
  return rows;
}

}  // namespace bench
