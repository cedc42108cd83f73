// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/radio_memory_tools.h"

#include <unistd.h>

#include <array>
#include <bitset>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "common/file_save.h"
#include "link/line_pacer.h"
#include "link/radio_asker.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"
#include "memory_db/radio_reading.h"
#include "platform/clock.h"
#include "platform/platform_error.h"
#include "platform/posix_file_system.h"
#include "platform/serial_port.h"
#include "platform/waiter.h"

namespace veltrano {

namespace {

std::string twoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// The radio's port alone, for the tools: a wait watches it, so an adapter
// unplugged meanwhile is a failure at once, and a termination signal stops
// the waits.
class PortRadioLine final : public RadioLine {
 public:
  explicit PortRadioLine(RadioLink radio) : radio_(radio) {}
  void write(std::string_view text) override { radio_.port.write(text); }
  std::size_t inPort() override { return radio_.port.outputPending(); }
  std::string received() override { return std::exchange(received_, {}) + radio_.port.takeAll(); }
  void wait(int ms) override {
    radio_.waiter.wait(WaitRequest{-1, radio_.port.fd(), ms});
    radio_.port.waiting();  // a port that has gone says so here
    received_ += radio_.port.takeAll();
  }
  std::int64_t nowMs() override { return radio_.clock.monotonicMs(); }
  bool stopped() override { return radio_.waiter.terminationSignal() != 0; }

 private:
  RadioLink radio_;
  std::string received_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

int readMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io) {
  PortRadioLine line(radio);
  RadioAsker replies(line);
  RadioReading reading;
  try {
    // On a terminal, a count of the channels read on one line (some 15 s at 4800 baud).
    const bool counting = ::isatty(::fileno(io.err)) == 1;
    reading = readRadioChannels(replies.asking(), [&](int done) {
      if (counting) std::fprintf(io.err, "\rveltrano: %d of %d channels read", done, radioMemoryChannels);
    });
    if (counting) std::fputs("\n", io.err);
  } catch (const PlatformError& e) {
    std::fprintf(io.err, "veltrano: the radio's port: %s; %s is left as it was\n", e.what(), memoryFile.c_str());
    return 1;
  }
  if (radio.waiter.terminationSignal() != 0) return 1;
  for (const ChannelProblem& p : reading.problems)
    std::fprintf(io.err, "veltrano: channel %02d: %s\n", p.channel, p.what.c_str());
  const int unread = reading.unread;
  const int held = reading.held;
  const int notDone = static_cast<int>(reading.problems.size());
  std::array<ChannelRecord, channelTableSize> table{};
  std::copy(reading.channels.begin(), reading.channels.end(), table.begin());
  // A channel missing from a backup would be emptied by its restore.
  if (unread > 0) {
    std::fprintf(io.err, "veltrano: %d channels not read; %s is left as it was\n", unread, memoryFile.c_str());
    return 1;
  }
  const std::vector<std::string> lines = memoryFileLines(table);
  PosixFileSystem files;
  try {
    saveReplacing(files, memoryFile, lines);
  } catch (const PlatformError& e) {
    std::fprintf(io.err, "veltrano: %s: not written: %s\n", memoryFile.c_str(), e.what());
    return 1;
  }
  std::fprintf(io.err, "veltrano: the radio's %d channels read into %s: %d hold a frequency, %d not done\n",
               radioMemoryChannels, memoryFile.c_str(), held, notDone);
  if (verify) {
    const std::optional<std::string> back = readWholeFile(memoryFile, io.err);
    if (!back || *back != joined(lines)) {
      std::fprintf(io.err, "veltrano: %s: what was read back differs from what was written\n", memoryFile.c_str());
      return 1;
    }
    std::fprintf(io.err, "veltrano: %s read back: the same\n", memoryFile.c_str());
  }
  return notDone == 0 ? 0 : linesLeftOut;
}

int writeMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io) {
  const std::optional<std::string> text = readWholeFile(memoryFile, io.err);
  if (!text) return 1;
  const std::vector<ChannelRecord> records = memoryFileRecords(*text);
  LoadPlanner planner;
  std::vector<std::vector<std::string>> toSend;
  std::vector<ChannelRecord> sent;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::vector<std::string> commands = planner.take(static_cast<int>(i), records[i]);
    if (commands.empty()) continue;
    toSend.push_back(std::move(commands));
    sent.push_back(records[i]);
  }
  // An empty entry at a channel's place empties that channel, unless the
  // file writes the channel elsewhere: a backup of a radio with free
  // channels gives them back free.
  std::vector<int> emptied;
  for (std::size_t i = 0; i < records.size() && i < static_cast<std::size_t>(radioMemoryChannels); ++i) {
    if (!isEmptyRecord(records[i]) || planner.writes(static_cast<int>(i))) continue;
    ChannelRecord clear{"0", twoDigits(static_cast<int>(i)), "", "1", "0", "0", "01", ""};
    toSend.push_back({memoryClearCommand(clear)});
    emptied.push_back(static_cast<int>(i));
  }
  for (const std::string& line : leftOutLines(planner.report()))
    std::fprintf(io.err, "veltrano: %s: %s, left out\n", memoryFile.c_str(), line.c_str());
  PortRadioLine line(radio);
  RadioAsker replies(line);
  LinePacer pacer(line);
  int refused = 0;
  try {
    for (const auto& commands : toSend) pacer.send(commands);
    pacer.finish();
    // A moment for a refusal of the last command.
    refused = replies.refusalsWithin(300);
  } catch (const PlatformError& e) {
    std::fprintf(io.err, "veltrano: the radio's port: %s\n", e.what());
    return 1;
  }
  std::fprintf(io.err, "veltrano: %zu channels written from %s into the radio, %zu emptied\n", sent.size(),
               memoryFile.c_str(), emptied.size());
  int notDone = planner.report().leftOutCount();
  if (refused > 0) {
    std::fprintf(io.err, "veltrano: the radio refused %d commands\n", refused);
    notDone += refused;
  }
  if (verify) {
    const AskRadio ask = replies.asking();
    int differing = 0;
    try {
      for (const ChannelRecord& record : sent) {
        std::string why;
        const int split = record.split == "1" ? 1 : 0;
        const std::optional<ChannelRecord> back = readChannelHalf(ask, split, std::stoi(record.channel), why);
        ChannelRecord meant = record;
        meant.notes.clear();
        if (!back || memoryFileLine(*back) != memoryFileLine(meant)) {
          std::fprintf(
              io.err, "veltrano: channel %s: read back %s\n", record.channel.c_str(),
              back ? ("as " + memoryFileLine(*back).substr(0, memoryFileLine(*back).size() - 2)).c_str() : why.c_str());
          ++differing;
        }
      }
      for (int channel : emptied) {
        std::string why;
        const std::optional<ChannelRecord> back = readChannelHalf(ask, 0, channel, why);
        if (!back || !back->channel.empty()) {
          std::fprintf(io.err, "veltrano: channel %02d: not empty when read back\n", channel);
          ++differing;
        }
      }
    } catch (const PlatformError& e) {
      std::fprintf(io.err, "veltrano: the radio's port: %s\n", e.what());
      return 1;
    }
    std::fprintf(io.err, "veltrano: %zu channels read back, %d differ\n", sent.size() + emptied.size(), differing);
    notDone += differing;
  }
  return notDone == 0 ? 0 : linesLeftOut;
}

}  // namespace veltrano
