// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/chirp_csv.h"

#include <gtest/gtest.h>

#include "common/csv.h"
#include "memory_db/memory_file.h"
#include "support/memory_file_text.h"

namespace veltrano::chirp {
namespace {

using Table = std::array<ChannelRecord, channelTableSize>;

// Channel 12 is split: receive 29.620 MHz in entry 12, transmit 29.520 MHz
// with a tone in entry 13; channel 13 moved down to entry 14.
Table sample() {
  // The fields run split, channel, frequency in hertz as eleven digits, mode, lockout, tone on,
  // tone number, notes. Entries left at {} hold empty strings and give no row.
  Table t{};
  t[0] = {"0", "00", "00001830000", "3", "0", "0", "01", "160 m CW"};
  t[5] = {"0", "05", "00014195000", "2", "0", "0", "01", "DX window"};
  t[7] = {"0", "07", "00007050000", "1", "1", "0", "01", "\"quoted\" and  blanks"};
  t[12] = {"0", "12", "00029620000", "4", "0", "0", "08", "repeater"};
  t[13] = {"1", "12", "00029520000", "4", "0", "1", "08", "repeater"};
  t[14] = {"0",
           "13",
           "00003650000",
           "1",
           "0",
           "0",
           "01",
           "Gr\x81\xE1"
           "e"};  // "Grüße" in code page 437
  t[99] = {"0", "99", "00021080000", "6", "0", "0", "38", ""};
  return t;
}

// Tables are compared as the text of a memory file, so that equal means the same bytes.
std::string fileOf(const Table& t) { return testing::memoryFileText(t); }

std::vector<std::size_t> linesOf(const std::vector<RowProblem>& problems) {
  std::vector<std::size_t> lines;
  for (const RowProblem& p : problems) lines.push_back(p.line);
  return lines;
}

TEST(ChirpCsv, ExportFillsEveryColumnChirpsWriterFills) {
  const Exported out = exportChannels(sample());
  EXPECT_TRUE(out.leftOut.empty());
  const csv::Table t = csv::parse(out.csv);
  ASSERT_EQ(t.rows.size(), 7u);  // the header and six channels: the split one is one row
  // The first CR LF ends the header, so channel 00 starts two bytes after it. The raw text is
  // compared because parsing would hide its quoting.
  const std::size_t second = out.csv.find("\r\n") + 2;
  EXPECT_EQ(out.csv.substr(second, out.csv.find("\r\n", second) - second),
            "0,,1.830000,,0.000000,,67.0,67.0,023,NN,023,Tone->Tone,CW,5.00,,,160 m CW,,,,");
  // Row 0 is the header and rows 1 to 3 are channels 00, 05 and 07, so entries 12 and 13 together
  // are row 4. Under "split" the next column holds the transmit frequency itself, not a
  // difference.
  const auto& split = t.rows[4].fields;  // channel 12
  EXPECT_EQ(split[0], "12");
  EXPECT_EQ(split[2], "29.620000");
  EXPECT_EQ(split[3], "split");
  EXPECT_EQ(split[4], "29.520000");
  EXPECT_EQ(split[5], "Tone");
  // The tone comes from the transmit half: entry 12 has it off, entry 13 has it on with number 08,
  // which is 88.5 Hz.
  EXPECT_EQ(split[6], "88.5");
  EXPECT_EQ(t.rows[3].fields[14], "S");  // lockout as Skip
  // Bytes 81 and E1 become C3 BC and C3 9F. The literals are split before the "e" because a hex
  // escape would otherwise take it in as one more digit.
  EXPECT_EQ(t.rows[5].fields[16],
            "Gr\xC3\xBC\xC3\x9F"
            "e");  // UTF-8
}

TEST(ChirpCsv, AMemoryFileWithASplitChannelRoundTripsToTheSameBytes) {
  const Imported back = importChannels(exportChannels(sample()).csv);
  EXPECT_TRUE(back.problems.empty()) << back.problems.front().reason;
  EXPECT_TRUE(back.changes.empty()) << back.changes.front().reason;
  EXPECT_EQ(back.channels, 6);
  // Equal only if the import puts the transmit half right behind its receive half again and moves
  // channel 13 on to entry 14, while 99 stays in entry 99.
  EXPECT_EQ(fileOf(back.table), fileOf(sample()));
}

TEST(ChirpCsv, RecordsTheRadioCannotHoldAreNamedAndNotWritten) {
  Table t{};
  t[0] = {"0", "00", "00014195000", "2", "0", "0", "01", "fine"};
  t[1] = {"0", "01", "", "2", "0", "0", "01", "no frequency"};
  t[2] = {"0", "AB", "00014195000", "2", "0", "0", "01", ""};
  t[3] = {"0", "03", "00050125000", "2", "0", "0", "01", "6 m"};
  t[4] = {"1", "04", "00007150000", "2", "0", "0", "01", "transmit half alone"};
  t[5] = {"0", "00", "00007000000", "3", "0", "0", "01", "channel 00 again"};
  t[6] = {"0", "06", "00007000000", "3", "0", "0", "99", "tone 99"};
  const Exported out = exportChannels(t);
  EXPECT_EQ(linesOf(out.leftOut), (std::vector<std::size_t>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(csv::parse(out.csv).rows.size(), 2u);
}

TEST(ChirpCsv, RowsThatCannotBeAChannelAreNamedAndLeftOut) {
  const std::string text =
      "Comment,Mode,Frequency,Location,Tone,rToneFreq,Duplex,Offset\n"
      "ok,USB,14.195,5,,69.3,,0.000000\n"            // 2: a tone carried but not used
      "wfm,WFM,98.1,6,,88.5,,0\n"                    // 3
      "two metres,FM,146.52,7,,88.5,,0\n"            // 4
      "six metres,USB,50.125,8,,88.5,,0\n"           // 5
      "too far,USB,14.2,100,,88.5,,0\n"              // 6
      "again,LSB,7.05,5,,88.5,,0\n"                  // 7
      "odd tone,FM,29.6,8,Tone,88.6,,0\n"            // 8
      "tsql,FM,29.6,9,TSQL,88.5,,0\n"                // 9
      "fine 1 Hz,CW,7.0000001,11,,88.5,,0\n"         // 10
      "narrow,NFM,29.6,12,,88.5,,0\n"                // 11
      "split to 6 m,USB,28.5,13,,88.5,split,50.5\n"  // 12
      "repeater,FM,29.62,14,Tone,88.5,-,0.100000\n"  // 13: held as split
      "commas,CW,7.01,3,,88.5,,0\n";                 // 14
  const Imported r = importChannels(text);
  EXPECT_EQ(r.channels, 3);
  EXPECT_EQ(r.table[5].frequency, "00014195000");
  EXPECT_EQ(r.table[5].toneOn, "0");
  EXPECT_EQ(r.table[3].mode, "3");
  EXPECT_EQ(linesOf(r.problems), (std::vector<std::size_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_NE(r.problems[4].reason.find("already on line 2"), std::string::npos) << r.problems[4].reason;
  EXPECT_NE(r.problems[2].reason.find("100 kHz to 30 MHz"), std::string::npos) << r.problems[2].reason;
  // A minus duplex has no field of its own in the table: 29.62 less 0.1 gives 29.52 MHz, held as a
  // transmit half in entry 15, with the tone on that half.
  EXPECT_EQ(r.table[14].frequency, "00029620000");
  EXPECT_EQ(r.table[15].split, "1");
  EXPECT_EQ(r.table[15].frequency, "00029520000");
  EXPECT_EQ(r.table[15].toneOn, "1");
}

TEST(ChirpCsv, WhatTheRadioHoldsOtherwiseIsSaidWithItsRow) {
  const std::string longText(80, 'x');
  const std::string text =
      "\xEF\xBB\xBFLocation,Name,Frequency,Duplex,Mode,Skip,Comment\n"
      "1,,7.0,off,CW,,inhibited\n"
      "2,,7.0,,CW,," +
      longText +
      "\n"
      "3,,7.0,,CW,,\"a, b\"\n"
      "4,NAME,7.0,,CW,,comment\n"
      "5,only name,7.0,,CW,,\n"
      "6,,7.0,,CW,P,priority\n"
      "7,,7.0,,CW,,Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 5\n"
      "8,,7.0,,CW,,plain\n";
  const Imported r = importChannels(text);
  EXPECT_TRUE(r.problems.empty()) << r.problems.front().reason;
  EXPECT_EQ(r.channels, 8);  // the byte-order mark is not part of "Location"
  EXPECT_EQ(linesOf(r.changes), (std::vector<std::size_t>{2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(r.table[1].split, "0");
  EXPECT_EQ(r.table[2].notes, std::string(70, 'x'));
  EXPECT_EQ(r.table[3].notes, "a  b");
  EXPECT_EQ(r.table[4].notes, "comment");
  EXPECT_EQ(r.table[5].notes, "only name");
  EXPECT_EQ(r.table[6].lockout, "0");
  EXPECT_EQ(r.table[7].notes,
            "Gr\x81\xE1"
            "e EUR 5");
  EXPECT_NE(r.changes[5].reason.find("\"\xE2\x82\xAC\" (U+20AC) became \"EUR\""), std::string::npos)
      << r.changes[5].reason;
}

TEST(ChirpCsv, AFileWithoutTheNeededColumnsIsOneProblem) {
  // Without a location and a frequency no row can be read, so the file gets one problem instead of
  // one for each row.
  const Imported r = importChannels("Name,Comment\nx,y\n");
  EXPECT_EQ(r.channels, 0);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(importChannels("").channels, 0);
}

}  // namespace
}  // namespace veltrano::chirp
