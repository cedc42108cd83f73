// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/status_display.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cat/radio_facts.h"
#include "display/radio_frame.h"
#include "memory_db/memory_db_state.h"
#include "support/fake_platform.h"
#include "support/screen_cells.h"

namespace veltrano::testing {
namespace {

// The port is opened before the frame is drawn, so every test begins with an empty radio picture
// and a rig that takes replies.
struct StatusDisplay : ::testing::Test {
  TestRig rig;
  void SetUp() override {
    rig.startedOnPort1();
    drawRadioFrame(rig.cx);
  }
  void show(const IfReply& reply) { rig.report(reply); }
  // The qualifier is needed because this member hides the free function of the same name. Inside
  // this namespace "testing" means veltrano::testing, which is also why the base class is written
  // with a leading "::".
  void expectCells(const std::vector<Cells>& cells) { testing::expectCells(rig, cells); }
};

TEST_F(StatusDisplay, FrequencyLinesModesAndMarker) {
  struct Case {
    const char* name;
    IfReply reply;
    std::vector<Cells> cells;
  };
  IfReply vfoB = vfoA("00003750000", '1');
  vfoB.function = '1';
  IfReply memory = vfoA("00007050000", '3');
  memory.function = '2';
  memory.channel = "12";
  const std::vector<Case> cases = {
      {"VFO A on 14.250.00 USB",
       vfoA("00014250000", '2'),
       {{4, 37, "\x10", 11},
        {4, 39, "VFO ", 15},
        {4, 43, "A  - ", 11},
        {4, 48, " 14.250.00", 15},
        {4, 72, "USB  ", 10},
        {5, 37, "  ", -1},
        {6, 37, "  ", -1}}},
      {"VFO B below 10 MHz",
       vfoB,
       {{5, 37, "\x10", 11},
        {5, 39, "VFO B  - ", -1},
        {5, 48, "  3.750.00", 15},
        {5, 72, "LSB  ", 14},
        {4, 37, "  ", -1}}},
      {"below 1 MHz", vfoA("00000500000", '5'), {{4, 48, "   .500.00", 15}, {4, 72, "AM   ", 12}}},
      {"memory channel",
       memory,
       {{6, 37, "\x10", 11},
        {6, 39, "M.CH ", 15},
        {6, 44, "12 -", 11},
        {6, 48, "  7.050.00", 15},
        {6, 72, "CW   ", 13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.reply);
    expectCells(c.cells);
  }
}

// Each of the radio's modes shows by the name on the radio's own panel, in a
// colour of its own; a reversed mode takes the colour of the mode it
// reverses. A digit that is no mode leaves the last name standing.
TEST_F(StatusDisplay, EveryModeHasItsPanelNameAndAColourOfItsOwn) {
  std::map<std::string, int> colours;
  for (const RadioMode& m : radioModes) {
    const std::string name(m.panelName);
    SCOPED_TRACE(name);
    show(vfoA("00014250000", m.digit));
    // The name is padded to five columns, so a short one such as "FM" wipes out a longer one such
    // as "FSK-R".
    EXPECT_EQ(rig.text(4, 72, 5), (name + "     ").substr(0, 5));
    EXPECT_EQ(rig.bg(4, 72), 0);
    EXPECT_NE(rig.fg(4, 72), 0);
    colours[name] = rig.fg(4, 72);
  }
  EXPECT_EQ(colours["CW-R"], colours["CW"]);
  EXPECT_EQ(colours["FSK-R"], colours["FSK"]);
  std::set<int> forward;
  for (const auto& [name, colour] : colours)
    if (!name.ends_with("-R")) forward.insert(colour);
  // The two reversed names are left out of the set, so its size is two less than the map's only
  // when no two forward modes share a colour.
  EXPECT_EQ(forward.size(), colours.size() - 2) << "two modes share a colour";
  const std::string last = rig.text(4, 72, 5);
  show(vfoA("00014250000", '0'));
  EXPECT_EQ(rig.text(4, 72, 5), last);
}

TEST_F(StatusDisplay, EmptyMemoryChannel) {
  IfReply r = vfoA("00000000000", '2');
  r.function = '2';
  r.channel = "05";
  r.tone = '1';
  show(r);
  expectCells({{6, 39, "M.CH ", 15},
               {6, 44, "05 -", 11},
               {6, 48, "   .   .   ", 7},
               {6, 59, " ", 0},  // the transmit marker column, blanked while split is off
               {6, 60, "            ", 7},
               {8, 61, "              ", 0}});
  EXPECT_TRUE(rig.cx.state.radio.status);  // an empty channel's zero is the radio's own
}

TEST_F(StatusDisplay, RitXitAndTheirOffset) {
  IfReply r = vfoA("00014250000", '2');
  r.rit = '1';
  r.offset = "-0350";
  show(r);
  expectCells({{3, 62, "RIT", 12}, {3, 67, "   ", -1}, {5, 61, "-0.35 KHZ", 15}});
  r.rit = '0';
  r.xit = '1';
  r.offset = "+0120";
  show(r);
  expectCells({{3, 62, "   ", -1}, {3, 67, "XIT", 12}, {5, 61, "+0.12 KHZ", 15}});
  r.xit = '0';
  show(r);
  expectCells({{3, 67, "   ", -1}, {5, 61, "         ", -1}});
}

TEST_F(StatusDisplay, SplitLabelAndTransmitMarkers) {
  IfReply r = vfoA("00014250000", '2');
  r.split = '1';
  rig.cx.put(5, 59, 11, 0, "\x11");  // a transmit marker
  show(r);
  expectCells({{3, 44, "SPLIT", 12}, {5, 59, "\x11", 11}});
  r.split = '2';  // neither on nor off: no status, the screen stays
  show(r);
  expectCells({{3, 44, "SPLIT", 12}, {5, 59, "\x11", 11}});
  r.split = '0';
  show(r);
  expectCells({{3, 44, "     ", -1}});
}

// Split: the transmit VFO's line shows what the radio reports of it (its FB
// reply, which the poll asks for then, and the mode it last showed), and
// while the radio transmits the status reply's transmit frequency and mode
// stand on the transmit VFO's line, the receive VFO's line on its FA reply.
TEST_F(StatusDisplay, InSplitEachVfoLineShowsThatVfo) {
  IfReply onB = vfoA("00007040000", '1');  // VFO B seen once, in LSB
  onB.function = '1';
  show(onB);
  IfReply split = vfoA("00014074000", '2');
  split.split = '1';
  show(split);
  rig.arrive("FB00014120000;");  // a client set VFO B, the poll asks it
  expectCells({{4, 37, "\x10", 11},
               {4, 48, " 14.074.00", 15},
               {4, 72, "USB  ", 10},
               {5, 39, "VFO B  - ", -1},
               {5, 48, " 14.120.00", 15},
               {5, 72, "LSB  ", 14}});
  IfReply keyed = vfoA("00014120000", '7');  // transmitting on VFO B, in CW-R
  keyed.split = '1';
  keyed.transmit = '1';
  show(keyed);
  rig.arrive("FA00014074000;");
  expectCells({{4, 37, "\x10", 11},
               {4, 48, " 14.074.00", 15},
               {4, 72, "USB  ", 10},
               {5, 48, " 14.120.00", 15},
               {5, 72, "CW-R ", 13},
               {8, 5, "XMIT", 12}});
  show(split);  // receiving again: VFO B keeps what it showed
  expectCells({{4, 48, " 14.074.00", 15}, {5, 48, " 14.120.00", 15}, {5, 72, "CW-R ", 13}});
}

TEST_F(StatusDisplay, ToneFrequency) {
  struct Case {
    const char* name;
    char mode, function, tone;
    std::string toneNumber;
    Cells cell;
  };
  const std::vector<Case> cases = {
      {"FM VFO, tone 12", '4', '0', '0', "12", {8, 69, "PL 100   ", 11}},
      {"FM VFO, tone 01", '4', '0', '0', "01", {8, 69, "PL 67   ", 11}},
      {"FM VFO, tone 02", '4', '0', '0', "02", {8, 69, "PL 71.9", 11}},
      {"FM VFO, tone 38", '4', '0', '0', "38", {8, 69, "PL 250.3", 11}},
      {"FM VFO, tone 39: no status, the tone before stays", '4', '0', '0', "39", {8, 69, "PL 250.3", 11}},
      {"USB VFO shows no tone", '2', '0', '1', "12", {8, 61, "               ", -1}},
      {"memory, tone off", '4', '2', '0', "12", {8, 61, "               ", -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IfReply r = vfoA("00029600000", c.mode);
    r.function = c.function;
    r.tone = c.tone;
    r.toneNumber = c.toneNumber;
    show(r);
    expectCells({c.cell});
  }
}

TEST_F(StatusDisplay, MemoryChannelWithToneShowsTheLastKnownTone) {
  IfReply fm = vfoA("00029600000", '4');
  fm.toneNumber = "08";
  show(fm);  // tone number 08 decoded on the VFO
  IfReply memory = fm;
  memory.function = '2';
  memory.tone = '1';
  memory.toneNumber = "12";  // not read in memory mode
  show(memory);
  expectCells({{8, 61, " TONE ", 12}, {8, 69, "PL 88.5", 11}});
  rig.arrive(std::string("MR0 05") + "00029600000" + "4" + "0" + "1" + "30" +
             " ;");  // a memory read reply carries its own tone number
  expectCells({{8, 69, "PL 186.2", 11}});
  EXPECT_EQ(rig.cx.state.display.currentToneNumber, "30");
}

TEST_F(StatusDisplay, ReceiveOrTransmit) {
  IfReply r = vfoA("00014250000", '2');
  show(r);
  expectCells({{8, 5, "RCVE", 10}});
  r.transmit = '1';
  show(r);
  expectCells({{8, 5, "XMIT", 12}});
}

TEST_F(StatusDisplay, MessageRowAndChannelNotes) {
  ChannelRecord& entry = rig.cx.state.memoryDb->channelTable[5];
  IfReply r = vfoA("00014195000", '2');
  r.channel = "05";
  rig.cx.put(13, 2, 15, 3, "A PROMPT");
  show(r);  // no notes: the row is cleared
  expectCells({{13, 2, "        ", 3, 3}});
  entry.channel = "05";
  entry.notes = "DX window";
  r.function = '2';
  show(r);
  expectCells({{13, 2, "MCHL 05: DX window", 15, 3}});
  r.function = '0';
  show(r);  // on a VFO the notes line stays
  expectCells({{13, 2, "MCHL 05: DX window", 15, 3}});
  // A note longer than the row (from a file) stops at the row's end.
  entry.notes = std::string(300, 'n');
  r.function = '2';
  show(r);
  expectCells({{13, 2, "MCHL 05: " + std::string(70, 'n'), 15, 3}, {14, 1, " ", -1, 0}});
  // A note edited on a modern system (UTF-8) shows in the screen's own
  // characters, as the program's code page 437 note does.
  for (const char* note : {"M\xC3\xBCller", "M\x81ller"}) {
    SCOPED_TRACE(note);
    entry.notes = note;
    show(r);
    expectCells({{13, 2, "MCHL 05: M\x81ller", 15, 3}});
  }
}

// The notes are those of the channel's own receive record, wherever the
// table holds it: a file may hold records in another order, and a backup
// keeps a transmit half in an empty channel's entry.
TEST_F(StatusDisplay, ChannelNotesGoByTheRecordsChannel) {
  auto& table = rig.cx.state.memoryDb->channelTable;
  table[5] = {"1", "04", "00014295000", "2", "0", "0", "01", "four's transmit half"};
  table[6] = {"0", "05", "00014195000", "2", "0", "0", "01", "DX window"};
  IfReply r = vfoA("00014195000", '2');
  r.channel = "05";
  r.function = '2';
  show(r);
  expectCells({{13, 2, "MCHL 05: DX window", 15, 3}});
}

// A reply that fails the check is not decoded: the screen, the status and
// the message row stay as the last good status left them.
TEST_F(StatusDisplay, AShortOrGarbledReplyChangesNothing) {
  show(vfoA("00014250000"));
  const RadioStatus good = *rig.cx.state.radio.status;
  const TextScreen before = rig.screen();
  rig.cx.put(13, 2, 15, 3, "A PROMPT");
  for (const std::string& damaged : {std::string("IF0001"), "IF" + std::string(60, '9')}) {
    SCOPED_TRACE(damaged);
    rig.arrive(damaged + ";");
    EXPECT_EQ(rig.cx.state.radio.status, good);
    EXPECT_EQ(rig.text(4, 37, 40), before.text(4, 37, 40));
    EXPECT_EQ(rig.text(13, 2, 8), "A PROMPT");
  }
  EXPECT_EQ(rig.cx.state.radio.failed, 2u);
}

TEST_F(StatusDisplay, ChannelFieldThatIsNoChannelNumberIsNoStatus) {
  for (std::size_t entry : {0u, 1u, 9u, 100u}) {
    rig.cx.state.memoryDb->channelTable[entry].channel = "xx";
    rig.cx.state.memoryDb->channelTable[entry].notes = "not this one";
  }
  IfReply good = vfoA();
  good.function = '2';
  good.channel = "05";
  show(good);
  for (const char* channel : {"-9", "-1", "ab", ".5", "**"}) {
    SCOPED_TRACE(channel);
    IfReply r = good;
    r.channel = channel;
    rig.cx.put(13, 2, 15, 3, "A PROMPT");
    show(r);
    EXPECT_EQ(rig.cx.state.radio.status->memoryChannel, 5);
    expectCells({{6, 44, "05 -", 11}, {13, 2, "A PROMPT", 15, 3}});
  }
}

// Replies cut short or garbled once drew what their fields held (a frequency
// of 99, a channel of blanks); now each leaves the field it would have
// damaged as the last good status drew it.
TEST_F(StatusDisplay, AShortOrGarbledReplyLeavesEveryFieldAsItWas) {
  struct Case {
    const char* name;
    IfReply before;
    std::string garbled;  // without its ";"
    Cells cells;
  };
  IfReply memory = vfoA("00007050000", '3');
  memory.function = '2';
  memory.channel = "12";
  IfReply rit = vfoA();
  rit.rit = '1';
  rit.offset = "-0350";
  const Case cases[] = {
      {"frequency of two digits", vfoA("00014250000"), vfoA("00000000990").text(), {4, 48, " 14.250.00", 15}},
      {"frequency below zero", vfoA("00014250000"), vfoA("000-0000010").text(), {4, 48, " 14.250.00", 15}},
      {"channel cut off", memory, "IF02000000", {6, 44, "12 -", 11}},
      {"offset cut off", rit, "IF10" + std::string(12, '0'), {5, 61, "-0.35 KHZ", 15}},
      {"three characters lost", vfoA("00014074050"), "IF0001074050     +000000 00020008 ", {4, 48, " 14.074.05", 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.before);
    rig.arrive(c.garbled + ";");
    expectCells({c.cells});
  }
}

// The argument is in tens of Hz. From five digits up the text is grouped and ten characters wide;
// the short values here stay ungrouped and unpadded, so the padding to the field width happens
// when they are written to the screen.
TEST(FrequencyText, ShapesByLength) {
  EXPECT_EQ(frequencyDisplayText(1425000), " 14.250.00");
  EXPECT_EQ(frequencyDisplayText(9999999), " 99.999.99");
  EXPECT_EQ(frequencyDisplayText(375000), "  3.750.00");
  EXPECT_EQ(frequencyDisplayText(50000), "   .500.00");
  EXPECT_EQ(frequencyDisplayText(0), " 0");
  EXPECT_EQ(frequencyDisplayText(999), " 999");
}

}  // namespace
}  // namespace veltrano::testing
