// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/radio_memory_tools.h"

#include <unistd.h>

#include <array>
#include <bitset>
#include <cstdio>
#include <optional>
#include <vector>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "common/file_save.h"
#include "common/text.h"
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

// How long the radio has to answer a memory read: the command and the reply
// take about 70 ms on the line.
constexpr int answerMs = 1000;
constexpr int triesPerRead = 2;

// Replies from the radio, one at a time; anything that is not the answer
// asked for (automatic status reports) is passed over.
class RadioReplies {
 public:
  explicit RadioReplies(RadioLink radio) : radio_(radio) {}

  // The reply beginning with `prefix` to `command`; "?" if the radio refused
  // it; nothing if no answer came.
  std::optional<std::string> ask(const std::string& command, const std::string& prefix) {
    for (int attempt = 0; attempt < triesPerRead; ++attempt) {
      radio_.port.write(command);
      const std::int64_t giveUp = radio_.clock.monotonicMs() + answerMs;
      for (;;) {
        while (std::optional<std::string> reply = nextReply()) {
          if (reply->starts_with(prefix)) return reply;
          if (*reply == "?") return reply;
        }
        const std::int64_t left = giveUp - radio_.clock.monotonicMs();
        if (left <= 0) break;
        radio_.waiter.wait(WaitRequest{-1, radio_.port.fd(), static_cast<int>(left)});
        if (radio_.waiter.terminationSignal() != 0) return std::nullopt;
        received_ += radio_.port.takeAll();
      }
    }
    return std::nullopt;
  }

  // Refusals that came meanwhile, for writes that have no answer of their own.
  int refusalsSoFar(int waitMs) {
    const std::int64_t giveUp = radio_.clock.monotonicMs() + waitMs;
    for (;;) {
      received_ += radio_.port.takeAll();
      while (std::optional<std::string> reply = nextReply())
        if (*reply == "?") ++refusals_;
      const std::int64_t left = giveUp - radio_.clock.monotonicMs();
      if (left <= 0 || radio_.waiter.terminationSignal() != 0) return refusals_;
      radio_.waiter.wait(WaitRequest{-1, radio_.port.fd(), static_cast<int>(left)});
    }
  }

 private:
  std::optional<std::string> nextReply() {
    const std::size_t end = received_.find(';');
    if (end == std::string::npos) return std::nullopt;
    std::string reply = received_.substr(0, end);
    received_.erase(0, end + 1);
    return reply;
  }

  RadioLink radio_;
  std::string received_;
  int refusals_ = 0;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

int readMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io) {
  RadioReplies replies(radio);
  RadioReading reading;
  try {
    // On a terminal, a count of the channels read on one line (some 15 s at 4800 baud).
    const bool counting = ::isatty(::fileno(io.err)) == 1;
    reading = readRadioChannels(
        [&](const std::string& command, const std::string& prefix) { return replies.ask(command, prefix); },
        [&](int done) {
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
  RadioReplies replies(radio);
  int refused = 0;
  try {
    std::size_t characters = 0;
    for (const auto& commands : toSend)
      for (const std::string& command : commands) {
        radio.port.write(command);
        characters += command.size();
      }
    // Until the last command has crossed the line, and a moment for a refusal.
    refused = replies.refusalsSoFar(static_cast<int>(characters * characterMicros / 1000) + 300);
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
    const AskRadio ask = [&](const std::string& command, const std::string& prefix) {
      return replies.ask(command, prefix);
    };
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
