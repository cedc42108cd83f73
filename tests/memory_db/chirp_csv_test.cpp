#include "memory_db/chirp_csv.h"

#include <gtest/gtest.h>

#include "common/csv.h"
#include "memory_db/memory_file.h"
#include "support/memory_file_text.h"

namespace veltrano::chirp {
namespace {

using Table = std::array<ChannelRecord, channelTableSize>;

Table sample() {
  Table t{};
  t[0] = {"0", "00", "00001830000", "3", "0", "0", "01", "160 m CW"};
  t[5] = {"0", "05", "00014195000", "2", "0", "0", "01", "DX window"};
  t[7] = {"0", "07", "00007050000", "1", "1", "0", "01", "\"quoted\" and  blanks"};
  t[12] = {"1", "12", "00029620000", "4", "0", "1", "08", "repeater output"};
  t[99] = {"0", "99", "00021080000", "6", "0", "0", "38", ""};
  return t;
}

std::string fileOf(const Table& t) { return testing::memoryFileText(t); }

TEST(ChirpCsv, ExportHasChirpsColumnsAndOneRowPerChannel) {
  const std::string out = exportChannels(sample());
  const csv::Table t = csv::parse(out);
  ASSERT_EQ(t.rows.size(), 6u);
  EXPECT_EQ(t.rows[0].fields[0], "Location");
  EXPECT_EQ(t.rows[0].fields[16], "Comment");
  EXPECT_EQ(out.substr(out.find("\r\n") + 2, 40), "00,,1.830000,,0.000000,,67,67,,,,,CW,,,,");
  const auto& fm = t.rows[4].fields;  // channel 12
  EXPECT_EQ(fm[2], "29.620000");
  EXPECT_EQ(fm[3], "split");
  EXPECT_EQ(fm[5], "Tone");
  EXPECT_EQ(fm[6], "88.5");
  EXPECT_EQ(fm[12], "FM");
  EXPECT_EQ(t.rows[3].fields[14], "S");  // lockout as Skip
  EXPECT_EQ(t.rows[3].fields[16], "\"quoted\" and  blanks");
}

TEST(ChirpCsv, AMemoryFileRoundTripsToTheSameBytes) {
  const Imported back = importChannels(exportChannels(sample()));
  EXPECT_TRUE(back.problems.empty());
  EXPECT_EQ(back.channels, 5);
  EXPECT_EQ(fileOf(back.table), fileOf(sample()));
}

TEST(ChirpCsv, RowsThatCannotBeAChannelAreReportedAndSkipped) {
  const std::string text =
      "Comment,Mode,Frequency,Location,Tone,rToneFreq,Duplex\n"
      "ok,USB,14.195,5,,,\n"
      "wfm,WFM,98.1,6,,,\n"
      "two metres,FM,146.52,7,,,\n"
      "too far,USB,14.2,100,,,\n"
      "again,LSB,7.05,5,,,\n"
      "odd tone,FM,29.6,8,Tone,88.6,\n"
      "tsql,FM,29.6,9,TSQL,88.5,\n"
      "repeater,FM,29.62,10,,,-\n"
      "fine 1 Hz,CW,7.0000001,11,,,\n"
      "commas,CW,7.01,3,,,\n";
  const Imported r = importChannels(text);
  EXPECT_EQ(r.channels, 2);
  EXPECT_EQ(r.table[5].frequency, "00014195000");
  EXPECT_EQ(r.table[5].notes, "ok");
  EXPECT_EQ(r.table[3].mode, "3");
  std::vector<std::size_t> lines;
  for (const RowProblem& p : r.problems) lines.push_back(p.line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NE(r.problems[3].reason.find("already on line 2"), std::string::npos) << r.problems[3].reason;
}

TEST(ChirpCsv, AFileWithoutTheNeededColumnsIsOneProblem) {
  const Imported r = importChannels("Name,Comment\nx,y\n");
  EXPECT_EQ(r.channels, 0);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(importChannels("").channels, 0);
}

}  // namespace
}  // namespace veltrano::chirp
