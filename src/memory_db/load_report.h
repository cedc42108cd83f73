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
#include "memory_db/memory_db_state.h"

namespace veltrano {

struct LeftOutRecord {
  int number;           // the record's place in the file, from 1
  std::string channel;  // as the file gives it
  std::string field;    // the first field the radio would not take
};

struct LoadReport {
  int sent = 0;            // records sent
  int transmitHalves = 0;  // of them, transmit halves of split channels
  std::vector<LeftOutRecord> leftOut;
  // Records past the 101st: not sent, the table has no entry for them.
  int firstBeyond = 0;
  int lastBeyond = 0;
  void noteBeyondTable(int number);
  int leftOutCount() const;
};

// The commands a load sends and its report.
class LoadPlanner {
 public:
  // Takes the record at `index` (from 0) of the file; true when it goes to
  // the radio. Left out: a record that holds no channel, one the radio would
  // not take, one past the 101st, and one in the spare entry (the 101st)
  // that writes a half an earlier record has written already.
  bool take(int index, const ChannelRecord& record);

  // One record's commands.
  struct Item {
    ChannelRecord record;
    std::vector<std::string> commands;
  };
  // What goes to the radio: the receive halves in file order, each channel
  // emptied before the first write of it, so that no transmit frequency of an
  // earlier split channel stays behind it; then the transmit halves, which
  // that emptying would otherwise take away again.
  std::vector<Item> items() const;
  bool writesReceive(int channel) const { return receive_[static_cast<std::size_t>(channel)]; }
  bool writesTransmit(int channel) const { return transmit_[static_cast<std::size_t>(channel)]; }
  LoadReport& report() { return report_; }

 private:
  std::bitset<radioMemoryChannels> receive_, transmit_;
  std::vector<Item> receiveItems_, transmitItems_;
  LoadReport report_;
};

// "FREQUENCY", "TONE NUMBER", ... for a field name of the memory files.
std::string fieldLabel(std::string_view field);

// " 97 CHANNELS SENT TO THE RADIO, 3 LEFT OUT: ", or with split channels
// " 95 CHANNELS AND 2 TRANSMIT HALVES SENT TO THE RADIO"
std::string loadSummaryText(const LoadReport& report);
// "RECORD 4 (CH 05): FREQUENCY  RECORD 9: CHANNEL  RECORDS 102 TO 105: PAST
// RECORD 101", cut to `width` with the number of the rest named.
std::string leftOutText(const LoadReport& report, std::size_t width);
// Items joined on one row of `width`, as many as fit, then "AND n MORE".
std::string itemsOnRow(const std::vector<std::string>& items, std::size_t width);
// Each left-out record on its own, for a listing.
std::vector<std::string> leftOutLines(const LoadReport& report);

}  // namespace veltrano
