// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a load did: how many channels went to the radio, and which records of
// the file were left out and why. The screen and the command-line tools say it
// in the same words.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "cat/radio_facts.h"
#include "core/channel_table.h"

namespace veltrano {

struct LeftOutRecord {
  int number;           // the record's place in the file, from 1
  std::string channel;  // as the file gives it
  std::string field;    // the first field the radio would not take
};

struct LoadReport {
  int sent = 0;
  std::vector<LeftOutRecord> leftOut;
  // Records past the 100th: not sent, the table has no channel for them.
  int firstBeyond = 0;
  int lastBeyond = 0;
  void noteBeyondTable(int number);
  int leftOutCount() const;
};

// The commands a load sends, record by record in file order, and its report.
class LoadPlanner {
 public:
  // The commands for the record at `index` (from 0) of the file: none for a
  // record that holds no channel, one the radio would not take, or one past
  // the 100th. A receive half written for the first time in the load empties
  // its channel first, so no transmit frequency of an earlier split channel
  // stays behind it; the channel's transmit half later in the file stays.
  std::vector<std::string> take(int index, const ChannelRecord& record);
  // Whether a record taken so far writes the channel.
  bool writes(int channel) const { return written_[static_cast<std::size_t>(channel)]; }
  LoadReport& report() { return report_; }

 private:
  std::bitset<radioMemoryChannels> written_;
  LoadReport report_;
};

// A record that holds no channel at all (only notes, or nothing): not sent,
// and nothing to report.
bool isEmptyRecord(const ChannelRecord& record);

// "FREQUENCY", "TONE NUMBER", ... for a field name of the memory files.
std::string fieldLabel(std::string_view field);

// " 97 CHANNELS SENT TO THE RADIO, 3 LEFT OUT: "
std::string loadSummaryText(const LoadReport& report);
// "RECORD 4 (CH 05): FREQUENCY  RECORD 9: CHANNEL  RECORDS 101 TO 105: PAST
// CHANNEL 99", cut to `width` with the number of the rest named.
std::string leftOutText(const LoadReport& report, std::size_t width);
// Items joined on one row of `width`, as many as fit, then "AND n MORE".
std::string itemsOnRow(const std::vector<std::string>& items, std::size_t width);
// Each left-out record on its own, for a listing.
std::vector<std::string> leftOutLines(const LoadReport& report);

}  // namespace veltrano
