// SPDX-License-Identifier: GPL-3.0-or-later
// Idle: the program on the radio screen with the paced simulated radio, the
// simulated radio with nobody on its port, and the built-in radio while the
// program waits at the title screen. All run side by side in one window; CPU
// comes from /proc, and afterwards each shows it still does its work.
#include <poll.h>
#include <unistd.h>

#include <memory>

#include "ptys.h"
#include "scenarios.h"

namespace bench {

namespace {

double percentOf(Ns cpu, Ns window) { return 100.0 * static_cast<double>(cpu) / static_cast<double>(window); }

// The radio still answers: "ID;" brings "ID009;".
bool answersIdentification(const std::string& device) {
  const int fd = openLikeAPort(device);
  if (fd < 0) return false;
  writeAll(fd, "ID;");
  std::string got;
  const Ns giveUp = nowNs() + 2 * kSecond;
  while (got.find("ID009;") == std::string::npos && nowNs() < giveUp) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buffer[64];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return got.find("ID009;") != std::string::npos;
}

// Up moves VFO A by the 10-Hz step and the screen shows it.
bool tunesUp(EventLoop& loop, ProgramOnTerminal& p) {
  const std::string before = frequencyField(p.view.screen());
  p.view.type("\x1b[A");
  return loop.runFor(3 * kSecond, [&] {
    const std::string now = frequencyField(p.view.screen());
    return now != before && now.find('.') != std::string::npos;
  });
}

}  // namespace

std::vector<Row> idleRows(const Setup& setup) {
  const int runs = setup.runs();
  const Ns window = setup.window(60 * kSecond);
  EventLoop loop;
  std::vector<std::unique_ptr<SimulatedRadio>> connectedRadios, loneRadios;
  std::vector<std::unique_ptr<ProgramOnTerminal>> programs, titleScreens;
  bool started = true;
  for (int i = 0; i < runs; ++i) {
    connectedRadios.push_back(std::make_unique<SimulatedRadio>(setup));
    loneRadios.push_back(std::make_unique<SimulatedRadio>(setup));
    programs.push_back(std::make_unique<ProgramOnTerminal>(
        loop, std::vector<std::string>{setup.program, "--com1", connectedRadios.back()->device}));
    titleScreens.push_back(
        std::make_unique<ProgramOnTerminal>(loop, std::vector<std::string>{setup.program, "--simulator"}));
  }
  for (int i = 0; i < runs; ++i) {
    started = started && !connectedRadios[i]->device.empty() && !loneRadios[i]->device.empty();
    started = started && programs[i]->waitForTitle(5 * kSecond) && programs[i]->chooseCom1(5 * kSecond);
    started = started && titleScreens[i]->waitForTitle(5 * kSecond);
  }
  // The first exchange and the screen's build are over before the window opens.
  loop.runFor(2 * kSecond);

  auto cpuOf = [](const Child& c) { return cpuTime(c.pid); };
  std::vector<CpuTime> programBefore, loneBefore, titleBefore;
  for (int i = 0; i < runs; ++i) {
    programBefore.push_back(cpuOf(programs[i]->child));
    loneBefore.push_back(cpuOf(loneRadios[i]->child));
    titleBefore.push_back(cpuOf(titleScreens[i]->child));
  }
  const Ns openedAt = nowNs();
  loop.runFor(window);
  const Ns length = nowNs() - openedAt;
  std::vector<double> programPercent, programTicks, loneTicks, titleTicks, rssKb;
  for (int i = 0; i < runs; ++i) {
    const CpuTime p = cpuOf(programs[i]->child), l = cpuOf(loneRadios[i]->child), t = cpuOf(titleScreens[i]->child);
    programPercent.push_back(percentOf(p.ns - programBefore[i].ns, length));
    programTicks.push_back(static_cast<double>(p.ticks - programBefore[i].ticks));
    loneTicks.push_back(static_cast<double>(l.ticks - loneBefore[i].ticks));
    titleTicks.push_back(static_cast<double>(t.ticks - titleBefore[i].ticks));
    rssKb.push_back(static_cast<double>(peakRssKb(programs[i]->child.pid)));
  }

  // The work behind the figures: each still does what it is there for.
  bool programWorks = started, loneWorks = started, titleWorks = started;
  for (int i = 0; i < runs && started; ++i) {
    programWorks = programWorks && programs[i]->radioScreenShown() && tunesUp(loop, *programs[i]);
    loneWorks = loneWorks && answersIdentification(loneRadios[i]->device);
    titleWorks = titleWorks && titleScreens[i]->chooseCom1(5 * kSecond);
  }

  const std::string seconds = fixed(toMs(length) / 1000, 0) + " s";
  const std::string ofRuns = "median of " + std::to_string(runs);
  std::vector<Row> rows;
  const double cpu = median(programPercent);
  rows.push_back({"idle CPU", fixed(cpu, 3) + " % (" + fixed(median(programTicks), 0) + " ticks in " + seconds + ")",
                  "below 0.1 %", "the program on the radio screen, paced simulated radio connected; " + ofRuns,
                  cpu < 0.1, programWorks});
  const double lone = median(loneTicks);
  rows.push_back({"simulated radio, no program on its port", fixed(lone, 0) + " ticks in " + seconds, "0 ticks",
                  "ts850sim alone; " + ofRuns, lone == 0, loneWorks});
  const double title = median(titleTicks);
  rows.push_back({"built-in radio, program at the title screen", fixed(title, 0) + " ticks in " + seconds, "0 ticks",
                  "veltrano --simulator before a port is chosen; " + ofRuns, title == 0, titleWorks});
  const double rss = median(rssKb) / 1024;
  rows.push_back({"peak memory", fixed(rss, 1) + " MB", "below 8 MB",
                  "VmHWM of the program after the idle run; " + ofRuns, rss < 8, programWorks});
  return rows;
}

}  // namespace bench
