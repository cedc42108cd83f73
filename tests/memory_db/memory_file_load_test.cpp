// SPDX-License-Identifier: GPL-3.0-or-later
// Load on files as people hold them: every field checked before anything is
// sent, a channel written afresh keeps nothing of an earlier split channel,
// records past the table are not sent, and the screen says what went where.
#include <gtest/gtest.h>

#include "commands/command_rig.h"
#include "memory_db/database_dialogs.h"
#include "memory_db/memory_file.h"
#include "support/simulated_radio.h"

namespace veltrano::testing {
namespace {

const std::string enter = "\r";
const std::string goodLine = "0, ,07,00007050000,3,0,0,01, ,good\r\n";

Keys loadKeys(const std::string& name) { return {"U", "1", name + enter, "Y", "x"}; }

TEST(LoadChecks, ARecordWithAFieldTheRadioWouldNotTakeIsNotSentAndIsNamed) {
  struct Case {
    const char* name;
    std::string line;
    std::string named;  // row 24 after the load
  };
  const Case cases[] = {
      {"a command inside the frequency", "0, ,05,00014;TX;00,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): FREQUENCY"},
      {"channel letters", "0, ,AB,00014195000,2,0,0,01, ,x\r\n", "RECORD 1: CHANNEL"},
      {"channel of three digits", "0, ,105,00014195000,2,0,0,01, ,x\r\n", "RECORD 1: CHANNEL"},
      {"314 MHz", "0, ,05,00314000000,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): FREQUENCY"},
      {"below 100 kHz", "0, ,05,00000050000,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): FREQUENCY"},
      {"eight digits of frequency", "0, ,05,14195000,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): FREQUENCY"},
      {"mode 7, which no channel holds", "0, ,05,00014195000,7,0,0,01, ,x\r\n", "RECORD 1 (CH 05): MODE"},
      {"mode 0", "0, ,05,00014195000,0,0,0,01, ,x\r\n", "RECORD 1 (CH 05): MODE"},
      {"lockout 7", "0, ,05,00014195000,2,7,0,01, ,x\r\n", "RECORD 1 (CH 05): LOCKOUT"},
      {"tone flag 2", "0, ,05,00014195000,2,0,2,01, ,x\r\n", "RECORD 1 (CH 05): TONE"},
      {"tone on with number 00", "0, ,05,00014195000,4,0,1,00, ,x\r\n", "RECORD 1 (CH 05): TONE NUMBER"},
      {"tone 99", "0, ,05,00014195000,4,0,1,99, ,x\r\n", "RECORD 1 (CH 05): TONE NUMBER"},
      {"split 2", "2, ,05,00014195000,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): SPLIT"},
      {"split missing", ", ,05,00014195000,2,0,0,01, ,x\r\n", "RECORD 1 (CH 05): SPLIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    SimulatedRadio radio(r.rig);
    r.rig.files.files["bad.str"] = c.line + goodLine;
    typeKeys(r.rig, {"U", "1", "bad" + enter, "Y"});
    r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits at the key prompt
    EXPECT_EQ(r.rig.text(3, 1, 44), " 1 CHANNEL SENT TO THE RADIO, 1 LEFT OUT:   ");
    EXPECT_EQ(r.rig.text(24, 2, static_cast<int>(c.named.size())), c.named);
    EXPECT_TRUE(radio.refused().empty());
    EXPECT_FALSE(radio.state().transmitting);
    ASSERT_EQ(radio.exchanges().size(), 2u);  // the good record, emptied first
    EXPECT_EQ(radio.exchanges()[1].command, "MW0 070000705000030001 ;");
    // The table keeps the record as the file has it, for Modify to mend.
    EXPECT_EQ(memoryFileLine(r.rig.cx.state.memoryDb->channelTable[0]), c.line);
  }
}

TEST(LoadChecks, AChannelLoadedOverASplitChannelKeepsNoTransmitFrequency) {
  CommandTestRig r;
  SimulatedRadio radio(r.rig);
  radio.state().memories[5].simplex = {7'150'000, sim::Mode::lsb, false, false, 1};
  radio.state().memories[5].split = {7'150'000, sim::Mode::lsb, false, false, 1};
  radio.state().memories[9].split = {3'700'000, sim::Mode::lsb, false, false, 1};
  // Channel 09's two halves in the file: the transmit half after the receive
  // half stays.
  r.rig.files.files["s.str"] =
      "0, ,05,00014195000,2,0,0,01, ,\r\n"
      "0, ,09,00003600000,1,0,0,01, ,\r\n"
      "1, ,09,00003650000,1,0,0,01, ,\r\n";
  ASSERT_TRUE(r.dispatch(loadKeys("s")));
  EXPECT_TRUE(radio.refused().empty());
  EXPECT_EQ(radio.state().memories[5].simplex.hz, 14'195'000);
  EXPECT_TRUE(radio.state().memories[5].split.empty());
  EXPECT_EQ(radio.state().memories[9].simplex.hz, 3'600'000);
  EXPECT_EQ(radio.state().memories[9].split.hz, 3'650'000);
}

TEST(LoadChecks, RecordsPastTheTableAreReadButNotSentAndTheSpareWritesNoChannelTwice) {
  CommandTestRig r;
  SimulatedRadio radio(r.rig);
  std::string text;
  for (int i = 0; i < 105; ++i) {
    const int channel = i % 100;
    text += memoryFileLine({"0", (channel < 10 ? "0" : "") + std::to_string(channel),
                            "000" + std::to_string(1400000 + i) + "0", "2", "0", "0", "01", "n" + std::to_string(i)});
  }
  r.rig.files.files["many.str"] = text;
  typeKeys(r.rig, {"U", "1", "many" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  EXPECT_EQ(r.rig.text(3, 1, 45), " 100 CHANNELS SENT TO THE RADIO, 5 LEFT OUT: ");
  const std::string named = " RECORD 101 (CH 00): WRITTEN BEFORE  RECORDS 102 TO 105: PAST RECORD 101 ";
  EXPECT_EQ(r.rig.text(24, 1, static_cast<int>(named.size())), named);
  EXPECT_EQ(radio.state().memories[0].simplex.hz, 14'000'000);  // record 1, as the table has it
  EXPECT_EQ(r.rig.cx.state.memoryDb->channelTable[0].notes, "n0");
  EXPECT_EQ(r.rig.cx.state.memoryDb->channelTable[100].notes, "n100");  // the spare entry
}

// Lines that name a channel and hold nothing of it are empty entries, as
// a template of the hundred channels has them.
TEST(LoadChecks, AnEntryWithOnlyAChannelNumberIsAnEmptyEntry) {
  CommandTestRig r;
  SimulatedRadio radio(r.rig);
  std::string text;
  for (int i = 0; i < 93; ++i) text += " , ,06,           , , , ,  , ,\r\n";
  r.rig.files.files["blank.str"] = text + goodLine;
  typeKeys(r.rig, {"U", "1", "blank" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  EXPECT_EQ(r.rig.text(3, 1, 32), " 1 CHANNEL SENT TO THE RADIO    ");
  EXPECT_EQ(r.rig.text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(radio.exchanges().size(), 2u);
}

// A transmit half in the spare entry (a backup of a radio whose hundred
// channels are all set) goes to the radio after the receive halves.
TEST(LoadChecks, TheSpareEntrysTransmitHalfIsSentAfterTheReceiveHalves) {
  CommandTestRig r;
  SimulatedRadio radio(r.rig);
  std::array<ChannelRecord, channelTableSize> table{};
  for (int i = 0; i < 100; ++i)
    table[static_cast<std::size_t>(i)] = {
        "0", (i < 10 ? "0" : "") + std::to_string(i), "00014195000", "2", "0", "0", "01", ""};
  table[100] = {"1", "09", "00014295000", "2", "0", "0", "01", ""};
  std::string text;
  for (const std::string& line : memoryFileLines(table)) text += line;
  r.rig.files.files["full.str"] = text;
  ASSERT_TRUE(r.dispatch(loadKeys("full")));
  EXPECT_EQ(radio.state().memories[9].split.hz, 14'295'000);
  const auto& exchanges = radio.exchanges();
  ASSERT_GE(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[exchanges.size() - 2].command, "MW1 090001429500020001 ;");  // then fr0;
}

TEST(LoadChecks, ManyLeftOutAreNamedAsFarAsTheRowGoesAndCounted) {
  CommandTestRig r;
  std::string text;
  for (int i = 0; i < 20; ++i) text += "0, ,AB,00014195000,2,0,0,01, ,\r\n";
  r.rig.files.files["bad.str"] = text;
  typeKeys(r.rig, {"U", "1", "bad" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  const std::string row = r.rig.text(24, 1, 80);
  EXPECT_NE(row.find(" RECORD 1: CHANNEL "), std::string::npos) << row;
  EXPECT_NE(row.find(" MORE "), std::string::npos) << row;
  EXPECT_EQ(r.rig.text(3, 1, 44), " 0 CHANNELS SENT TO THE RADIO, 20 LEFT OUT: ");
}

// At the line's pace: the bar counts the channels that have left the port,
// and the end is shown only once the last one has.
TEST(LoadProgress, TheBarFollowsThePortAndTheEndComesWithTheLastCharacter) {
  CommandTestRig r;
  r.rig.serial.paced = true;
  std::array<ChannelRecord, 100> table{};
  for (int i = 0; i < 100; ++i)
    table[static_cast<std::size_t>(i)] = {
        "0", (i < 10 ? "0" : "") + std::to_string(i), "00014195000", "2", "0", "0", "01", ""};
  std::string text;
  for (const std::string& line : memoryFileLines(table)) text += line;
  r.rig.files.files["full.str"] = text;
  std::vector<std::string> seen;
  std::size_t mostQueued = 0;
  r.rig.waiter.duringTimedWait = [&] {
    mostQueued = std::max(mostQueued, r.rig.serial.unsent);
    const std::string count = r.rig.text(3, 61, 20);
    if (seen.empty() || seen.back() != count) seen.push_back(count);
  };
  typeKeys(r.rig, {"U", "1", "full" + enter, "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits at the key prompt
  EXPECT_EQ(r.rig.text(2, 1, 25), " PRESS ANY KEY TO RESUME ");
  EXPECT_EQ(r.rig.serial.unsent, 0u);  // the last command has left the port
  EXPECT_GT(seen.size(), 20u);         // the count went up channel by channel
  EXPECT_LE(mostQueued, 2u * 48u);     // never more than about two channels in the port
  EXPECT_EQ(r.rig.text(3, 1, 32), " 100 CHANNELS SENT TO THE RADIO ");
}

}  // namespace
}  // namespace veltrano::testing

namespace veltrano::testing {
namespace {

TEST(ReadTheRadio, TheRadiosChannelsBecomeTheTableAndAMemoryFile) {
  CommandTestRig r;
  SimulatedRadio radio(r.rig);
  radio.state().memories[5].simplex = {14'195'000, sim::Mode::usb, false, false, 1};
  radio.state().memories[9].simplex = {3'600'000, sim::Mode::lsb, true, false, 1};
  radio.state().memories[9].split = {3'650'000, sim::Mode::lsb, false, false, 1};
  r.rig.cx.state.memoryDb->channelTable[5] = {"0", "05", "00014195000", "3", "0", "0", "01", "my note"};
  r.rig.cx.state.memoryDb->channelTable[9] = {"0", "09", "00007000000", "3", "0", "0", "01", "old nine"};
  typeKeys(r.rig, {"U", "5", "radio" + std::string("\r"), "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });  // waits at the key prompt
  EXPECT_EQ(r.rig.text(2, 1, 25), " PRESS ANY KEY TO RESUME ");
  EXPECT_EQ(r.rig.text(3, 1, 75), " 100 CHANNELS READ INTO radio.str: 2 HOLD A FREQUENCY, 1 SPLIT, 1 TO NOTE: ");
  EXPECT_EQ(r.rig.text(24, 1, 22), " CH 09: NOTES DROPPED ");
  EXPECT_TRUE(radio.refused().empty());
  std::array<ChannelRecord, 100> expected{};
  expected[5] = {"0", "05", "00014195000", "2", "0", "0", "01", "my note"};  // still that channel: its note stays
  expected[9] = {"0", "09", "00003600000", "1", "1", "0", "01", ""};         // another frequency now
  expected[10] = {"1", "09", "00003650000", "1", "0", "0", "01", ""};        // its transmit half
  std::string text;
  for (const std::string& line : memoryFileLines(expected)) text += line;
  EXPECT_EQ(r.rig.files.files.at("radio.str"), text);
  EXPECT_EQ(r.rig.text(9, 3, 13), " 14.19500 USB");
  EXPECT_EQ(r.rig.text(13, 3, 13), "S 3.60000 LSB");  // the receive half, marked split
  EXPECT_FALSE(r.rig.cx.state.replies.databaseReadsRadio);
}

TEST(ReadTheRadio, ARadioThatDoesNotAnswerWritesNoFile) {
  CommandTestRig r;
  typeKeys(r.rig, {"U", "5", "radio" + std::string("\r"), "Y"});
  r.rig.run([](Context& cx) { dispatchKey(cx); });
  EXPECT_EQ(r.rig.text(3, 1, 46), " 100 CHANNELS NOT READ: radio.str NOT WRITTEN ");
  EXPECT_FALSE(r.rig.files.files.contains("radio.str"));
}

}  // namespace
}  // namespace veltrano::testing
