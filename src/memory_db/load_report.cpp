// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/load_report.h"

#include <cctype>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "memory_db/memory_file.h"

namespace veltrano {

// Decides record by record what of a memory file goes to the radio, and puts the outcome into
// words. Each accepted record joins a receive or a transmit list and is counted; a refused one is
// noted with its reason, an empty one passes silently, and those past the table only widen one
// range, where a firstBeyond of 0 means none. The text functions work from the report alone, so
// their counts are complete only after the last record has been taken.
void LoadReport::noteBeyondTable(int number) {
  if (firstBeyond == 0) firstBeyond = number;
  lastBeyond = number;
}

// The range counts as unbroken: first 102 and last 105 add 105 - 102 + 1 = 4 to the listed
// records.
int LoadReport::leftOutCount() const {
  return static_cast<int>(leftOut.size()) + (firstBeyond == 0 ? 0 : lastBeyond - firstBeyond + 1);
}

bool LoadPlanner::take(int index, const ChannelRecord& record) {
  // The 102nd record and those after it have no entry in the table.
  if (index >= static_cast<int>(channelTableSize)) {
    report_.noteBeyondTable(index + 1);
    return false;
  }
  if (isEmptyRecord(record)) return false;
  // This check must stay ahead of std::stoi, which throws on text that is no number, and of the
  // bitset index, which has no bounds check.
  if (const std::string_view fault = memoryWriteFault(record); !fault.empty()) {
    report_.leftOut.push_back({index + 1, record.channel, std::string(fault)});
    return false;
  }
  const auto channel = static_cast<std::size_t>(std::stoi(record.channel));
  const bool transmitHalf = record.split == "1";
  auto& written = transmitHalf ? transmit_ : receive_;
  // The spare entry keeps what the 100 before it have no room for; a half
  // they write already would give the radio another channel than they hold.
  if (index == radioMemoryChannels && written[channel]) {
    report_.leftOut.push_back({index + 1, record.channel, "writtenBefore"});
    return false;
  }
  Item item{record, {}};
  // Only a channel's first receive write is preceded by the clearing command; a later record for
  // the same channel just writes over it.
  if (!transmitHalf && !written[channel]) item.commands.push_back(memoryClearCommand(record));
  item.commands.push_back(memoryWriteCommand(record));
  written[channel] = true;
  (transmitHalf ? transmitItems_ : receiveItems_).push_back(std::move(item));
  ++report_.sent;
  if (transmitHalf) ++report_.transmitHalves;
  return true;
}

std::vector<LoadPlanner::Item> LoadPlanner::items() const {
  std::vector<Item> all = receiveItems_;
  all.insert(all.end(), transmitItems_.begin(), transmitItems_.end());
  return all;
}

std::string fieldLabel(std::string_view field) {
  if (field == "toneOn") return "TONE";
  if (field == "toneNumber") return "TONE NUMBER";
  if (field == "writtenBefore") return "WRITTEN BEFORE";
  std::string label(field);
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

std::string loadSummaryText(const LoadReport& report) {
  // sent counts both kinds, so 97 sent with 2 transmit halves reads as 95 channels.
  const int channels = report.sent - report.transmitHalves;
  std::string text = " " + std::to_string(channels) + (channels == 1 ? " CHANNEL" : " CHANNELS");
  if (report.transmitHalves > 0)
    text += " AND " + std::to_string(report.transmitHalves) +
            (report.transmitHalves == 1 ? " TRANSMIT HALF" : " TRANSMIT HALVES");
  text += " SENT TO THE RADIO";
  if (const int n = report.leftOutCount(); n > 0) text += ", " + std::to_string(n) + " LEFT OUT:";
  return text + " ";
}

std::vector<std::string> leftOutLines(const LoadReport& report) {
  std::vector<std::string> lines;
  for (const LeftOutRecord& r : report.leftOut) {
    std::string channel;
    // The text comes from the file as it stands, so it is shown as a channel only when it is
    // exactly two digits.
    if (r.channel.size() == 2 && std::isdigit(static_cast<unsigned char>(r.channel[0])) &&
        std::isdigit(static_cast<unsigned char>(r.channel[1])))
      channel = " (CH " + r.channel + ")";
    lines.push_back("RECORD " + std::to_string(r.number) + channel + ": " + fieldLabel(r.field));
  }
  if (report.firstBeyond != 0) {
    const std::string past = ": PAST RECORD " + std::to_string(channelTableSize);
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
    // Room for the tail is reserved before an item is added, so the tail still fits when the next
    // item does not. With items A, B, C and width 15, " A " (3) plus " AND 2 MORE " (12) just
    // fits; B would need 18, so the row ends as " A  AND 2 MORE ".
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
