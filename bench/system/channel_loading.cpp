// SPDX-License-Identifier: GPL-3.0-or-later
// Loading 100 channels: a memory file of 100 channels loaded into the
// simulated radio behind a 4800-baud line, from the operator's "Y" to the
// last memory-write command on the line. Each channel is emptied before it is
// written (so no transmit frequency of an earlier split channel stays): two
// commands a channel. The line's own time for those commands is the floor;
// the radio must have taken every one of them, and the screen's end must not
// come before the last one has left.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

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

}  // namespace

std::vector<Row> channelLoadingRows(const Setup& setup) {
  char pattern[] = "/tmp/veltrano-bench-XXXXXX";
  const std::string directory = ::mkdtemp(pattern) ? pattern : "";
  writeMemoryFile(directory + "/bench.str");
  RadioBehindLine line(setup, {"--no-pacing", "--latency", "0", "--meter-ms", "3600000"});
  auto& [sim, radioFd, port, wire, loop] = line;
  double loadMs = 0, shownMs = 0, floorMs = 0;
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
    // Every command taken: the radio refused none, and the table is in it.
    checked = checked && written == 2 * channels && answered.find('?') == std::string::npos;
    program.view.type(" ");
    checked = checked && program.waitForText(12, 28, "KENWOOD VELTRANO", 3 * kSecond);
    program.quit();
  }
  loop.remove(wire);
  for (int ch : {0, 57, 99}) {
    char hz[16];
    std::snprintf(hz, sizeof hz, "%011ld", channelHz(ch));
    checked = checked && readChannel(radioFd, ch).find(hz) != std::string::npos;
  }
  if (radioFd >= 0) ::close(radioFd);
  std::error_code ignored;
  if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
  return {{"loading 100 channels",
           fixed(loadMs / 1000, 2) + " s to the last memory write on the line (the end shown after " +
               fixed(shownMs / 1000, 2) + " s)",
           "within 1 % of the floor; the end not before the last write",
           "wire floor " + fixed(floorMs / 1000, 2) + " s for the " + std::to_string(written) +
               " memory-write commands (each channel emptied, then written); simulated radio behind a "
               "4800-baud line",
           loadMs <= floorMs * 1.01 && shownMs >= loadMs, checked}};
}

}  // namespace bench
