// SPDX-License-Identifier: GPL-3.0-or-later
// A backup made of what was read from the radio: every transmit half in an
// entry of its own, and the notes of the file it replaces matched by the
// record's channel, kept where the channel is still that channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "common/file_items.h"
#include "memory_db/memory_file.h"
#include "memory_db/radio_reading.h"

namespace veltrano {
namespace {

// Checks how backupOf turns a reading of the radio into the table of a memory file. A RadioReading
// keeps receive halves in channels and transmit halves in transmit, both indexed by channel
// number; backupOf takes it together with the records of the file being replaced. It returns the
// new table, the notes it could not keep, and the transmit halves that found no entry. The helpers
// build both inputs, and old file text is parsed with readMemoryRecord, so the quoting rules apply
// to the notes as well.
std::vector<ChannelRecord> recordsOf(const std::string& text) {
  FileCharacters in = FileCharacters::ofText(text);
  std::vector<ChannelRecord> records;
  while (!in.atEnd()) readMemoryRecord(in, records.emplace_back());
  return records;
}

// Pads to the two digits a record's channel has, so 5 gives "05". The callers stay within 0 to 99.
std::string two(int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); }

// The notes are left empty, so any notes found in a backup must have come from the old file.
ChannelRecord receiving(int channel, const std::string& hz) { return {"0", two(channel), hz, "2", "0", "0", "01", ""}; }
ChannelRecord transmitting(int channel, const std::string& hz) {
  return {"1", two(channel), hz, "2", "0", "0", "01", ""};
}

// Parentheses matter: with braces this would be a string of two characters, the one with code 70
// and an n.
const std::string seventy(70, 'n');

// Notes are matched by channel number and split mark, not by position. In the first case channel
// 07 is the fourth line of the old file, after both halves of 06, and its note still has to reach
// 07.
TEST(RadioBackup, NotesGoByTheRecordsChannelAndStayWhereTheChannelIsStillThatChannel) {
  struct Case {
    const char* name;
    std::string before;                                     // the memory file being replaced
    std::vector<std::tuple<int, bool, std::string>> notes;  // a channel's half, and the notes it has
    std::vector<std::string> dropped;                       // what is said of notes not kept
  };
  // Notes are dropped when the frequency differs or the channel is now empty, and each loss is
  // reported with its reason: 00007074000 in the file is shown as 7.07400 MHz. Channels that had
  // no notes in the old file are not reported.
  const Case cases[] = {
      {"after a split record at 06",
       "0, ,05,00014000000,2,0,0,01, ,note five\r\n"
       "0, ,06,00014100000,2,0,0,01, ,note six\r\n"
       "1, ,06,00014150000,2,0,0,01, ,note six\r\n"
       "0, ,07,00014200000,2,0,0,01, ,note seven\r\n"
       "0, ,08,00014300000,2,0,0,01, ,note eight\r\n",
       {{5, false, "note five"},
        {6, false, "note six"},
        {6, true, "note six"},
        {7, false, "note seven"},
        {8, false, "note eight"}},
       {}},
      {"a quoted note and one of 70 characters after a split at 02",
       "1, ,02,00014150000,2,0,0,01, ,\r\n"
       "0, ,02,00014100000,2,0,0,01, ,\r\n"
       "0, ,03,00014200000,2,0,0,01, ,\"say \"\"hi\"\", then\"\r\n"
       "0, ,04,00014300000,2,0,0,01, ," +
           seventy + "\r\n",
       {{3, false, "say \"hi\", then"}, {4, false, seventy}},
       {}},
      {"a channel on another frequency now",
       "0, ,07,00007074000,2,0,0,01, ,FT8\r\n",
       {{7, false, ""}},
       {"its notes \"FT8\" are not kept: the channel receives 14.20000 MHz now, not 7.07400 MHz"}},
      {"a channel the radio holds no more",
       "0, ,10,00007074000,2,0,0,01, ,gone\r\n",
       {},
       {"its notes \"gone\" are not kept: the channel is empty now"}},
      {"a transmit half with notes of its own",
       "0, ,06,00014100000,2,0,0,01, ,listen\r\n"
       "1, ,06,00014150000,2,0,0,01, ,talk\r\n",
       {{6, false, "listen"}, {6, true, "talk"}},
       {}},
  };
  // One reading serves all cases, and only the old file changes. Channels 02 and 06 are split, and
  // 10 is left unset because the case of the channel no longer held relies on it.
  RadioReading reading;
  reading.channels[2] = receiving(2, "00014100000");
  reading.transmit[2] = transmitting(2, "00014150000");
  reading.channels[3] = receiving(3, "00014200000");
  reading.channels[4] = receiving(4, "00014300000");
  reading.channels[5] = receiving(5, "00014000000");
  reading.channels[6] = receiving(6, "00014100000");
  reading.transmit[6] = transmitting(6, "00014150000");
  reading.channels[7] = receiving(7, "00014200000");
  reading.channels[8] = receiving(8, "00014300000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ChannelRecord> before = recordsOf(c.before);
    const MemoryBackup backup = backupOf(reading, before);
    for (const auto& [channel, transmitHalf, notes] : c.notes) {
      const std::string number = two(channel);
      // A plain copy, because before C++20 a lambda may not capture a name that comes from a
      // structured binding.
      const bool wanted = transmitHalf;
      // The whole table is searched, since a transmit half does not sit at its own channel's
      // index: the one of 02 has to pass over 03 to 08, which are held.
      const auto half = std::find_if(backup.table.begin(), backup.table.end(), [&](const ChannelRecord& r) {
        return r.channel == number && (r.split == "1") == wanted;
      });
      // Fatal, because the next line dereferences the iterator.
      ASSERT_NE(half, backup.table.end()) << channel;
      EXPECT_EQ(half->notes, notes) << channel;
    }
    ASSERT_EQ(backup.notesDropped.size(), c.dropped.size());
    for (std::size_t i = 0; i < c.dropped.size(); ++i) EXPECT_EQ(backup.notesDropped[i].what, c.dropped[i]);
  }
}

// A transmit half takes the first free entry after its channel, up to the spare entry 100, and
// only then one before it. Lower channels are served first: with only 30 empty, 80 takes 100 and
// 90 falls back to 30. With all channels held, 9 takes 100 and 50 is reported as left out.
TEST(RadioBackup, EachTransmitHalfHasAnEntryOfItsOwnWhileAnyIsLeft) {
  struct Case {
    const char* name;
    std::vector<int> held;                    // channels the radio holds
    std::vector<int> split;                   // of them, split
    std::vector<std::pair<int, int>> placed;  // transmit half of channel -> entry
    std::vector<int> leftOut;                 // channels whose transmit half has no entry
  };
  std::vector<int> all(100);
  for (int i = 0; i < 100; ++i) all[static_cast<std::size_t>(i)] = i;
  std::vector<int> allBut30(all);
  // Values equal their positions in this list, so erasing position 30 removes channel 30.
  allBut30.erase(allBut30.begin() + 30);
  const Case cases[] = {
      {"the first empty channel after its own", {5, 7}, {5}, {{5, 6}}, {}},
      {"every channel held: the spare entry", all, {9}, {{9, 100}}, {}},
      {"no entry after it: one before", allBut30, {80, 90}, {{80, 100}, {90, 30}}, {}},
      {"more halves than entries", all, {9, 50}, {{9, 100}}, {50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadioReading reading;
    for (int n : c.held) reading.channels[static_cast<std::size_t>(n)] = receiving(n, "00014000000");
    for (int n : c.split) reading.transmit[static_cast<std::size_t>(n)] = transmitting(n, "00014100000");
    // With no old records there are no notes to carry over, so a placed half must equal the built
    // one in every field.
    const MemoryBackup backup = backupOf(reading, {});
    // Each held channel keeps its receive half at its own index; a transmit half written over it
    // would show here as "1".
    for (int n : c.held) EXPECT_EQ(backup.table[static_cast<std::size_t>(n)].split, "0");
    for (const auto& [channel, entry] : c.placed)
      EXPECT_EQ(memoryFileLine(backup.table[static_cast<std::size_t>(entry)]),
                memoryFileLine(transmitting(channel, "00014100000")));
    ASSERT_EQ(backup.leftOut.size(), c.leftOut.size());
    for (std::size_t i = 0; i < c.leftOut.size(); ++i) EXPECT_EQ(backup.leftOut[i].channel, c.leftOut[i]);
  }
}

}  // namespace
}  // namespace veltrano
