// SPDX-License-Identifier: GPL-3.0-or-later
// Loading 100 channels: a memory file of 100 channels loaded into the
// simulated radio behind a 4800-baud line, from the operator's "Y" to the
// last memory-write command on the line. Each channel is emptied before it is
// written (so no transmit frequency of an earlier split channel stays): two
// commands a channel. The line's own time for those commands is the floor;
// the radio must have taken every one of them, and the screen's end must not
// come before the last one has left. Then the same file written by
// --write-memories, which goes through the same pacer: the wire's time, and
// no more queued ahead of the line than the Load.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "processes.h"
#include "ptys.h"
#include "scenarios.h"
#include "wire.h"

namespace bench {

namespace {

constexpr int channels = 100;

long channelHz(int channel) { return 14'000'000 + 1'000L * channel; }

// 100 lines as the database's Create writes them.
void writeMemoryFile(const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  for (int ch = 0; ch < channels; ++ch) {
    char line[96];
    std::snprintf(line, sizeof line, "0, ,%02d,%011ld,2,0,0,01, ,bench\r\n", ch, channelHz(ch));
    file << line;
  }
}

// Asks the radio for one memory channel straight on its port; the reply.
std::string readChannel(int radioFd, int channel) {
  char command[16];
  std::snprintf(command, sizeof command, "MR0 %02d;", channel);
  writeAll(radioFd, command);
  std::string reply;
  const Ns giveUp = nowNs() + 2 * kSecond;
  while (reply.find(';') == std::string::npos && nowNs() < giveUp) {
    pollfd p{radioFd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buffer[128];
      const ssize_t n = ::read(radioFd, buffer, sizeof buffer);
      if (n > 0) reply.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return reply;
}

struct Restore {
  double ms = 0, floorMs = 0;
  int queued = 0;
  int written = 0;
  bool checked = false;
};

// veltrano --write-memories on the line's port, from its start to the last
// memory-write command on the line; what it said on standard error must be
// that every channel was written.
Restore restoreAtTheLinesPace(const Setup& setup, RadioBehindLine& line, const std::string& memoryFile) {
  auto& [sim, radioFd, port, wire, loop] = line;
  Restore r;
  const std::size_t carriedBefore = wire.carried().size();
  wire.resetMostQueued();
  Child tool = spawnWithOutput({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", setup.program, "--com1", port.device(),
                                "--write-memories", memoryFile});
  const Ns startedAt = tool.startedAt;
  const bool ended = loop.runFor(60 * kSecond, [&] { return !running(tool); });
  loop.runFor(5 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= 300 * kMs; });
  std::string said;
  for (std::string l; !(l = readLine(tool.output, 100)).empty();) said += l + "\n";
  std::string sent;
  Ns lastWriteAt = startedAt;
  for (std::size_t i = carriedBefore; i < wire.carried().size(); ++i) {
    const Carried& c = wire.carried()[i];
    if (!c.toRadio) continue;
    sent += c.c;
    lastWriteAt = c.at;
  }
  for (std::size_t at = 0; (at = sent.find("MW", at)) != std::string::npos; at += 2) ++r.written;
  r.ms = toMs(lastWriteAt - startedAt);
  r.floorMs = toMs(static_cast<Ns>(sent.size()) * kCharacterNs);
  r.queued = wire.mostQueued();
  r.checked = ended && r.written == 2 * channels && said.find("100 channels written") != std::string::npos;
  if (!r.checked) std::fprintf(stderr, "bench: --write-memories said: %s", said.c_str());
  stop(tool);
  return r;
}

}  // namespace

std::vector<Row> channelLoadingRows(const Setup& setup) {
  char pattern[] = "/tmp/veltrano-bench-XXXXXX";
  const std::string directory = ::mkdtemp(pattern) ? pattern : "";
  writeMemoryFile(directory + "/bench.str");
  RadioBehindLine line(setup, {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  double loadMs = 0, shownMs = 0, floorMs = 0;
  int loadQueued = 0;
  int written = 0;
  bool checked = !directory.empty() && radioFd >= 0 && port.ok();
  {
    ProgramOnTerminal program(loop, {setup.program, "--com1", port.device()}, directory);
    checked = checked && program.waitForTitle(5 * kSecond) && program.chooseCom1(5 * kSecond);
    loop.runFor(5 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= 300 * kMs; });
    program.view.type("d");
    checked = checked && program.waitForText(18, 28, "(1) Load Memory File", 3 * kSecond);
    program.view.type("1");
    checked = checked && program.waitForText(2, 1, " FILENAME", 3 * kSecond);
    program.view.type("bench\r");
    checked = checked && program.waitForText(2, 1, " ACCEPT FILENAME", 3 * kSecond);
    const std::size_t carriedBefore = wire.carried().size();
    wire.resetMostQueued();
    const Ns acceptedAt = nowNs();
    program.view.type("y");
    checked = checked && program.waitForText(2, 1, " PRESS ANY KEY TO RESUME", 30 * kSecond);
    shownMs = toMs(nowNs() - acceptedAt);
    loop.runFor(30 * kSecond, [&] { return wire.idle() && nowNs() - wire.lastCarriedAt() >= 300 * kMs; });
    std::string sent, answered;
    Ns lastWriteAt = acceptedAt;
    for (std::size_t i = carriedBefore; i < wire.carried().size(); ++i) {
      const Carried& c = wire.carried()[i];
      (c.toRadio ? sent : answered) += c.c;
      if (c.toRadio) lastWriteAt = c.at;
    }
    for (std::size_t at = 0; (at = sent.find("MW", at)) != std::string::npos; at += 2) ++written;
    loadMs = toMs(lastWriteAt - acceptedAt);
    floorMs = toMs(static_cast<Ns>(sent.size()) * kCharacterNs);
    loadQueued = wire.mostQueued();
    // Every command taken: the radio refused none, and the table is in it.
    checked = checked && written == 2 * channels && answered.find('?') == std::string::npos;
    program.view.type(" ");
    checked = checked && program.waitForText(12, 28, "KENWOOD VELTRANO", 3 * kSecond);
    program.quit();
  }

  // The same file written by --write-memories, without the screen, behind
  // the same line: it goes at the line's pace through the same pacer.
  const Restore restore = restoreAtTheLinesPace(setup, line, directory + "/bench.str");
  checked = checked && restore.checked;

  loop.remove(wire);
  for (int ch : {0, 57, 99}) {
    char hz[16];
    std::snprintf(hz, sizeof hz, "%011ld", channelHz(ch));
    checked = checked && readChannel(radioFd, ch).find(hz) != std::string::npos;
  }
  if (radioFd >= 0) ::close(radioFd);
  std::error_code ignored;
  if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
  const auto queued = [](int n) { return std::to_string(n) + " chars queued ahead of the line at most"; };
  return {{"loading 100 channels",
           fixed(loadMs / 1000, 2) + " s to the last memory write on the line (the end shown after " +
               fixed(shownMs / 1000, 2) + " s), " + queued(loadQueued),
           "within 1 % of the floor; the end not before the last write",
           "wire floor " + fixed(floorMs / 1000, 2) + " s for the " + std::to_string(written) +
               " memory-write commands (each channel emptied, then written); simulated radio behind a "
               "4800-baud line",
           loadMs <= floorMs * 1.01 && shownMs >= loadMs, checked},
          {"--write-memories of 100 channels",
           fixed(restore.ms / 1000, 2) + " s to the last memory write on the line, " + queued(restore.queued),
           "within 1 % of the floor; no more queued than the Load",
           "wire floor " + fixed(restore.floorMs / 1000, 2) + " s for the " + std::to_string(restore.written) +
               " memory-write commands (every channel emptied, then written); the same line and radio; the Load " +
               queued(loadQueued),
           restore.ms <= restore.floorMs * 1.01 && restore.queued <= loadQueued, checked && restore.checked}};
}

}  // namespace bench
