// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/radio_memory_tools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "common/file_save.h"
#include "common/text.h"
#include "link/line_pacer.h"
#include "link/radio_asker.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"
#include "memory_db/radio_reading.h"
#include "platform/clear_to_send.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/platform_error.h"
#include "platform/posix_file_system.h"
#include "platform/serial_port.h"
#include "platform/waiter.h"

namespace veltrano {

namespace {

// The radio's port alone, for the tools: a wait watches it, so an adapter
// unplugged meanwhile is a failure at once, and a termination signal stops
// the waits; a write waits a second at most for the radio's clear-to-send.
class PortRadioLine final : public RadioLine {
 public:
  explicit PortRadioLine(RadioLink radio) : radio_(radio) {}
  void write(std::string_view text) override {
    awaitClearToSend(radio_.port, radio_.waiter, radio_.clock, "");
    radio_.port.write(text);
  }
  // A tool that stops leaves nothing in the port for a radio that comes
  // back (one switched off holds clear-to-send down, and the port with it).
  void throwAwayUnsent() {
    try {
      radio_.port.discardOutput();
    } catch (const PlatformError&) {
    }
  }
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

// Adds nothing between the lines, so they must bring their own line ends.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

int readMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io) {
  // The radio holds no notes: those of the file being replaced go with their channels.
  std::vector<ChannelRecord> before;
  if (struct stat status{}; ::stat(memoryFile.c_str(), &status) == 0) {
    const std::optional<std::string> old = readWholeFile(memoryFile, io.err);
    if (!old) {
      std::fprintf(io.err, "veltrano: %s: its notes would be lost; nothing done\n", memoryFile.c_str());
      return 1;
    }
    before = memoryFileRecords(*old);
  }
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
    line.throwAwayUnsent();
    std::fprintf(io.err, "veltrano: the radio's port: %s; %s is left as it was\n", e.what(), memoryFile.c_str());
    return 1;
  }
  if (radio.waiter.terminationSignal() != 0) return 1;
  for (const ChannelProblem& p : reading.problems)
    std::fprintf(io.err, "veltrano: channel %02d: %s\n", p.channel, p.what.c_str());
  // A half missing from a backup would be emptied by its restore.
  if (reading.unread > 0) {
    std::fprintf(io.err, "veltrano: %d channels not read; %s is left as it was\n", reading.unread, memoryFile.c_str());
    return 1;
  }
  const MemoryBackup backup = backupOf(reading, before);
  for (const ChannelProblem& p : backup.leftOut)
    std::fprintf(io.err, "veltrano: channel %02d: %s\n", p.channel, p.what.c_str());
  for (const ChannelProblem& p : backup.notesDropped)
    std::fprintf(io.err, "veltrano: channel %02d: %s\n", p.channel, fieldAsUtf8(p.what).c_str());
  const std::vector<std::string> lines = memoryFileLines(backup.table);
  PosixFileSystem files;
  try {
    saveReplacing(files, memoryFile, lines);
  } catch (const PlatformError& e) {
    std::fprintf(io.err, "veltrano: %s: not written: %s\n", memoryFile.c_str(), e.what());
    return 1;
  }
  int split = 0;
  for (const ChannelRecord& r : reading.transmit) split += r.channel.empty() ? 0 : 1;
  std::fprintf(io.err,
               "veltrano: the radio's %d channels read into %s: %d hold a frequency, %d of them split, %zu "
               "transmit halves not kept\n",
               radioMemoryChannels, memoryFile.c_str(), reading.held, split, backup.leftOut.size());
  if (verify) {
    const std::optional<std::string> back = readWholeFile(memoryFile, io.err);
    if (!back || *back != joined(lines)) {
      std::fprintf(io.err, "veltrano: %s: what was read back differs from what was written\n", memoryFile.c_str());
      return 1;
    }
    std::fprintf(io.err, "veltrano: %s read back: the same\n", memoryFile.c_str());
  }
  return backup.leftOut.empty() ? 0 : linesLeftOut;
}

namespace {

// One write of a restore: a channel's receive half (emptied first), the
// emptying of a channel the file leaves empty, or a transmit half.
struct ChannelWrite {
  int channel;
  std::vector<std::string> commands;
};

// The channel as the radio should hold it after the restore: what the file
// gives for each half, empty where it gives nothing (the channel was emptied
// before its receive half was written).
struct HalvesMeant {
  ChannelRecord receive, transmit;
};

std::string shownAs(const ChannelRecord& r) {
  if (r.channel.empty()) return "empty";
  const std::string line = memoryFileLine(r);
  return "\"" + line.substr(0, line.size() - 2) + "\"";
}

// The channels whose every write had left the port.
int channelsWritten(const std::vector<ChannelWrite>& writes, int itemsOnLine, int channelCount) {
  std::bitset<radioMemoryChannels> notDone;
  for (std::size_t i = static_cast<std::size_t>(itemsOnLine); i < writes.size(); ++i)
    notDone[static_cast<std::size_t>(writes[i].channel)] = true;
  return channelCount - static_cast<int>(notDone.count());
}

}  // namespace

int writeMemories(RadioLink radio, const std::string& memoryFile, bool verify, ToolStreams io, TransmitHalves halves) {
  const std::optional<std::string> text = readWholeFile(memoryFile, io.err);
  if (!text) return 1;
  const std::vector<ChannelRecord> records = memoryFileRecords(*text);
  LoadPlanner planner;
  for (std::size_t i = 0; i < records.size(); ++i) planner.take(static_cast<int>(i), records[i]);
  for (const std::string& line : leftOutLines(planner.report()))
    std::fprintf(io.err, "veltrano: %s: %s, left out\n", memoryFile.c_str(), line.c_str());

  // The receive halves, the channels emptied, then the transmit halves (an
  // emptying after them would take them away again). A file of 100 lines
  // and more (as the program writes them) is the whole radio: every channel
  // it does not write is emptied, so that a backup of a radio with free
  // channels gives them back free. A shorter file empties only the
  // channels whose line it holds empty.
  std::vector<ChannelWrite> writes;
  std::array<HalvesMeant, radioMemoryChannels> meant{};
  std::bitset<radioMemoryChannels> touched;
  const std::vector<LoadPlanner::Item> items = planner.items();
  const auto add = [&](const ChannelRecord& record, std::vector<std::string> commands) {
    const int channel = std::stoi(record.channel);
    HalvesMeant& m = meant[static_cast<std::size_t>(channel)];
    ChannelRecord held = record;
    held.notes.clear();
    if (!record.frequency.empty()) (record.split == "1" ? m.transmit : m.receive) = held;
    touched[static_cast<std::size_t>(channel)] = true;
    writes.push_back({channel, std::move(commands)});
  };
  for (const LoadPlanner::Item& item : items)
    if (item.record.split != "1") add(item.record, item.commands);
  const bool wholeRadio = records.size() >= static_cast<std::size_t>(radioMemoryChannels);
  int emptied = 0;
  for (int c = 0; c < radioMemoryChannels; ++c) {
    const auto at = static_cast<std::size_t>(c);
    if (planner.writesReceive(c) || !(wholeRadio || (at < records.size() && isEmptyRecord(records[at])))) continue;
    const ChannelRecord clear{"0", twoDigits(c), "", "1", "0", "0", "01", ""};
    add(clear, {memoryClearCommand(clear)});
    ++emptied;
  }
  for (const LoadPlanner::Item& item : items)
    if (item.record.split == "1") add(item.record, item.commands);
  const int channelCount = static_cast<int>(touched.count());

  PortRadioLine line(radio);
  RadioAsker replies(line);
  const AskRadio ask = replies.asking();
  // A backup with no entry free may have had to leave a transmit half out:
  // one the radio holds, which the restore would empty, is not emptied
  // unless asked.
  const bool fileFull = records.size() >= channelTableSize &&
                        std::none_of(records.begin(), records.begin() + channelTableSize, isEmptyRecord);
  if (fileFull && halves == TransmitHalves::kept) {
    int wouldEmpty = 0;
    try {
      for (int c = 0; c < radioMemoryChannels; ++c) {
        if (!touched[static_cast<std::size_t>(c)] || planner.writesTransmit(c)) continue;
        std::string why;
        const std::optional<ChannelRecord> held = readChannelHalf(ask, 1, c, why);
        if (held && held->channel.empty()) continue;
        ++wouldEmpty;
        std::fprintf(io.err, "veltrano: channel %02d: its transmit half (%s) would be emptied: %s holds none\n", c,
                     held ? megahertzText(held->frequency).c_str() : why.c_str(), memoryFile.c_str());
      }
    } catch (const PlatformError& e) {
      line.throwAwayUnsent();
      std::fprintf(io.err, "veltrano: the radio's port: %s; nothing written\n", e.what());
      return 1;
    }
    if (wouldEmpty > 0) {
      std::fprintf(io.err, "veltrano: nothing written; --empty-transmit-halves writes the file all the same\n");
      return 1;
    }
  }

  LinePacer pacer(line);
  int refused = 0;
  const auto written = [&] { return channelsWritten(writes, pacer.itemsOnLine(), channelCount); };
  try {
    for (const ChannelWrite& w : writes) {
      if (line.stopped()) break;
      pacer.send(w.commands);
    }
    pacer.finish();
    // A moment for a refusal of the last command.
    refused = replies.refusalsWithin(300);
  } catch (const PlatformError& e) {
    line.throwAwayUnsent();
    std::fprintf(io.err, "veltrano: %d of %d channels written: the radio's port: %s\n", written(), channelCount,
                 e.what());
    return 1;
  }
  if (pacer.itemsOnLine() < static_cast<int>(writes.size())) {
    line.throwAwayUnsent();
    std::fprintf(io.err, "veltrano: %d of %d channels written: %s\n", written(), channelCount,
                 line.stopped() ? "stopped" : "the rest did not leave the port (is clear-to-send held low?)");
    return 1;
  }
  std::fprintf(io.err, "veltrano: %d channels written from %s into the radio, %d emptied\n", channelCount - emptied,
               memoryFile.c_str(), emptied);
  int notDone = planner.report().leftOutCount();
  if (refused > 0) {
    std::fprintf(io.err, "veltrano: the radio refused %d commands\n", refused);
    notDone += refused;
  }
  if (verify) {
    // Both halves of every channel the restore wrote.
    int differing = 0;
    try {
      for (int c = 0; c < radioMemoryChannels; ++c) {
        if (!touched[static_cast<std::size_t>(c)]) continue;
        const HalvesMeant& m = meant[static_cast<std::size_t>(c)];
        for (const int half : {0, 1}) {
          std::string why;
          const std::optional<ChannelRecord> back = readChannelHalf(ask, half, c, why);
          const ChannelRecord& wanted = half == 0 ? m.receive : m.transmit;
          if (back && memoryFileLine(*back) == memoryFileLine(wanted)) continue;
          std::fprintf(io.err, "veltrano: channel %02d: its %s half read back %s, not %s\n", c,
                       half == 0 ? "receive" : "transmit", back ? shownAs(*back).c_str() : why.c_str(),
                       shownAs(wanted).c_str());
          ++differing;
        }
      }
    } catch (const PlatformError& e) {
      line.throwAwayUnsent();
      std::fprintf(io.err, "veltrano: the radio's port: %s\n", e.what());
      return 1;
    }
    std::fprintf(io.err, "veltrano: %d channels read back, %d halves differ\n", channelCount, differing);
    notDone += differing;
  }
  return notDone == 0 ? 0 : linesLeftOut;
}

}  // namespace veltrano
