// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/load_report.h"

#include <cctype>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"

namespace veltrano {

void LoadReport::noteBeyondTable(int number) {
  if (firstBeyond == 0) firstBeyond = number;
  lastBeyond = number;
}

int LoadReport::leftOutCount() const {
  return static_cast<int>(leftOut.size()) + (firstBeyond == 0 ? 0 : lastBeyond - firstBeyond + 1);
}

std::vector<std::string> LoadPlanner::take(int index, const ChannelRecord& record) {
  // The 101st record and those after it have no channel of their own in the
  // table: the radio would get another channel 00 than the table holds.
  if (index >= radioMemoryChannels) {
    report_.noteBeyondTable(index + 1);
    return {};
  }
  if (isEmptyRecord(record)) return {};
  if (const std::string_view fault = memoryWriteFault(record); !fault.empty()) {
    report_.leftOut.push_back({index + 1, record.channel, std::string(fault)});
    return {};
  }
  const auto channel = static_cast<std::size_t>(std::stoi(record.channel));
  std::vector<std::string> commands;
  if (record.split == "0" && !written_[channel]) commands.push_back(memoryClearCommand(record));
  written_[channel] = true;
  commands.push_back(memoryWriteCommand(record));
  ++report_.sent;
  return commands;
}

bool isEmptyRecord(const ChannelRecord& r) {
  return r.split.empty() && r.channel.empty() && r.frequency.empty() && r.mode.empty() && r.lockout.empty() &&
         r.toneOn.empty() && r.toneNumber.empty();
}

std::string fieldLabel(std::string_view field) {
  if (field == "toneOn") return "TONE";
  if (field == "toneNumber") return "TONE NUMBER";
  std::string label(field);
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

std::string loadSummaryText(const LoadReport& report) {
  std::string text =
      " " + std::to_string(report.sent) + (report.sent == 1 ? " CHANNEL" : " CHANNELS") + " SENT TO THE RADIO";
  if (const int n = report.leftOutCount(); n > 0) text += ", " + std::to_string(n) + " LEFT OUT:";
  return text + " ";
}

std::vector<std::string> leftOutLines(const LoadReport& report) {
  std::vector<std::string> lines;
  for (const LeftOutRecord& r : report.leftOut) {
    std::string channel;
    if (r.channel.size() == 2 && std::isdigit(static_cast<unsigned char>(r.channel[0])) &&
        std::isdigit(static_cast<unsigned char>(r.channel[1])))
      channel = " (CH " + r.channel + ")";
    lines.push_back("RECORD " + std::to_string(r.number) + channel + ": " + fieldLabel(r.field));
  }
  if (report.firstBeyond != 0) {
    const std::string past = ": PAST CHANNEL " + std::to_string(radioMemoryChannels - 1);
    lines.push_back(report.firstBeyond == report.lastBeyond ? "RECORD " + std::to_string(report.firstBeyond) + past
                                                            : "RECORDS " + std::to_string(report.firstBeyond) + " TO " +
                                                                  std::to_string(report.lastBeyond) + past);
  }
  return lines;
}

std::string itemsOnRow(const std::vector<std::string>& items, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string piece = " " + items[i] + " ";
    const std::size_t rest = items.size() - i - 1;
    const std::string moreAfter = rest == 0 ? "" : " AND " + std::to_string(rest) + " MORE ";
    if (text.size() + piece.size() + moreAfter.size() > width) {
      if (text.empty()) return piece.substr(0, width);  // one item longer than the row
      return text + " AND " + std::to_string(rest + 1) + " MORE ";
    }
    text += piece;
  }
  return text;
}

std::string leftOutText(const LoadReport& report, std::size_t width) { return itemsOnRow(leftOutLines(report), width); }

}  // namespace veltrano
