#pragma once
// What a load did: how many channels went to the radio, and which records of
// the file were left out and why. The screen and the command-line tools say it
// in the same words.
#include <string>
#include <string_view>
#include <vector>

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
// Each left-out record on its own, for a listing.
std::vector<std::string> leftOutLines(const LoadReport& report);

}  // namespace veltrano
