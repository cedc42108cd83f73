// SPDX-License-Identifier: GPL-3.0-or-later
// The network rig server on a fake port: answers as rigctld gives them for a
// TS-850 (the same lines, recorded from rigctld, are held against the running
// program in tests/e2e/rigctl), sets that wait for the radio screen, and
// clients that break the limits.
#include "rig_server/rig_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "link/cycle_exchange.h"
#include "link/receive_handler.h"
#include "platform/keyboard.h"
#include "platform/serial_port.h"
#include "rig_server/rig_protocol.h"
#include "support/fake_platform.h"
#include "support/simulated_radio.h"

namespace veltrano {
namespace {

using testing::FakeTcpListener;
using testing::FakeTrace;
using testing::IfReply;
using testing::SimulatedRadio;
using testing::TestRig;
using testing::vfoA;

// The simulated radio as it starts: VFO A on 14.195 MHz in USB, 2.7 kHz filters.
constexpr const char* startStatus = "IF00014195000     +000000 0002000008 ;";
constexpr const char* pollReplies = "FL007007;PT04;SL00;SH00;";

// The simulated radio with its S-meter held still, as rigctld's answers
// were recorded.
sim::TransceiverSettings stillMeter() {
  sim::TransceiverSettings settings;
  settings.meterPeriod = sim::Millis(100'000'000);
  return settings;
}

// The whole program from its start on the simulated radio, the server on the
// fake port.
// The server in Hamlib's VFO mode (rigctld -o) or not.
enum class VfoMode { off, on };

struct ProgramWithServer {
  TestRig rig;
  SimulatedRadio radio{rig, stillMeter()};
  FakeTcpListener port;
  VfoMode vfoMode = VfoMode::off;
  RigServer server{port, rig.clock, RigServerLimits{.vfoMode = vfoMode == VfoMode::on}};
  ClientId client = 0;

  explicit ProgramWithServer(VfoMode mode = VfoMode::off) : vfoMode(mode) {
    radio.state().sMeter = 7;
    rig.cx.attachClients(&server);
    rig.key("1");  // the port question
  }
  // One client sends its line at the first key wait and nothing else
  // happens, so whatever the line needs (a set's cycle included) runs
  // without another wake-up.
  explicit ProgramWithServer(const std::string& line, VfoMode mode = VfoMode::off) : ProgramWithServer(mode) {
    rig.then([this, line] { clientSends(line); });
    EXPECT_EQ(-1, rig.runProgram());
  }
  void clientSends(const std::string& line) {
    client = port.connect();
    port.sendFrom(client, line + "\n");
  }
  const std::string& answer() { return port.answers[client]; }
  // The commands the cycles wrote before their polls (which ask for the
  // other VFO as well in split), and the receive commands written at once
  // (with the status request behind each).
  std::vector<std::string> commandsSent() const {
    std::vector<std::string> sent;
    for (const std::string& w : rig.serial.writes) {
      for (const std::string_view poll : {pollString, pollStringAskingVfoA, pollStringAskingVfoB})
        if (w.ends_with(poll) && w.size() > poll.size()) sent.push_back(w.substr(0, w.size() - poll.size()));
      if (w == "RX;IF;") sent.emplace_back("RX;");
    }
    return sent;
  }
};

TEST(RigServerOnTheRadio, WhatNeedsTheRadioIsAnErrorWhileItDoesNotAnswerOrItsPortIsAway) {
  struct Row {
    const char* name;
    LinkCondition condition;
    const char* line;
    const char* answer;
  } rows[] = {
      {"a reading, the radio silent", LinkCondition::silent, "f", "RPRT -5\n"},
      {"a reading, the radio refusing", LinkCondition::refusing, "m", "RPRT -5\n"},
      {"a setting, the radio silent", LinkCondition::silent, "F 14200000", "RPRT -5\n"},
      {"a reading, the port away", LinkCondition::portDown, "f", "RPRT -6\n"},
      {"a setting, the port away", LinkCondition::portDown, "T 1", "RPRT -6\n"},
      {"a reading, no clear-to-send", LinkCondition::noClearToSend, "f", "RPRT -5\n"},
      {"the unkey, no clear-to-send", LinkCondition::noClearToSend, "T 0", "RPRT -5\n"},
      {"the radio answering", LinkCondition::answering, "f", "14195000\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProgramWithServer p;
    p.rig.then([&p, &row] {
      p.rig.cx.state.link.condition = row.condition;
      p.clientSends(row.line);
    });
    EXPECT_EQ(-1, p.rig.runProgram());
    EXPECT_EQ(p.answer(), row.answer);
    if (row.condition != LinkCondition::answering) {
      EXPECT_TRUE(p.commandsSent().empty());  // nothing went to the radio
    }
  }
}

TEST(RigServerOnTheRadio, AnswersAsRigctldDoesOnTheRadioAsItStarts) {
  struct Row {
    const char* line;
    const char* answer;
  } rows[] = {
      {"f", "14195000\n"},
      {"\\get_freq", "14195000\n"},
      {"+f", "get_freq:\nFrequency: 14195000\nRPRT 0\n"},
      {";f", "get_freq:;Frequency: 14195000;RPRT 0\n"},
      {"|f", "get_freq:|Frequency: 14195000|RPRT 0\n"},
      {"m", "USB\n2700\n"},
      {"+m", "get_mode:\nMode: USB\nPassband: 2700\nRPRT 0\n"},
      {"v", "VFOA\n"},
      {"t", "0\n"},
      {"s", "0\nNone\n"},
      {"j", "0\n"},
      {"z", "0\n"},
      {"i", "14195000\n"},
      {"l STRENGTH", "-28\n"},
      {"+l STRENGTH", "get_level: STRENGTH\n-28\nRPRT 0\n"},
      {"l FOO", "RPRT -1\n"},
      {"+l FOO", "get_level: FOO\nRPRT -1\n"},
      {"l RAWSTR", "7\n"},
      {"l CWPITCH", "600\n"},
      {"L AF 0.5", "RPRT -11\n"},
      {"u AIP", "0\n"},
      {"+u LOCK", "get_func: LOCK\n0\nRPRT 0\n"},
      {"u NB", "RPRT -1\n"},
      {"U NB 1", "RPRT -11\n"},
      {"\\get_vfo_list", "VFOA VFOB \n"},
      {"+\\get_vfo_list", "get_vfo_list:\nVFOs: VFOA VFOB \nRPRT 0\n"},
      {"\\get_separator", "0xa\nRPRT 0\n"},
      {"\\get_vfo_info MEM", "14195000\nUSB\n2700\n0\n0\n"},
      {"G CPY", "RPRT -11\n"},
      {"e", "0\n"},
      {"+e", "get_mem:\nMemory#: 0\nRPRT 0\n"},
      {"c", "885\n"},
      {"+c", "get_ctcss_tone:\nCTCSS Tone: 885\nRPRT 0\n"},
      {"G SIDEWAYS", "RPRT -1\n"},
      {"l SLOPE_LOW", "0\n"},
      {"+l SLOPE_HIGH", "get_level: SLOPE_HIGH\n0\nRPRT 0\n"},
      // The transmit meters read nothing while the radio receives.
      {"l SWR", "1.000000\n"},
      {"+l ALC", "get_level: ALC\n0.000000\nRPRT 0\n"},
      {"l COMP", "0.000000\n"},
      {"2 0.5 14000000 USB", "50000\n"},
      {"+2 0.33333 7050000 LSB", "power2mW: 0.33333 7050000 LSB\nPower mW: 33333\nRPRT 0\n"},
      {"\\power2mW 1 14000000 AM", "40000\n"},
      {"2 0.5 1900000 USB", "RPRT -1\n"},  // outside the first list's 160-m band
      {"2 1.5 14000000 USB", "RPRT -1\n"},
      {"2 0.5 14000000 usb", "RPRT -1\n"},
      {"4 50000 14000000 USB", "0.500000\n"},
      {"+4 200000 14000000 USB", "mW2power: 200000 14000000 USB\nPower [0.0..1.0]: 1.000000\nRPRT 0\n"},
      {"4 0 14000000 USB", "RPRT -1\n"},
      {"\\get_clock", "0000-00-00T00:00:00.000+00:00\nRPRT -4\n"},
      {"+\\get_clock", "get_clock:\n0000-00-00T00:00:00.000+00:00\nRPRT -4\n"},
      {"\\set_clock 2024-01-01T00:00:00+00", "RPRT -4\n"},
      {"\\set_clock 2024", "RPRT -1\n"},
      {"_", "None\n"},
      {"+_", "get_info:\nInfo: None\nRPRT 0\n"},
      // Morse takes the rest of the line, blanks and all.
      {"b CQ f", "RPRT -11\n"},
      {"+b  CQ CQ ", "send_morse:   CQ CQ \nRPRT -11\n"},
      {";b CQ", "send_morse:  CQ;RPRT -11\n"},
      {"y 1", "RPRT -11\n"},
      // "?" lists what a command takes; rigctld leaves the line end out
      // after the levels, which here end their line as the others do.
      {"l ?", "CWPITCH COMP SLOPE_LOW SLOPE_HIGH RAWSTR SWR ALC STRENGTH \n"},
      {"+l ?", "get_level: ?\nCWPITCH COMP SLOPE_LOW SLOPE_HIGH RAWSTR SWR ALC STRENGTH \nRPRT 0\n"},
      {"L ?", "CWPITCH SLOPE_LOW SLOPE_HIGH \nRPRT 0\n"},
      {"u ?", "AIP LOCK \n"},
      {"M ? f", "AM CW USB LSB RTTY FM CWR RTTYR \nRPRT 0\n14195000\n"},
      {"+M ?", "set_mode: ?\nAM CW USB LSB RTTY FM CWR RTTYR \nRPRT 0\n"},
      {"G ?", "UP DOWN \nRPRT 0\n"},
      {"V ?", "VFOA VFOB \nRPRT 0\n"},
      {"g ?", "\nRPRT 0\n"},
      {"A ?", "RPRT -18\n"},
      {"F ?", "RPRT -1\n"},
      {"\\wait_morse", "RPRT 0\n"},
      {"+\\send_voice_mem 1", "send_voice_mem: 1\nRPRT -11\n"},
      {"+Y 1 0", "set_ant: 1 0\nRPRT -11\n"},
      {"g VFO 0", "RPRT -11\n"},
      {"B 1", "RPRT -11\n"},
      {"\\send_dtmf 123", "RPRT -11\n"},
      {"\\recv_dtmf", "RPRT -11\n"},
      // A client's own command: "w" shows no reply, "W" and "\\send_raw" the radio's.
      {"w FA;", ""},
      {"+w FA;", "send_cmd: FA;\nReply: RPRT 0\n"},
      {";w FA;", "send_cmd: FA;;Reply: RPRT 0\n"},
      {"W FA; 14", "FA00014195000;\n"},
      {"W MC; ;", "MC 00;\n"},
      {"+W ZZ; ;", "send_cmd_rx: ZZ; ;\nReply: ?;\nRPRT 0\n"},
      {"+W FA00014195000; ;", "send_cmd_rx: FA00014195000; ;\nReply: RPRT 0\n"},
      {"\\send_raw ; FA;", "FA00014195000;\n"},
      {"+\\send_raw ; FA00014195000;", "send_raw: ; FA00014195000;\nSend raw answer: \nRPRT 0\n"},
      {"w FA; TX;", "RPRT -1\n"},
      {"\\get_rig_info",
       "VFO=VFOA Freq=14195000 Mode=USB Width=2700 RX=1 TX=1\nVFO=VFOB Freq=7050000 Mode=None Width=0 RX=0 TX=0\n"
       "Split=0 SatMode=0\nRig=TS-850\nApp=Hamlib\nVersion=20210506 1.0.0\nCRC=0x7b677804\n\n"},
      {";\\get_rig_info",
       "get_rig_info:;VFO=VFOA Freq=14195000 Mode=USB Width=2700 RX=1 TX=1\nVFO=VFOB Freq=7050000 Mode=None Width=0 "
       "RX=0 TX=0\nSplit=0 SatMode=0\nRig=TS-850\nApp=Hamlib\nVersion=20210506 1.0.0\nCRC=0x7b677804\n\nRPRT 0\n"},
      {"\\get_mode_bandwidths USB", "Mode=USB\nNormal=12000Hz\nNarrow=6000Hz\nWide=0Hz\nRPRT 0\n"},
      {"+\\get_mode_bandwidths CW",
       "get_mode_bandwidths: CW\nMode=CW\nNormal=12000Hz\nNarrow=6000Hz\nWide=0Hz\nRPRT 0\n"},
      {"\\get_mode_bandwidths usb", "RPRT -1\n"},
      // A channel never written is one Hamlib says the radio has not got.
      {"h 7 1", "RPRT -11\n"},
      {"+h 7 1", "get_channel: 7 1\nRPRT -11\n"},
      {"h 7 0", "RPRT -4\n"},
      {"h 100 1", "RPRT -1\n"},
      {"h x 1", "RPRT -1\n"},
      {"H 7", "RPRT -1\n"},
      {"\\get_mode_bandwidths WFM", "RPRT -1\n"},
      // What the radio has not got, or Hamlib no longer does, with rigctld's codes.
      {"+D 23", "set_dcs_code: 23\nRPRT -11\n"},
      {"\\reset 1", "RPRT -11\n"},
      {"A 1", "RPRT -18\n"},
      {"\\get_dcd", "RPRT -4\n"},
      {"\\chk_vfo", "0\n"},
      {"+\\chk_vfo", "ChkVFO: 0\n"},
      {"\\get_powerstat", "1\n"},
      {"\\get_lock_mode", "0\nRPRT 0\n"},
      {"\\get_vfo_info VFOA", "14195000\nUSB\n2700\n0\n0\n"},
      {",\\get_vfo_info VFOA", "get_vfo_info: VFOA,Freq: 14195000,Mode: USB,Width: 2700,Split: 0,SatMode: 0,RPRT 0\n"},
      {"+\\set_freq 14195000", "set_freq: 14195000\nRPRT 0\n"},
      {"+x", "get_split_mode:\nTX Mode: USB\nTX Passband: 2700\nRPRT 0\n"},
      {"+k", "get_split_freq_mode:\nTX Frequency: 14195000\nTX Mode: USB\nTX Passband: 2700\nRPRT 0\n"},
      {"+\\set_split_mode USB -1", "set_split_mode: USB -1\nRPRT 0\n"},
      {"+\\set_split_freq_mode 14080000 USB 2700", "set_split_freq_mode: 14080000 USB 2700\nRPRT 0\n"},
      // Split on with the transmitter on the receiving VFO: nothing to do.
      {"S 1 currVFO", "RPRT 0\n"},
      {"+V Sub", "set_vfo: Sub\nRPRT 0\n"},
      {"F 14195000", "RPRT 0\n"},
      {"V VFOC", "RPRT -1\n"},
      {"+V VFOC", "set_vfo: VFOC\nRPRT -1\n"},
      {"M USB abc", "RPRT -1\n"},
      {"fm", "14195000\nUSB\n2700\n"},
      {"f m", "14195000\nUSB\n2700\n"},
      {"ff", "14195000\n14195000\n"},
      {"f k", "14195000\n14195000\nUSB\n2700\n"},
      {" f", "14195000\n"},
      {"q", "RPRT 0\n"},
      // rigctld waits for the rest of a command or says nothing; here an
      // unknown or unfinished command is an error at once.
      {"\\no_such_command", "RPRT -1\n"},
      {"F", "RPRT -1\n"},

  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ProgramWithServer program(row.line);
    EXPECT_EQ(row.answer, program.answer());
  }
}

// The port is told which of its descriptors the program's waits found
// ready, and only those: it reads no client that has nothing to say.
TEST(RigServerOnTheRadio, ThePortIsToldWhatTheWaitsFoundReady) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "the port ready" : "nothing ready");
    ProgramWithServer program;
    if (ready) program.rig.waiter.networkReady = {200};
    EXPECT_EQ(-1, program.rig.runProgram());
    ASSERT_EQ(ready, !program.port.markedReady.empty());
    for (int fd : program.port.markedReady) EXPECT_EQ(200, fd);
  }
}

TEST(RigServerOnTheRadio, TheModesAreListedWithHamlibsPassbands) {
  ProgramWithServer program("+\\get_modes");
  const std::string& answer = program.answer();
  EXPECT_TRUE(
      answer.starts_with("get_modes:\nModes: AM CW USB LSB RTTY FM CWR RTTYR\nBandwidths:\n"
                         "\tAM\tNormal: 12.0000 kHz,\tNarrow: 6.0000 kHz,\tWide: 0.0 Hz\n"))
      << answer;
  EXPECT_TRUE(answer.ends_with("\tRTTYR\tNormal: 12.0000 kHz,\tNarrow: 6.0000 kHz,\tWide: 0.0 Hz\nRPRT 0\n")) << answer;
}

// The capability dump is held against rigctld's in tests/e2e/rigctl; here
// only its frame: one text, a line end before the report in every form.
TEST(RigServerOnTheRadio, TheCapabilityDumpIsOneTextEndedByItsReport) {
  for (const char* line : {"1", "+\\dump_caps", ";\\dump_caps"}) {
    SCOPED_TRACE(line);
    ProgramWithServer program(line);
    const std::string& answer = program.answer();
    EXPECT_NE(std::string::npos, answer.find("Caps dump for model: 2009\nModel name:\tTS-850\n")) << answer;
    EXPECT_NE(std::string::npos, answer.find("TX ranges #2 for TBD:\n\t1800000 Hz - 1999999 Hz\n")) << answer;
    EXPECT_TRUE(answer.ends_with("Can get mW2power:\tN\n\nOverall backend warnings: 0   \nRPRT 0\n")) << answer;
  }
}

// A written channel read back in Hamlib's words, from both of its halves.
TEST(RigServerOnTheRadio, AMemoryChannelIsReadWithBothHalves) {
  struct Row {
    const char* writes;  // the client's own memory writes
    const char* split;
    const char* transmit;
    const char* tone;
  } rows[] = {
      {"w MW0 070001407400020000 ;\nw MW1 070000705000010000 ;", "ON", "7.0500000 MHz\ttxMode: LSB", "0.0"},
      {"w MW0 070001407400021108 ;", "OFF", "0.0 Hz\ttxMode: ", "88.5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.writes);
    ProgramWithServer program(std::string(row.writes) + "\nh 7 1");
    EXPECT_EQ(std::string("Channel: 7, Name: ''\nVFO: VFO, Antenna: 0, Split: ") + row.split +
                  "\nFreq:   14.0740000 MHz\tMode:   USB\tWidth:   0.0 Hz\ntxFreq: " + row.transmit +
                  "\ttxWidth: 0.0 Hz\nShift: None, Offset: 0.0 Hz, Step: 0.0 Hz, RIT: 0.0 Hz, XIT: 0.0 Hz\nCTCSS: " +
                  row.tone +
                  "Hz, CTCSSsql: 0.0Hz, DCS: 0.0, DCSsql: 0.0\nFunctions: \nLevels: CWPITCH: 0,\t COMP: 0%,\t "
                  "SLOPE_LOW: 0,\t SLOPE_HIGH: 0\nRPRT 0\n",
              program.answer());
    EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
  }
}

TEST(RigProtocol, AnExtendedChkVfoMakesTheNextAnswerExtended) {
  RigSession session;
  EXPECT_EQ('\n', session.read("+\\chk_vfo")[0].separator);
  EXPECT_EQ('\n', session.read("f")[0].separator);
  EXPECT_EQ(0, session.read("f")[0].separator);
}

// WSJT-X's "Split Operation: Rig": split on with VFO B transmitting, its
// frequency and mode set, the transmitter keyed and released, split off again
// on the VFO in use; the radio does each, and refuses nothing.
TEST(RigServerOnTheRadio, SplitIsOperatedOnTheRadio) {
  ProgramWithServer program("S 1 VFOB\nI 14076000\nX USB 2700\nx\nk\ns\nT 1\nT 0\nS 0 currVFO\ns");
  EXPECT_EQ("RPRT 0\nRPRT 0\nRPRT 0\nUSB\n2700\n14076000\nUSB\n2700\n1\nVFOB\nRPRT 0\nRPRT 0\nRPRT 0\n0\ncurrVFO\n",
            program.answer());
  // The transmit VFO's mode is read from the radio, receiving on it for a moment.
  EXPECT_EQ((std::vector<std::string>{"FR0;FT1;", "FB00014076000;", "FR1;MD2;FL007007;FR0;FT1;", "FR1;MD;FR0;FT1;",
                                      "FB;FR1;MD;FR0;FT1;", "TX;", "RX;", "FR0;FT0;"}),
            program.commandsSent());
  EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
  const sim::RadioState& radio = program.radio.state();
  EXPECT_EQ(14'076'000, radio.vfoB.hz);
  EXPECT_EQ(sim::Mode::usb, radio.vfoB.mode);
  EXPECT_EQ(sim::Source::vfoA, radio.transmit);
  EXPECT_EQ(sim::Source::vfoA, radio.receive);
}

// Split with VFO B left on another band, as WSJT-X finds the radio after a
// band change: VFO A 14.074 MHz USB receiving, VFO B 7.040 MHz LSB
// transmitting.
void splitOnAnotherBand(sim::RadioState& radio) {
  radio.vfoA = {14'074'000, sim::Mode::usb};
  radio.vfoB = {7'040'000, sim::Mode::lsb};
  radio.transmit = sim::Source::vfoB;
}

// Each VFO read and set by its own commands, named or not (FA and FB never
// switch the receiver); a mode, which the radio tells only for the VFO in
// use, read by receiving on the other for a moment; split left as it was.
TEST(RigServerOnTheRadio, EachVfoIsReadAndSetByItsOwnCommandsInSplit) {
  struct Row {
    const char* line;
    const char* answer;
    const char* command;  // what went to the radio; empty: nothing
  } rows[] = {
      {"f VFOB", "7040000\n", "FB;"},
      {"+f VFOB", "get_freq: VFOB\nFrequency: 7040000\nRPRT 0\n", "FB;"},
      {"f Sub", "7040000\n", "FB;"},
      {"f TX", "7040000\n", "FB;"},
      {"f VFOA", "14074000\n", ""},
      {"f", "14074000\n", ""},
      {"i", "7040000\n", "FB;"},
      {"m VFOB", "LSB\n2700\n", "FR1;MD;FR0;FT1;"},
      {"x", "LSB\n2700\n", "FR1;MD;FR0;FT1;"},
      {"m", "USB\n2700\n", ""},
      {"\\get_vfo_info VFOB", "7040000\nLSB\n2700\n1\n0\n", "FB;FR1;MD;FR0;FT1;"},
      {"F VFOB 7041000", "RPRT 0\n", "FB00007041000;"},
      {"F VFOA 14075000", "RPRT 0\n", "FA00014075000;"},
      {"M VFOB CW 500", "RPRT 0\n", "FR1;MD3;FL009009;FR0;FT1;"},
      // Choosing the other VFO keeps split, the other transmitting.
      {"V VFOB", "RPRT 0\n", "FR1;FT0;"},
      {"V VFOA", "RPRT 0\n", ""},
      {"f VFOC", "RPRT -9\n", ""},
      {"l VFOA STRENGTH", "-28\n", "SM;"},
      {"s VFOA", "1\nVFOB\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ProgramWithServer program;
    splitOnAnotherBand(program.radio.state());
    program.rig.then([&] { program.clientSends(row.line); });
    EXPECT_EQ(-1, program.rig.runProgram());
    EXPECT_EQ(row.answer, program.answer());
    EXPECT_EQ(*row.command == 0 ? std::vector<std::string>{} : std::vector<std::string>{row.command},
              program.commandsSent());
    EXPECT_TRUE(sim::isSplit(program.radio.state()));
    EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
  }
}

// Hamlib's client, told that no VFO can be named, reads and sets VFO B by
// choosing it and choosing VFO A again: the choice is kept for the client
// while its commands can be done on VFO B by VFO B's own, so the receiver
// stays on VFO A; a command that needs the radio on VFO B, a quit or a pause
// puts it there.
TEST(RigServerOnTheRadio, AClientsChoiceOfVfoIsKeptWhileItsCommandsNeedNoSwitch) {
  struct Row {
    const char* lines;
    const char* answer;
    std::vector<std::string> commands;
    sim::Source receive;
  } rows[] = {
      {"V VFOB\nf\nF 7041000\nm\nv\nV VFOA\nf",
       "RPRT 0\n7040000\nRPRT 0\nLSB\n2700\nVFOB\nRPRT 0\n14074000\n",
       {"FB;", "FB00007041000;", "FR1;MD;FR0;FT1;"},
       sim::Source::vfoA},
      {"V VFOB\nt\ns\nV VFOA", "RPRT 0\n0\n1\nVFOB\nRPRT 0\n", {}, sim::Source::vfoA},
      {"V VFOB\nl STRENGTH", "RPRT 0\n-28\n", {"FR1;FT0;", "SM;"}, sim::Source::vfoB},
      {"V VFOB\nq", "RPRT 0\nRPRT 0\n", {"FR1;FT0;"}, sim::Source::vfoB},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines);
    ProgramWithServer program;
    splitOnAnotherBand(program.radio.state());
    program.rig.then([&] { program.clientSends(row.lines); });
    EXPECT_EQ(-1, program.rig.runProgram());
    EXPECT_EQ(row.answer, program.answer());
    EXPECT_EQ(row.commands, program.commandsSent());
    EXPECT_EQ(row.receive, program.radio.state().receive);
    EXPECT_TRUE(sim::isSplit(program.radio.state()));
  }
}

// A choice the client follows with nothing, or hangs up after, puts the
// radio on the VFO.
TEST(RigServerOnTheRadio, AChoiceOfVfoLeftAloneReachesTheRadio) {
  for (const bool hangsUp : {false, true}) {
    SCOPED_TRACE(hangsUp ? "hangs up" : "stays");
    ProgramWithServer program;
    program.rig.then([&] { program.clientSends("V VFOB\nt"); });
    if (hangsUp) program.rig.then([&] { program.port.hangUp(program.client); });
    EXPECT_EQ(-1, program.rig.runProgram());
    EXPECT_EQ("RPRT 0\n0\n", program.answer());
    EXPECT_EQ(std::vector<std::string>{"FR1;"}, program.commandsSent());
    EXPECT_EQ(sim::Source::vfoB, program.radio.state().receive);
  }
}

// Keyed in split: the receive VFO is still the one in use ("v"), read by its
// own command as the status reply then shows the transmit VFO; its mode is
// the one the radio showed before; nothing switches a VFO while the radio
// transmits, and a client that names the VFO unkeys the radio.
TEST(RigServerOnTheRadio, WhileTransmittingInSplitNothingMovesTheTransmitter) {
  ProgramWithServer program;
  splitOnAnotherBand(program.radio.state());
  program.rig.then(
      [&] { program.clientSends("T VFOA 1\nv\nf\nm\nf VFOB\nm VFOB\nV VFOB\nM VFOB CW 500\nX CW 500\nt\nT VFOA 0"); });
  EXPECT_EQ(-1, program.rig.runProgram());
  EXPECT_EQ("RPRT 0\nVFOA\n14074000\nUSB\n2700\n7040000\nLSB\n2700\nRPRT -9\nRPRT -9\nRPRT -9\n1\nRPRT 0\n",
            program.answer());
  EXPECT_EQ((std::vector<std::string>{"TX;", "FA;", "RX;"}), program.commandsSent());
  const sim::RadioState& radio = program.radio.state();
  EXPECT_FALSE(radio.transmitting);
  EXPECT_EQ(sim::Source::vfoA, radio.receive);
  EXPECT_EQ(sim::Source::vfoB, radio.transmit);
  EXPECT_EQ(sim::Mode::lsb, radio.vfoB.mode);
}

// In VFO mode the server says so, as rigctld -o does, and targets the
// frequency and the mode; lines that name no VFO (gpredict's padded
// frequency, CQRLOG's "fmv" and band button) still work.
TEST(RigServerOnTheRadio, InVfoModeTheVfoIsNamedOrNot) {
  struct Row {
    const char* line;
    const char* answer;
  } rows[] = {
      {"\\chk_vfo", "1\n"},
      {"+\\chk_vfo", "ChkVFO: 1\n"},
      {"+f VFOA", "get_freq: VFOA\nFrequency: 14195000\nRPRT 0\n"},
      {"+f", "get_freq: currVFO\nFrequency: 14195000\nRPRT 0\n"},
      {"+v", "get_vfo: currVFO\nVFO: VFOA\nRPRT 0\n"},
      {"+\\get_vfo_info VFOA",
       "get_vfo_info: currVFO VFOA\nFreq: 14195000\nMode: USB\nWidth: 2700\nSplit: 0\nSatMode: 0\nRPRT 0\n"},
      {"fmv", "14195000\nUSB\n2700\nVFOA\n"},
      {"F   14889214", "RPRT 0\n"},
      {"M LSB 1800 m", "RPRT 0\nLSB\n2700\n"},
      {"M  500", "RPRT -1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ProgramWithServer program(row.line, VfoMode::on);
    EXPECT_EQ(row.answer, program.answer());
  }
  for (const VfoMode mode : {VfoMode::off, VfoMode::on}) {
    ProgramWithServer program("\\dump_state", mode);
    EXPECT_NE(std::string::npos,
              program.answer().find(mode == VfoMode::on ? "\ntargetable_vfo=0x3\n" : "\ntargetable_vfo=0x0\n"));
  }
}

// A key the operator presses while a client's set runs its cycle counts, as
// it would had the program sat in its key wait: it is not typed ahead.
TEST(RigServerOnTheRadio, AKeyPressedWhileAClientsSetRunsIsTaken) {
  ProgramWithServer program;
  const auto radioTakes = program.rig.serial.responder;
  program.rig.serial.responder = [&](std::string_view written) {
    if (written.starts_with("FA00007000000;")) program.rig.keyboard.typed.push_back("M");
    return radioTakes(written);
  };
  program.rig.then([&] { program.clientSends("F 7000000"); });
  EXPECT_EQ(-1, program.rig.runProgram());
  EXPECT_EQ("RPRT 0\n", program.answer());
  EXPECT_EQ((std::vector<std::string>{"FA00007000000;", "sm;"}), program.commandsSent());
}

// The radio's answer to a command, split after the first status report: the
// report comes at once, the rest (the poll's answer) while the program next
// waits.
void reportComesFirst(TestRig& rig, std::string_view command) {
  const auto radioTakes = rig.serial.responder;
  rig.serial.responder = [&rig, radioTakes, command](std::string_view written) {
    std::string answer = radioTakes(written);
    if (!written.starts_with(command)) return answer;
    const std::size_t reportEnd = answer.find(';', answer.find("IF")) + 1;
    rig.serial.inFlight += answer.substr(reportEnd);
    return answer.substr(0, reportEnd);
  };
}

// A set is answered in the cycle's own exchange with the radio, as soon as
// the radio reports the change, before the poll's answer has come.
TEST(RigServerOnTheRadio, ASetIsAnsweredOnceTheRadioReportsItBeforeThePollsAnswer) {
  ProgramWithServer program;
  reportComesFirst(program.rig, "FA");
  std::optional<std::string> answeredWhilePollOnItsWay;
  program.rig.waiter.duringTimedWait = [&] {
    if (!answeredWhilePollOnItsWay && program.rig.serial.input.find("SH") != std::string::npos)
      answeredWhilePollOnItsWay = program.answer();
  };
  program.rig.then([&] { program.clientSends("F 7000000\nf"); });
  EXPECT_EQ(-1, program.rig.runProgram());
  EXPECT_EQ("RPRT 0\n7000000\n", answeredWhilePollOnItsWay.value_or("no wait with the poll's answer on its way"));
}

// A client reading while another's large RIT offset is being stepped on the
// radio is answered before the set is done, with the offset reached so far.
TEST(RigServerOnTheRadio, AReadingDuringALongRitSetIsAnsweredBeforeTheSetIsDone) {
  ProgramWithServer program;
  // The radio's reports of the first half of the steps come at once, the
  // rest only once the reader has been answered.
  std::string laterHalf;
  const auto radioTakes = program.rig.serial.responder;
  program.rig.serial.responder = [&](std::string_view written) {
    std::string answer = radioTakes(written);
    if (!written.starts_with("RT1;")) return answer;
    const std::size_t half = answer.find(';', answer.size() / 2) + 1;
    laterHalf = answer.substr(half);
    return answer.substr(0, half);
  };
  ClientId reader = 0;
  int waitsUntilAnswered = 0;
  std::string setterAnswerWhenReaderAnswered = "reader not answered";
  program.rig.waiter.duringTimedWait = [&] {
    if (laterHalf.empty()) return;
    if (reader == 0) {
      reader = program.port.connect();
      program.port.sendFrom(reader, "j\n");
      return;
    }
    ++waitsUntilAnswered;
    if (program.port.answers[reader].empty()) return;
    setterAnswerWhenReaderAnswered = program.answer();
    program.rig.serial.input += std::exchange(laterHalf, {});
  };
  program.rig.then([&] { program.clientSends("J 9990"); });
  EXPECT_EQ(-1, program.rig.runProgram());
  // At once: before the program's next wait ended, not after a wait for a
  // status newer than the steps.
  EXPECT_EQ(1, waitsUntilAnswered);
  EXPECT_EQ("", setterAnswerWhenReaderAnswered);
  const int offsetRead = std::stoi(program.port.answers[reader]);
  EXPECT_GT(offsetRead, 0);
  EXPECT_LT(offsetRead, 9980);
  EXPECT_EQ("RPRT 0\n", program.answer());
  EXPECT_EQ(9980, program.radio.state().offsetHz);
}

// Whatever waits for a key in front of the radio screen, a client's
// keying, reading, setting and unkeying all reach the radio while it waits:
// the line is the radio's alone there. The client's line comes with the key
// that opens the screen; everything is answered before the key that closes it.
TEST(RigServerOnTheRadio, BehindEveryScreenThatWaitsForAKeyAClientWorksTheRadio) {
  const std::string line = "T 1\nt\nF 7000000\nf\nT 0\nt";
  const std::string answer = "RPRT 0\n1\nRPRT 0\n7000000\nRPRT 0\n0\n";
  const std::string enter = "\r";
  struct Row {
    const char* screen;
    std::string key;
    std::vector<std::string> closingKeys;  // empty: none needed
  } rows[] = {
      {"the mode dialog", extendedKey(scanCode::f4), {"2"}},
      {"the receive source dialog", extendedKey(scanCode::f1), {"1"}},
      {"the frequency entry", "A", {"7", enter}},
      {"the database menu", "D", {"4"}},
      {"the log entry", extendedKey(scanCode::altE), {"W", "1", enter, "5", enter, enter}},
      {"the session listing", extendedKey(scanCode::altV), {"x"}},
      {"the shell", extendedKey(scanCode::altS), {}},
      {"the date and time", extendedKey(scanCode::altT), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    ProgramWithServer program;
    std::vector<std::string> opening;
    if (!row.key.empty()) opening.push_back(row.key);
    program.rig.step({opening, "", [&] { program.clientSends(line); }});
    std::string answeredBehind;
    const bool shell = row.key == extendedKey(scanCode::altS);
    if (shell) {
      // The shell's own wait serves the radio and the clients as they come.
      program.rig.shell.whileRunning = [&] {
        for (int i = 0; i < 12; ++i) program.rig.shell.companion->serve({});
        answeredBehind = program.answer();
      };
    } else {
      // The screen waits for its key meanwhile, once for every answer due.
      for (int i = 0; i < 12; ++i) program.rig.step({});
      program.rig.then([&] { answeredBehind = program.answer(); });
    }
    for (const std::string& key : row.closingKeys) program.rig.key(key);
    EXPECT_EQ(-1, program.rig.runProgram());
    EXPECT_EQ(answer, answeredBehind);
    EXPECT_EQ(7'000'000, program.radio.state().vfoA.hz);
    EXPECT_FALSE(program.radio.state().transmitting);
    EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
  }
}

// Eight clients setting eight things at the same moment: on the radio
// screen and behind the database menu their commands go to the radio in one
// write with one poll, each client is answered, and the radio has taken
// every one.
TEST(RigServerOnTheRadio, EightClientsSetsGoInOneWriteAndTheRadioTakesEach) {
  const char* lines[] = {"S 1 VFOB", "F 7000000",     "M CW 500", "L CWPITCH 650",
                         "U AIP 1",  "L SLOPE_LOW 2", "C 1000",   "L SLOPE_HIGH 3"};
  struct Row {
    const char* screen;
    std::string key;
    std::vector<std::string> closingKeys;
  } rows[] = {{"the radio screen", "", {}}, {"the database menu", "D", {"4"}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screen);
    ProgramWithServer program;
    std::vector<ClientId> clients;
    std::vector<std::string> opening;
    if (!row.key.empty()) opening.push_back(row.key);
    program.rig.step({opening, "", [&] {
                        for (const char* line : lines) {
                          clients.push_back(program.port.connect());
                          program.port.sendFrom(clients.back(), std::string(line) + "\n");
                        }
                      }});
    for (int i = 0; i < 4; ++i) program.rig.step({});
    for (const std::string& key : row.closingKeys) program.rig.key(key);
    EXPECT_EQ(-1, program.rig.runProgram());
    // One text (the port takes it a few commands at a time), the VFO last:
    // the others were planned on VFO A.
    std::string written;
    for (const std::string& w : program.rig.serial.writes) written += w;
    EXPECT_NE(std::string::npos,
              written.find(std::string("FA00007000000;MD3;FL009009;PT05;MX1;SL02;TN12;SH03;FR0;FT1;") + pollString));
    for (ClientId c : clients) EXPECT_EQ("RPRT 0\n", program.port.answers[c]);
    const sim::RadioState& radio = program.radio.state();
    EXPECT_EQ(7'000'000, radio.vfoA.hz);
    EXPECT_EQ(sim::Mode::cw, radio.vfoA.mode);
    EXPECT_EQ(9, radio.filter883);
    EXPECT_EQ(5, radio.pitchCode);
    EXPECT_TRUE(radio.aip);
    EXPECT_EQ(2, radio.slopeLow);
    EXPECT_EQ(3, radio.slopeHigh);
    EXPECT_EQ(12, radio.toneNumber);
    EXPECT_EQ(sim::Source::vfoA, radio.receive);
    EXPECT_EQ(sim::Source::vfoB, radio.transmit);
    EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
  }
}

// While the program reads the radio's hundred memories (the database's
// choice 5), a client's set goes between two of its reads, and every
// channel is still read.
TEST(RigServerOnTheRadio, AClientsSetGoesBetweenTheReadsOfTheRadiosMemories) {
  ProgramWithServer program;
  for (const char* key : {"D", "5", "b", "k", "\r"}) program.rig.key(key);
  program.rig.step({{"Y"}, "", [&] { program.clientSends("F 7000000\nf"); }});
  EXPECT_EQ(-1, program.rig.runProgram());  // the table waits for a key
  EXPECT_EQ("RPRT 0\n7000000\n", program.answer());
  const std::vector<std::string>& writes = program.rig.serial.writes;
  const auto set = std::find(writes.begin(), writes.end(), std::string("FA00007000000;") + pollString);
  ASSERT_NE(writes.end(), set);
  EXPECT_TRUE(std::any_of(writes.begin(), set, [](const std::string& w) { return w.starts_with("MR"); }));
  EXPECT_TRUE(std::any_of(set, writes.end(), [](const std::string& w) { return w.starts_with("MR"); }));
  EXPECT_EQ(7'000'000, program.radio.state().vfoA.hz);
  EXPECT_NE(std::string::npos, program.rig.text(3, 1, 80).find("100 CHANNELS READ INTO bk.str"));
  EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
}

// The transmit passband read back is the filters the radio chose for the
// one asked for: 2400 Hz gets the 2.7-kHz pair, and x says 2700.
TEST(RigServerOnTheRadio, TheTransmitPassbandReadIsTheFiltersTheRadioHas) {
  ProgramWithServer program("S 1 VFOB\nX USB 2400\nx");
  EXPECT_EQ("RPRT 0\nRPRT 0\nUSB\n2700\n", program.answer());
}

TEST(RigServerOnTheRadio, SetsBecomeTheRadiosOwnCommands) {
  struct Row {
    const char* line;
    const char* command;  // empty: refused
  } rows[] = {
      {"F 14200000", "FA00014200000;"},
      {"F 14200004", "FA00014200000;"},  // the radio's 10-Hz grid
      {"F 1.4074e7", "FA00014074000;"},
      {"F 99990", ""},
      {"F 30000010", ""},
      {"F -5", ""},
      {"F 14.2MHz", ""},
      {"F 1e300", ""},  // far outside: refused, never rounded
      {"M CW 500", "MD3;FL009009;"},
      {"M USB 0", "MD2;FL007007;"},  // the mode's widest filter
      {"M RTTY 250", "MD6;FL010009;"},
      {"M LSB 2400", "MD1;FL007007;"},
      {"M AM 6000", "MD5;FL005005;"},
      {"M USB -1", "MD2;"},
      // A passband no filter of the mode reaches leaves the filters alone.
      {"M CWR 12000", "MD7;"},
      {"M AM 12000", "MD5;"},
      {"M USB 500", "MD2;FL007007;"},
      {"M CW 100", "MD3;FL010009;"},
      {"M AM 2700", "MD5;FL007007;"},
      {"M FM 2400", "MD4;FL002002;"},
      {"M VFOB CW 500", "FR1;MD3;FL009009;FR0;"},
      {"F VFOB 7041000", "FB00007041000;FB;"},  // read back for the screen
      {"F Main 7041000", "FA00007041000;"},
      {"F MEM 7041000", ""},
      {"M usb 2400", "MD2;FL007007;"},
      // The radio has no data modes: packet is sideband.
      {"M PKTUSB 2400", "MD2;FL007007;"},
      {"M PKTLSB 0", "MD1;FL007007;"},
      {"M FOO 0", ""},
      {"X USB -1", "MD2;"},  // split off: the transmit VFO is the one in use
      {"X CW 500", "MD3;FL009009;"},
      {"X FOO 0", ""},
      {"K 7010000 LSB 2700", "FA00007010000;MD1;FL007007;"},
      {"K 1 USB 0", ""},
      {"V Sub", "FR1;"},
      {"V VFOB", "FR1;"},
      {"V MEM", "FR2;"},
      {"V VFOC", ""},
      {"T 1", "TX;"},
      {"T 0", "RX;"},
      {"T 4", ""},
      {"S 1 VFOB", "FR0;FT1;"},
      {"S 0 VFOA", "FR0;FT0;"},
      {"S 1 MEM", ""},
      {"S 0 currVFO", "FR0;FT0;"},
      {"J 100", "RT1;RC;RU;RU;RU;RU;RU;"},
      {"J -50", "RT1;RC;RD;RD;"},
      {"J 0", "RT0;RC;"},
      {"J 10000", ""},
      {"Z 40", "XT1;RC;RU;RU;"},
      {"Z 0", "XT0;RC;"},
      {"I 7010000", "FA00007010000;"},
      {"l STRENGTH", "SM;"},
      {"l RAWSTR", "SM;"},
      {"G UP", "UP;"},
      {"G DOWN", "DN;"},
      {"L CWPITCH 650", "PT05;"},
      {"U AIP 1", "MX1;"},
      {"U LOCK 0", "LK0;"},
      {"U LOCK 2", ""},
      {"L CWPITCH 1000", "PT12;"},
      {"L CWPITCH 1050", ""},
      {"L CWPITCH 625", ""},
      {"L SLOPE_LOW 200", ""},
      {"w FA;", "FA;"},
      {"w  fa ", "fa;"},
      {"w MC 05;", "MC 05;"},
      {"w TX;", "TX;"},
      {"W FB; ;", "FB;"},
      {"\\send_raw ; FB;", "FB;"},
      // One command, never a second, and the radio's reports left on.
      {"w FA;FB;", ""},
      {"w FA;;", ""},
      {"w F", ""},
      {"w", ""},
      {"w 12;", ""},
      {"w FA\x01;", ""},
      {"w AI0;", ""},
      {"w ai0", ""},
      {"\\get_rig_info", "FB;"},
      {"h 5 1", "MR0 05;MR1 05;"},
      {"L SLOPE_LOW 20", "SL20;"},
      {"L SLOPE_HIGH 0", "SH00;"},
      {"L SLOPE_HIGH 21", ""},
      {"L SLOPE_LOW 5.5", ""},
      {"l SWR", "RM1;RM;"},
      {"l COMP", "RM2;RM;"},
      {"l ALC", "RM3;RM;"},
      {"E 5", "MC 05;"},
      {"E 99", "MC 99;"},
      {"E 100", ""},
      {"E -1", ""},
      {"C 885", "TN08;"},
      {"C 2503", "TN38;"},
      {"C 886", ""},
      {"C 88.5", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ProgramWithServer program(row.line);
    const bool refused = *row.command == 0;
    std::vector<std::string> expected;
    if (!refused) expected.emplace_back(row.command);
    // A client that keys the radio and then says nothing is dropped at its
    // idle limit, and the radio unkeyed behind it.
    if (std::string_view(row.command) == "TX;") expected.emplace_back("RX;");
    EXPECT_EQ(expected, program.commandsSent());
    if (refused) {
      EXPECT_EQ("RPRT -1\n", program.answer());
    } else {
      EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
    }
  }
}

// The transmit meters while the radio transmits: each read switches the
// meter to its kind, and the operator's own choice (the S key) is put back.
TEST(RigServerOnTheRadio, TransmitMetersAreReadAndTheOperatorsMeterKept) {
  ProgramWithServer program;
  program.rig.key("S");  // the SWR scale
  program.rig.then([&] { program.clientSends("T 1\nl SWR\nl COMP\nl ALC\nT 0"); });
  EXPECT_EQ(-1, program.rig.runProgram());
  // The simulated radio's needle stands at 2 (SWR), 12 (COMP) and 8 (ALC).
  EXPECT_EQ("RPRT 0\n1.142857\n0.400000\n0.266667\nRPRT 0\n", program.answer());
  EXPECT_EQ((std::vector<std::string>{"rm1;IF;", "TX;", "RM1;RM;rm1;", "RM2;RM;rm1;", "RM3;RM;rm1;", "RX;"}),
            program.commandsSent());
  EXPECT_EQ(1, program.radio.state().meterFunction);
  EXPECT_EQ(std::vector<std::string>{}, program.radio.refused());
}

// Hamlib's conversion of the meter's 0-30 needle, from the kept reading.
TEST(RigCommands, MeterReadingsBecomeHamlibsLevels) {
  struct Row {
    const char* reply;
    const char* level;
    const char* answer;  // empty: the reading does not read
  } rows[] = {
      {"RM10000", "SWR", "1.000000"},   {"RM10015", "SWR", "3.000000"},  {"RM10029", "SWR", "59.000000"},
      {"RM10030", "SWR", "150.000000"}, {"RM20030", "COMP", "1.000000"}, {"RM30015", "ALC", "0.500000"},
      {"RM20015", "SWR", ""},           {"RM1001", "SWR", ""},           {"RM1001x", "SWR", ""},
  };
  const RigCommandRow* row = findRigCommand("l");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reply);
    RigStatus status;
    status.meterReply = r.reply;
    RigMemory memory;
    const std::vector<std::string> arguments{r.level};
    const RigAnswer answer = row->answer(status, RigArguments(arguments), memory);
    if (*r.answer == 0) {
      EXPECT_EQ(rigError::protocol, answer.error);
    } else {
      ASSERT_EQ(1U, answer.values.size());
      EXPECT_EQ(r.answer, answer.values[0].text);
    }
  }
}

TEST(RigCommands, EveryLetterAndNameHasOneRow) {
  const auto table = rigCommandTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      SCOPED_TRACE(table[i].name);
      if (table[i].letter != 0) {
        EXPECT_NE(table[i].letter, table[j].letter);
      }
      if (table[i].letter != 'Q') {
        EXPECT_NE(table[i].name, table[j].name);
      }
    }
}

// The server on the fake port, over the program's state on the fake rig.
struct ServerOnRig {
  ServerOnRig() {
    rig.startedOnPort1();
    rig.cx.attachClients(&server);
    sendPendingCommandAndPoll(rig.cx);  // the first poll, answered here
    radio(startStatus);
    radio(pollReplies);
  }
  // Characters from the radio, taken by the receive handler.
  void radio(const std::string& chars) {
    rig.serial.input += chars;
    rig.cx.betweenSteps();
  }
  void report(const IfReply& status) { radio(status.text() + ";"); }
  // The key wait takes the first command a client asked for, and the next
  // cycle sends it: its exchange with the radio begins.
  std::string cycleSendsWhatAClientAsked() {
    server.radioScreenWaitBegins(rig.cx);
    server.serve(rig.cx);
    std::string command = server.takeRadioCommand(rig.cx).value_or("");
    server.radioScreenWaitEnds();
    rig.cx.state.link.pendingCommand = command;
    sendPendingCommandAndPoll(rig.cx);
    server.radioExchangeBegins(rig.cx);
    server.serve(rig.cx);
    return command;
  }
  TestRig rig;
  FakeTcpListener port;
  RigServer server{port, rig.clock};
};

class RigServerTest : public ::testing::Test, public ServerOnRig {};

// What the set shows in the status reply, field by field, from the start:
// VFO A on 14.195 MHz in USB, nothing else on.
IfReply startReply() { return vfoA("00014195000"); }
IfReply with(void (*change)(IfReply&)) {
  IfReply r = startReply();
  change(r);
  return r;
}

// A set is answered by the first status reply begun after its command that
// shows the radio where the command leaves it, the radio's report of the
// change, without waiting for the poll; a report that shows it not yet done
// (an earlier state, or a step on the way) answers nothing.
TEST(RigServerSets, AreAnsweredByTheFirstStatusReplyThatShowsThemDone) {
  struct Row {
    const char* line;
    IfReply notYet, done;
  } rows[] = {
      {"F 14200000", startReply(), with([](IfReply& r) { r.frequencyHz = "00014200000"; })},
      {"M CW -1", startReply(), with([](IfReply& r) { r.mode = '3'; })},
      {"V MEM", startReply(), with([](IfReply& r) { r.function = '2'; })},
      {"T 1", startReply(), with([](IfReply& r) { r.transmit = '1'; })},
      // After the FR command and before the FT command, split is still off.
      {"S 1 VFOB", startReply(), with([](IfReply& r) { r.split = '1'; })},
      {"S 0 currVFO", with([](IfReply& r) { r.split = '1'; }), startReply()},
      {"J 100", with([](IfReply& r) { r.rit = '1', r.offset = "+0060"; }),
       with([](IfReply& r) { r.rit = '1', r.offset = "+0100"; })},
      {"J -50", with([](IfReply& r) { r.rit = '1', r.offset = "-0020"; }),
       with([](IfReply& r) { r.rit = '1', r.offset = "-0040"; })},
      // RIT off, the offset not yet cleared.
      {"J 0", with([](IfReply& r) { r.offset = "+0100"; }), startReply()},
      {"Z 40", with([](IfReply& r) { r.rit = '1', r.offset = "+0040"; }),
       with([](IfReply& r) { r.xit = '1', r.offset = "+0040"; })},
      {"E 5", startReply(), with([](IfReply& r) { r.channel = "05"; })},
      {"C 1000", startReply(), with([](IfReply& r) { r.toneNumber = "12"; })},
      // Split off: the transmit VFO is the one in use.
      {"X CW -1", startReply(), with([](IfReply& r) { r.mode = '3'; })},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ServerOnRig s;
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, std::string(row.line) + "\n");
    s.cycleSendsWhatAClientAsked();
    s.report(row.notYet);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("", s.port.answers[c]);
    s.report(row.done);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[c]);
  }
}

// What the status reply does not carry (filters, pitch, switches, the other
// VFO, a step of unknown size) is answered by the poll after the command.
TEST(RigServerSets, ThatTheStatusReplyCannotShowWaitForThePoll) {
  const IfReply everythingChanged = with([](IfReply& r) {
    r.frequencyHz = "00007010000";
    r.mode = '3';
  });
  for (const char* line : {"M CW 500", "L CWPITCH 650", "U LOCK 1", "G UP"}) {
    SCOPED_TRACE(line);
    ServerOnRig s;
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, std::string(line) + "\n");
    EXPECT_NE("", s.cycleSendsWhatAClientAsked());
    s.report(everythingChanged);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("", s.port.answers[c]);
    s.radio(pollReplies);
    s.report(everythingChanged);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[c]);
  }
}

// A reading of the VFO not in use is answered by the radio's reply to its
// question, before the poll behind it.
TEST_F(RigServerTest, AReadingOfTheOtherVfoIsAnsweredByTheRadiosReply) {
  struct Row {
    const char* line;
    const char* command;
    const char* reply;
    const char* answer;
  } rows[] = {
      {"f VFOB", "FB;", "FB00007050000;", "7050000\n"},
      {"m VFOB", "FR1;MD;FR0;", "MD1;", "LSB\n2700\n"},
      {"\\get_vfo_info VFOB", "FB;FR1;MD;FR0;", "FB00007050000;MD1;", "7050000\nLSB\n2700\n0\n0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ServerOnRig s;
    s.report(startReply());
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, std::string(row.line) + "\n");
    EXPECT_EQ(row.command, s.cycleSendsWhatAClientAsked());
    s.server.serve(s.rig.cx);
    EXPECT_EQ("", s.port.answers[c]);
    s.radio(row.reply);
    s.server.serve(s.rig.cx);
    EXPECT_EQ(row.answer, s.port.answers[c]);
  }
}

// The radio receiving on VFO B, a mode read of VFO A goes there and back
// (FR0;MD;FR1;) and is answered by the mode reply, before the radio reports
// itself back on VFO B: a choice of VFO right behind it is judged from where
// the radio comes back to, not from the report on the way, or "V VFOA" would
// be taken as the VFO in use and the next "f" read VFO B. Hamlib's rigctl
// sends these lines for `rigctl V VFOA v f` after `rigctl V VFOB`.
TEST_F(RigServerTest, AChoiceOfVfoRightAfterAModeReadOfTheOtherWaitsForTheRadioBack) {
  const IfReply onB = with([](IfReply& r) { r.function = '1', r.frequencyHz = "00007050000", r.mode = '1'; });
  const IfReply onA = with([](IfReply& r) { r.frequencyHz = "00014150000"; });
  report(onB);
  const ClientId c = port.connect();
  port.sendFrom(c, "V VFOA\nm\nV VFOB\nV VFOA\nf\n");
  EXPECT_EQ("FR0;MD;FR1;", cycleSendsWhatAClientAsked());
  report(onA);  // on the way
  radio("MD2;");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\nUSB\n2700\n", port.answers[c]);
  report(onB);  // back
  radio(pollReplies);
  report(onB);
  server.serve(rig.cx);
  EXPECT_EQ("FA;", cycleSendsWhatAClientAsked());
  radio("FA00014150000;");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\nUSB\n2700\nRPRT 0\nRPRT 0\n14150000\n", port.answers[c]);
}

// The same holds for another client's set: planned while the report on the
// way shows the other VFO, its frequency would go to that VFO.
TEST_F(RigServerTest, ASetRightAfterAModeReadOfTheOtherVfoIsPlannedOnceTheRadioIsBack) {
  const IfReply onB = with([](IfReply& r) { r.function = '1', r.frequencyHz = "00007050000", r.mode = '1'; });
  const IfReply onA = with([](IfReply& r) { r.frequencyHz = "00014150000"; });
  report(onB);
  const ClientId reader = port.connect(), setter = port.connect();
  port.sendFrom(reader, "V VFOA\nm\n");
  EXPECT_EQ("FR0;MD;FR1;", cycleSendsWhatAClientAsked());
  port.sendFrom(setter, "F 7074000\n");
  report(onA);  // on the way
  server.serve(rig.cx);
  radio("MD2;");
  server.serve(rig.cx);
  report(onB);  // back
  radio(pollReplies);
  report(onB);
  server.serve(rig.cx);
  EXPECT_EQ("FB00007074000;", cycleSendsWhatAClientAsked());
}

// A mode with a passband: the radio's report shows the mode, and a filter
// reply after the command (the poll's first) the filters chosen for it; the
// filters kept from before the command tell nothing.
TEST(RigServerSets, AModeWithAPassbandIsAnsweredOnceAReportAndAFilterReplyShowIt) {
  const std::string cw = with([](IfReply& r) { r.mode = '3'; }).text() + ";";
  const std::string unchanged = startReply().text() + ";";
  struct Row {
    const char* name;
    std::string replies;
    bool answered;
  } rows[] = {
      {"the report, then the filters", cw + "FL009009;", true},
      {"the filters, then the report", "FL009009;" + cw, true},
      {"the report alone", cw, false},
      {"other filters", cw + "FL007007;", false},
      {"the filters, the mode not yet", "FL009009;" + unchanged, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ServerOnRig s;
    s.radio("FL009009;");
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, "M CW 500\n");
    EXPECT_EQ("MD3;FL009009;", s.cycleSendsWhatAClientAsked());
    s.radio(row.replies);
    s.server.serve(s.rig.cx);
    EXPECT_EQ(row.answered ? "RPRT 0\n" : "", s.port.answers[c]);
  }
}

// Where the radio will report nothing (a set to what it already has, VFO
// B's frequency while A is in use), a set is answered once its command has
// left the port for the line, without waiting for the poll; a mode already
// in use with new filters waits only for the filter reply after it.
TEST_F(RigServerTest, ASetTheRadioReportsNothingOfIsAnsweredOnceItsCommandHasLeftThePort) {
  for (const char* line : {"F 14195000", "M USB -1", "I 7010000"}) {
    SCOPED_TRACE(line);
    ServerOnRig s;
    s.report(startReply());
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, std::string(line) + "\n");
    const std::string command = s.cycleSendsWhatAClientAsked();
    EXPECT_EQ("", s.port.answers[c]);
    // Behind what was written before it, and before the poll after it.
    const int lineMs = s.server.msUntilDue();
    EXPECT_GT(lineMs, static_cast<int>(command.size()) * characterMicros / 1000);
    EXPECT_LT(lineMs, s.rig.cx.msUntilLeftPort(s.rig.cx.radioCharactersHandedOver()));
    s.rig.clock.ms += lineMs;
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[c]);
  }
  ServerOnRig s;
  s.report(with([](IfReply& r) { r.mode = '3'; }));
  const ClientId c = s.port.connect();
  s.port.sendFrom(c, "M CW 500\n");
  EXPECT_EQ("MD3;FL009009;", s.cycleSendsWhatAClientAsked());
  s.radio("FL009009;");
  s.server.serve(s.rig.cx);
  EXPECT_EQ("RPRT 0\n", s.port.answers[c]);
}

// With split on, the transmit VFO's mode is set by receiving on it for a
// moment: the reports on the way (receiving on VFO B, its mode already the
// new one) answer nothing; the one with the radio back on VFO A in split does.
TEST_F(RigServerTest, ATransmitModeSetInSplitIsAnsweredOnceTheRadioIsBackOnItsReceiveVfo) {
  const IfReply split = with([](IfReply& r) { r.split = '1'; });
  report(split);
  const ClientId c = port.connect();
  port.sendFrom(c, "X CW -1\n");
  EXPECT_EQ("FR1;MD3;FR0;FT1;", cycleSendsWhatAClientAsked());
  report(with([](IfReply& r) { r.function = '1', r.frequencyHz = "00007050000"; }));
  report(with([](IfReply& r) { r.function = '1', r.frequencyHz = "00007050000", r.mode = '3'; }));
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[c]);
  report(split);
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[c]);
}

// The receive command waits for nothing: not for the radio to answer another
// client's command, not for the cycle's exchange, not for the key wait. It is
// answered once a status reply begun after it shows the radio receiving.
TEST_F(RigServerTest, TheReceiveCommandGoesAtOnceWhateverTheRadioIsTaking) {
  const ClientId setter = port.connect(), keyer = port.connect();
  port.sendFrom(setter, "F 14200000\n");
  cycleSendsWhatAClientAsked();  // the exchange runs, the set is with the radio
  port.sendFrom(keyer, "T 0\n");
  server.serve(rig.cx);
  EXPECT_EQ("RX;IF;", rig.serial.writes.back());
  EXPECT_EQ("", port.answers[keyer]);
  report(with([](IfReply& r) { r.transmit = '1'; }));  // begun before the radio took it
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[keyer]);
  report(startReply());
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[keyer]);
  // A client's own receive command goes the same way.
  port.sendFrom(keyer, "w RX;\n");
  server.serve(rig.cx);
  EXPECT_EQ("RX;IF;", rig.serial.writes.back());
}

// A keying written behind a long text still held back when another client's
// receive command goes at once: the receive command goes behind it as well.
TEST_F(RigServerTest, AKeyingStillOnItsWayIsFollowedByTheReceiveCommandToo) {
  const ClientId keyer = port.connect(), unkeyer = port.connect();
  port.sendFrom(keyer, "T 1\n");
  std::string steps;
  for (int i = 0; i < 40; ++i) steps += "RU;";
  rig.cx.writeToRadio(steps);  // a long text: most of it held back
  cycleSendsWhatAClientAsked();
  port.sendFrom(unkeyer, "T 0\n");
  server.serve(rig.cx);
  ASSERT_TRUE(rig.run([](Context& cx) { cx.waitUntilSent(); }));
  const std::string& wire = rig.serial.wire;
  const std::size_t keyed = wire.rfind("TX;");
  ASSERT_NE(keyed, std::string::npos) << wire;
  EXPECT_NE(wire.find("RX;", keyed), std::string::npos) << wire;
}

// Another client's keying not yet sent when a receive command comes is never
// sent (after it, it would leave the radio transmitting): it is refused.
TEST_F(RigServerTest, AKeyingNotYetSentIsOvertakenByAnotherClientsReceiveCommand) {
  const ClientId setter = port.connect(), keyer = port.connect(), unkeyer = port.connect();
  port.sendFrom(setter, "F 14200000\n");
  cycleSendsWhatAClientAsked();
  port.sendFrom(keyer, "T 1\n");
  port.sendFrom(unkeyer, "T 0\n");
  server.serve(rig.cx);
  EXPECT_EQ(0, server.msUntilDue());
  server.serve(rig.cx);
  EXPECT_EQ("RPRT -9\n", port.answers[keyer]);
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  radio(pollReplies);
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  server.radioExchangeEnds();
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));
  for (const std::string& w : rig.serial.writes) EXPECT_EQ(std::string::npos, w.find("TX;"));
}

// A client that keyed the radio and goes (it closes, crashes or says nothing
// for too long) while the radio still transmits: the radio is unkeyed behind
// it and the operator told on the message row. After the operator's own F10
// the radio is the operator's, and a client that goes leaves it alone.
TEST_F(RigServerTest, AClientThatGoesWhileItsKeyingHoldsHasTheRadioUnkeyedAndTheOperatorTold) {
  const ClientId keyer = port.connect();
  port.sendFrom(keyer, "T 1\n");
  EXPECT_EQ("TX;", cycleSendsWhatAClientAsked());
  report(with([](IfReply& r) { r.transmit = '1'; }));
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[keyer]);
  port.hangUp(keyer);
  server.serve(rig.cx);
  EXPECT_EQ("RX;IF;", rig.serial.writes.back());
  report(startReply());
  EXPECT_NE(std::string::npos, rig.text(13, 1, 80).find("WENT WHILE TRANSMITTING"));

  ServerOnRig s;
  const ClientId other = s.port.connect();
  s.port.sendFrom(other, "T 1\n");
  s.cycleSendsWhatAClientAsked();
  s.report(with([](IfReply& r) { r.transmit = '1'; }));
  s.server.radioExchangeEnds();
  s.rig.cx.state.link.pendingCommand = "rx;IF;";  // F10 on the radio screen
  sendPendingCommandAndPoll(s.rig.cx);
  s.server.radioExchangeBegins(s.rig.cx);
  s.rig.cx.state.link.pendingCommand = "tx;IF;";  // and again
  sendPendingCommandAndPoll(s.rig.cx);
  s.server.radioExchangeBegins(s.rig.cx);
  const std::size_t writes = s.rig.serial.writes.size();
  s.port.hangUp(other);
  s.server.serve(s.rig.cx);
  EXPECT_EQ(writes, s.rig.serial.writes.size());
}

// Right after a set the radio showed done, a reading the status reply
// answers is answered from it; one that needs the filters waits for the poll.
TEST_F(RigServerTest, AReadingAfterASetShownDoneAnswersFromTheStatusReplyAlone) {
  const ClientId c = port.connect(), other = port.connect();
  port.sendFrom(c, "F 14200000\nf\nm\n");
  cycleSendsWhatAClientAsked();
  port.sendFrom(other, "f\n");
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[other]);  // the set is with the radio
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n14200000\n", port.answers[c]);
  EXPECT_EQ("14200000\n", port.answers[other]);
  radio(std::string("FL009009;PT04;SL00;SH00;") + "IF00014200000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n14200000\nUSB\n500\n", port.answers[c]);
}

// A set answered before the poll after it has come keeps the radio until
// then: the radio answers in order, so only that poll's answer tells what
// the next command did.
TEST_F(RigServerTest, ASetAnsweredEarlyKeepsTheRadioUntilItsPollIsAnswered) {
  const ClientId c = port.connect();
  port.sendFrom(c, "F 14200000\nM CW -1\n");
  cycleSendsWhatAClientAsked();
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[c]);
  // The cycle gave up waiting for its poll's answer; the key wait follows.
  rig.clock.ms += 1'000;
  server.radioExchangeEnds();
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));
  EXPECT_GT(server.msUntilDue(), 0);
  radio(std::string(pollReplies) + "IF00014200000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("MD3;", server.takeRadioCommand(rig.cx).value_or(""));
}

// Polls of several cycles still unanswered (the start-up's, as the
// recovery sends a poll for each reply before the first status): a client's
// command waits until the radio has answered them all, or until one is given
// up for lost.
TEST_F(RigServerTest, AClientsCommandWaitsUntilTheRadioHasAnsweredEveryPoll) {
  for (int cycle = 0; cycle < 2; ++cycle) {
    sendPendingCommandAndPoll(rig.cx);
    server.radioExchangeBegins(rig.cx);
    server.radioExchangeEnds();
  }
  const ClientId c = port.connect();
  port.sendFrom(c, "F 7000000\n");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));
  radio(std::string(pollReplies) + startStatus);
  server.serve(rig.cx);
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));  // one of the two
  EXPECT_GT(server.msUntilDue(), 0);
  rig.clock.ms += 2'000;  // the other never comes
  server.serve(rig.cx);
  EXPECT_EQ("FA00007000000;", server.takeRadioCommand(rig.cx).value_or(""));
}

// A large RIT offset is set step by step, a status report each, for many
// seconds: meanwhile readings answer at once from the latest status (the
// offset reached so far), and another client's set waits its turn at the
// radio, neither refused nor making the program's wait spin.
TEST_F(RigServerTest, ReadingsDoNotWaitBehindALongRitSetAndSetsWaitTheirTurn) {
  const ClientId setter = port.connect(), reader = port.connect();
  port.sendFrom(setter, "J 9990\n");
  ASSERT_TRUE(cycleSendsWhatAClientAsked().ends_with("RU;RU;RU;"));
  // The radio shows the receive frequency with the offset.
  report(with([](IfReply& r) { r.rit = '1', r.offset = "+0020", r.frequencyHz = "00014195020"; }));
  port.sendFrom(reader, "f\nj\n");
  server.serve(rig.cx);
  EXPECT_EQ("14195000\n20\n", port.answers[reader]);
  // The cycle's poll waits no longer; the key wait follows.
  rig.clock.ms += 1'000;
  server.radioExchangeEnds();
  server.radioScreenWaitBegins(rig.cx);
  report(with([](IfReply& r) { r.rit = '1', r.offset = "+5000", r.frequencyHz = "00014200000"; }));
  port.sendFrom(reader, "j\nF 7000000\n");
  server.serve(rig.cx);
  EXPECT_EQ("14195000\n20\n5000\n", port.answers[reader]);
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));
  EXPECT_GT(server.msUntilDue(), 0);
  EXPECT_EQ("", port.answers[setter]);
  report(with([](IfReply& r) { r.rit = '1', r.offset = "+9980"; }));
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[setter]);
  // The waiting set's turn comes with the poll after the steps.
  radio(pollReplies);
  report(with([](IfReply& r) { r.rit = '1', r.offset = "+9980"; }));
  server.serve(rig.cx);
  EXPECT_EQ("FA00007000000;", server.takeRadioCommand(rig.cx).value_or(""));
}

TEST_F(RigServerTest, ASetGoesToTheNextCycleAndIsAnsweredWhenThePollAfterItIs) {
  const ClientId c = port.connect();
  port.sendFrom(c, "F 14200000\nf\n");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_EQ("FA00014200000;", server.takeRadioCommand(rig.cx).value_or(""));
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));  // once
  // A report the radio sends while the command is under way answers nothing.
  radio("IF00014195000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[c]);
  radio(std::string(pollReplies) + "IF00014200000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n14200000\n", port.answers[c]);
}

TEST_F(RigServerTest, AReadingWaitsForTheStatusAfterTheLastCommandSent) {
  const ClientId c = port.connect();
  server.radioScreenWaitBegins(rig.cx);  // a key's command has just gone out
  port.sendFrom(c, "f\n");
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[c]);
  radio(std::string(pollReplies) + "IF00014250000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("14250000\n", port.answers[c]);
}

// Behind a dialog that waits for a key (no radio screen wait, no cycle), the
// line is the radio's alone: the server sends a set with a poll itself, the
// radio's report answers it, a reading waits for the poll, and the next
// command goes once the radio has answered it.
TEST_F(RigServerTest, BehindADialogTheServerSendsASetWithAPollItself) {
  report(startReply());  // the cycle's poll answered before the dialog opened
  const ClientId c = port.connect();
  port.sendFrom(c, "F 14200000\nf\nl STRENGTH\n");
  const std::size_t before = rig.serial.writes.size();
  server.serve(rig.cx);
  ASSERT_EQ(before + 1, rig.serial.writes.size());
  EXPECT_EQ(std::string("FA00014200000;") + pollString, rig.serial.writes.back());
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));  // sent already
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n14200000\n", port.answers[c]);
  EXPECT_EQ(before + 1, rig.serial.writes.size());  // the reading's turn waits for the poll
  radio(pollReplies);
  report(with([](IfReply& r) { r.frequencyHz = "00014200000"; }));
  server.serve(rig.cx);
  EXPECT_EQ(std::string("SM;") + pollString, rig.serial.writes.back());
}

// Where the error handling has the screen (a file error message), or no port
// is open (the title screen, the port error prompt), sets are refused as
// busy and readings answer from what is kept; the receive command still goes
// where the port is open, answered once it has left it.
TEST_F(RigServerTest, WhereTheErrorHandlingHasTheScreenSetsAreBusyButTheReceiveCommandGoes) {
  report(startReply());
  const ClientId c = port.connect();
  {
    Context::ErrorHandlingScope handling(rig.cx);
    port.sendFrom(c, "F 14200000\nf\nl STRENGTH\nT 0\n");
    server.serve(rig.cx);
    EXPECT_EQ("RX;IF;", rig.serial.writes.back());
    EXPECT_EQ("RPRT -14\n14195000\nRPRT -14\n", port.answers[c]);
    rig.clock.ms += server.msUntilDue();
    server.serve(rig.cx);
    EXPECT_EQ("RPRT -14\n14195000\nRPRT -14\nRPRT 0\n", port.answers[c]);
  }
  rig.cx.closeRadioPort();
  port.sendFrom(c, "F 14200000\nT 0\n");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT -14\n14195000\nRPRT -14\nRPRT 0\nRPRT -14\nRPRT -6\n", port.answers[c]);
}

TEST_F(RigServerTest, AReadingWhileRepliesArePassingAnswersFromTheLastWholeOnes) {
  report(startReply());
  const ClientId c = port.connect();
  radio("FL009009;IF000070");  // a filter reply whole, a status reply under way
  port.sendFrom(c, "f\nm\n");
  server.serve(rig.cx);  // behind a dialog: from what is kept, at once
  EXPECT_EQ("14195000\nUSB\n500\n", port.answers[c]);
}

// A client polling while a dialog is open, as WSJT-X does, between every two
// characters of three status reports: never an error, always a frequency.
TEST_F(RigServerTest, ReadingsBetweenTheCharactersOfStatusReportsAreNeverRefused) {
  report(startReply());
  const ClientId c = port.connect();
  std::string expected;
  for (const char* report : {"IF00014200000     +000000 0002000008 ;", "IF00014205000     +000000 0002000008 ;",
                             "IF00014210000     +000000 0002000008 ;"}) {
    for (const char* at = report; *at; ++at) {
      radio(std::string(1, *at));
      port.sendFrom(c, "f\n");
      server.serve(rig.cx);
      rig.clock.ms += 20;
    }
  }
  // Each answer is the last whole report's: the start, then each report in turn.
  std::size_t answers = 0;
  for (std::size_t at = 0, end; (end = port.answers[c].find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = port.answers[c].substr(at, end - at);
    SCOPED_TRACE(answers);
    EXPECT_TRUE(line == "14195000" || line == "14200000" || line == "14205000" || line == "14210000") << line;
    ++answers;
  }
  EXPECT_EQ(3u * 38u, answers);
  EXPECT_TRUE(port.answers[c].ends_with("14210000\n"));
}

TEST_F(RigServerTest, ClientsAreServedInTheOrderTheyAsked) {
  const ClientId a = port.connect(), b = port.connect();
  port.sendFrom(a, "F 7000000\n");
  port.sendFrom(b, "f\n");
  port.sendFrom(a, "f\n");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  ASSERT_TRUE(server.takeRadioCommand(rig.cx));
  server.serve(rig.cx);
  EXPECT_EQ("", port.answers[b]);  // behind the set
  radio(std::string(pollReplies) + "IF00007000000     +000000 0002000008 ;");
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n7000000\n", port.answers[a]);
  EXPECT_EQ("7000000\n", port.answers[b]);
}

TEST_F(RigServerTest, ASetTheRadioNeverAnswersTimesOut) {
  const ClientId c = port.connect();
  port.sendFrom(c, "T 1\n");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  ASSERT_TRUE(server.takeRadioCommand(rig.cx));
  rig.clock.ms += 2'200;
  server.serve(rig.cx);
  EXPECT_EQ("RPRT -5\n", port.answers[c]);
}

TEST_F(RigServerTest, ClientsBeyondTheLimitsAreDroppedAndTheOthersGoOn) {
  report(startReply());
  std::vector<ClientId> clients;
  for (int i = 0; i < RigServerLimits{}.clients; ++i) clients.push_back(port.connect());
  server.serve(rig.cx);
  EXPECT_TRUE(port.dropped.empty());  // sixteen are served
  port.sendFrom(clients[0], std::string(1025, 'x') + "\n");
  port.sendFrom(clients[1], std::string(2000, 'y'));  // no line end yet
  port.sendFrom(clients[2], "f\n");
  server.serve(rig.cx);
  EXPECT_EQ((std::vector<ClientId>{clients[0], clients[1]}), port.dropped);
  EXPECT_EQ("14195000\n", port.answers[clients[2]]);
  EXPECT_EQ("", port.answers[clients[0]]);
  // Ten minutes on, those that never said anything are gone.
  rig.clock.ms += 600'000;
  port.sendFrom(clients[2], "v\n");
  server.serve(rig.cx);
  EXPECT_EQ(1u, server.clientCount());
  EXPECT_EQ("14195000\nVFOA\n", port.answers[clients[2]]);
}

// One past the limit is told why, each line it sends is answered busy (so
// that a Hamlib client reports "RPRT -14" rather than a closed connection),
// and it is closed two seconds on; the trace says so. A client that has sent
// nothing for a minute while every place is taken makes way for a new one.
TEST_F(RigServerTest, OnePastTheLimitIsToldWhyAndAnIdleClientMakesWay) {
  report(startReply());  // the cycle's poll answered: readings answer at once
  FakeTcpListener small;
  FakeTrace trace;
  RigServer two{small, rig.clock, {.clients = 2}, &trace};
  const ClientId a = small.connect(), b = small.connect();
  small.sendFrom(a, "f\n");
  const ClientId c = small.connect();
  two.serve(rig.cx);
  const std::string why = "the rig server is full: 2 clients connected, none silent for 60 s";
  EXPECT_EQ("# " + why + "\n", small.answers[c]);
  EXPECT_EQ(std::vector<std::string>{"# rig server: a client turned away, " + why.substr(24)}, trace.lines);
  small.sendFrom(c, "\\chk_vfo\n\\dump_state\n");
  two.serve(rig.cx);
  EXPECT_EQ("# " + why + "\nRPRT -14\nRPRT -14\n", small.answers[c]);
  EXPECT_TRUE(small.dropped.empty());
  rig.clock.ms += 2'000;
  two.serve(rig.cx);
  EXPECT_EQ(std::vector<ClientId>{c}, small.dropped);
  // A minute later a keeps asking, b has said nothing since it came.
  rig.clock.ms += 58'000;
  small.sendFrom(a, "f\n");
  const ClientId d = small.connect();
  small.sendFrom(d, "f\n");
  two.serve(rig.cx);
  EXPECT_EQ((std::vector<ClientId>{c, b}), small.dropped);
  EXPECT_EQ("14195000\n", small.answers[d]);
  EXPECT_EQ("# rig server: a client silent for 60 s closed to make room for a new one", trace.lines.back());
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST_F(RigServerTest, AFloodingClientIsRefusedPastItsBoundAndAnotherIsAnsweredWithinOneCycle) {
  const ClientId flood = port.connect(), other = port.connect();
  port.sendFrom(flood, repeated("F 14200000\n", 10'000));
  port.sendFrom(other, "f\n");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  // All but the sixteen it may have waiting are refused at once.
  EXPECT_EQ(repeated("RPRT -14\n", 10'000 - 16), port.answers[flood]);
  ASSERT_TRUE(server.takeRadioCommand(rig.cx));
  server.radioScreenWaitEnds();
  port.answers[flood].clear();
  // The flood's sets (one setting: the last of the sixteen went for them
  // all) and the other's reading are answered by the same poll.
  radio(std::string(pollReplies) + "IF00014200000     +000000 0002000008 ;");
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_EQ(repeated("RPRT 0\n", 16), port.answers[flood]);
  EXPECT_EQ("14200000\n", port.answers[other]);
  // And the next turn at the radio is the other's.
  port.sendFrom(other, "F 7000000\n");
  server.serve(rig.cx);
  EXPECT_EQ("FA00007000000;", server.takeRadioCommand(rig.cx).value_or(""));
}

TEST_F(RigServerTest, TheIdleLimitCountsFromTheLastCompleteCommand) {
  const ClientId c = port.connect();
  port.sendFrom(c, "f\n");
  server.serve(rig.cx);
  rig.clock.ms += 300'000;
  port.sendFrom(c, "v");  // a byte now and then is not a command
  server.serve(rig.cx);
  rig.clock.ms += 300'000;
  server.serve(rig.cx);
  EXPECT_EQ(std::vector<ClientId>{c}, port.dropped);
}

TEST_F(RigServerTest, AClientGoneWhileItsSetIsWithTheRadioLeavesTheOthersServed) {
  const ClientId a = port.connect(), b = port.connect();
  port.sendFrom(a, "F 7000000\n");
  ASSERT_EQ("FA00007000000;", cycleSendsWhatAClientAsked());
  port.hangUp(a);
  port.sendFrom(b, "F 14000000\n");
  server.serve(rig.cx);
  // The radio is still taking the gone client's command; the other's goes
  // once the poll after it is in, so that this poll answers neither wrongly.
  EXPECT_FALSE(server.takeRadioCommand(rig.cx));
  radio(std::string(pollReplies) + "IF00007000000     +000000 0002000008 ;");
  server.radioExchangeEnds();
  server.radioScreenWaitBegins(rig.cx);
  server.serve(rig.cx);
  EXPECT_EQ("FA00014000000;", server.takeRadioCommand(rig.cx).value_or(""));
}

// The poll of the last write answered, the radio as given; the next key
// wait takes what is ready, and the next cycle writes it.
std::string nextWriteOnceThePollIsAnswered(ServerOnRig& s, const IfReply& status) {
  s.radio(pollReplies);
  s.report(status);
  s.server.radioExchangeEnds();
  return s.cycleSendsWhatAClientAsked();
}

// Sets of several clients that wait together go in one write with one
// poll, and each is answered by the report that shows it, in the order the
// radio takes them: it does not wait for the others', nor for the poll.
TEST_F(RigServerTest, SeveralClientsSetsGoInOneWriteEachAnsweredByTheReportThatShowsIt) {
  const ClientId c = port.connect();
  const ClientId a = port.connect();
  const ClientId b = port.connect();
  port.sendFrom(c, "S 1 VFOB\n");
  port.sendFrom(a, "F 14200000\n");
  port.sendFrom(b, "M CW -1\n");
  const std::size_t writes = rig.serial.writes.size();
  // Split is set up last: the others were planned on VFO A alone.
  EXPECT_EQ("FA00014200000;MD3;FR0;FT1;", cycleSendsWhatAClientAsked());
  EXPECT_EQ(writes + 1, rig.serial.writes.size());
  EXPECT_EQ(std::string("FA00014200000;MD3;FR0;FT1;") + pollString, rig.serial.writes.back());
  struct Step {
    const char* name;
    IfReply report;
    const char *a, *b, *c;
  } steps[] = {
      {"the frequency's report", with([](IfReply& r) { r.frequencyHz = "00014200000"; }), "RPRT 0\n", "", ""},
      {"the mode's", with([](IfReply& r) { r.frequencyHz = "00014200000", r.mode = '3'; }), "RPRT 0\n", "RPRT 0\n", ""},
      {"split's", with([](IfReply& r) { r.frequencyHz = "00014200000", r.mode = '3', r.split = '1'; }), "RPRT 0\n",
       "RPRT 0\n", "RPRT 0\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    report(step.report);
    server.serve(rig.cx);
    EXPECT_EQ(step.a, port.answers[a]);
    EXPECT_EQ(step.b, port.answers[b]);
    EXPECT_EQ(step.c, port.answers[c]);
  }
}

// What cannot go with the sets already in a write waits for the next one,
// which goes once the poll of the first is answered: a client's second
// request (each client's order is kept), a second change of the VFO, split
// or channel, a client's own command, a keying, a command of many steps,
// one step after another of the same setting, a reading of what a set in
// the write sets or beside a change of the VFO, and what would make the
// write more than ten commands.
TEST(RigServerBatches, WhatConflictsGoesInTheNextWrite) {
  const IfReply split = with([](IfReply& r) { r.split = '1'; });
  struct Row {
    const char* name;
    IfReply status;
    const char* first;   // the first client's lines
    const char* second;  // the second's
    std::string firstWrite, nextWrite;
  } rows[] = {
      {"a client's next set", startReply(), "F 14200000\nM CW -1", "", "FA00014200000;", "MD3;"},
      {"a second VFO, split or channel change", startReply(), "S 1 VFOB", "E 5", "FR0;FT1;", "MC 05;"},
      {"a client's own command", startReply(), "F 14200000", "w MD3;", "FA00014200000;", "MD3;"},
      {"after a client's own command", startReply(), "W MD3; 0", "F 14200000", "MD3;", "FA00014200000;"},
      {"a keying", startReply(), "F 14200000", "T 1", "FA00014200000;", "TX;"},
      {"a command of many steps", startReply(), "F 14200000", "J 300", "FA00014200000;",
       "RT1;RC;" + repeated("RU;", 15)},
      {"the RIT and the XIT: one offset", startReply(), "J 40", "Z 40", "RT1;RC;RU;RU;", "XT1;RC;RU;RU;"},
      {"a step after a step", startReply(), "G UP", "G DOWN", "UP;", "DN;"},
      {"a reading of what is set", split, "I 7010000", "i", "FB00007010000;", "FB;"},
      {"a reading beside a split change", startReply(), "\\get_rig_info", "S 1 VFOB", "FB;", "FR0;FT1;"},
      {"a mode and the transmit VFO's", split, "M CW -1", "X LSB -1", "MD3;", "FR1;MD1;FR0;FT1;"},
      {"more than ten commands", startReply(), "J 160", "F 14200000", "RT1;RC;" + repeated("RU;", 8), "FA00014200000;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ServerOnRig s;
    s.report(row.status);
    const ClientId first = s.port.connect(), second = s.port.connect();
    s.port.sendFrom(first, std::string(row.first) + "\n");
    if (*row.second) s.port.sendFrom(second, std::string(row.second) + "\n");
    EXPECT_EQ(row.firstWrite, s.cycleSendsWhatAClientAsked());
    EXPECT_EQ(row.nextWrite, nextWriteOnceThePollIsAnswered(s, row.status));
  }
}

// Two clients' sets of one setting go in one write, one after the other as
// two writes would send them, so the later one's value stays. A report of
// its own value answers each; but where the radio passes through that value
// before the later command is taken (it had it before the write, or the
// earlier set sets it too), only the poll answers the later one.
TEST(RigServerBatches, SetsOfOneSettingFromTwoClientsAreEachAnsweredByTheirOwnValue) {
  const IfReply at14200 = with([](IfReply& r) { r.frequencyHz = "00014200000"; });
  const IfReply at14210 = with([](IfReply& r) { r.frequencyHz = "00014210000"; });
  struct Row {
    const char* name;
    const char* second;
    std::string write;
    IfReply secondsReport;
    bool answeredByItsReport;
  } rows[] = {
      {"a value of its own", "F 14210000", "FA00014200000;FA00014210000;", at14210, true},
      {"back to where the radio was", "F 14195000", "FA00014200000;FA00014195000;", startReply(), false},
      {"the same value", "F 14200000", "FA00014200000;FA00014200000;", at14200, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ServerOnRig s;
    s.report(startReply());
    const ClientId first = s.port.connect(), second = s.port.connect();
    s.port.sendFrom(first, "F 14200000\n");
    s.port.sendFrom(second, std::string(row.second) + "\n");
    EXPECT_EQ(row.write, s.cycleSendsWhatAClientAsked());
    s.report(at14200);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[first]);
    EXPECT_EQ("", s.port.answers[second]);
    s.report(row.secondsReport);
    s.server.serve(s.rig.cx);
    EXPECT_EQ(row.answeredByItsReport ? "RPRT 0\n" : "", s.port.answers[second]);
    s.radio(pollReplies);
    s.report(row.secondsReport);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[second]);
  }
}

// A client's sets of one setting waiting one right after another (a knob
// turned in a client that does not wait for its answers) go as the last of
// them: the radio never gets the values in between, and each set is
// answered, in its own form, once the last is shown. A step, a request
// between them or another form of the set (a mode without its passband)
// ends the run.
TEST(RigServerBatches, AClientsBurstOfOneSettingGoesAsItsLastAndIsAnsweredWhenThatIsShown) {
  struct Row {
    const char* name;
    const char* burst;  // sent while the first set is with the radio
    std::string nextWrite;
    IfReply shown;
    std::string answers;  // once shown, after the first set's
  } rows[] = {
      {"frequencies", "F 14200010\nF 14200020\n+F 14200030", "FA00014200030;",
       with([](IfReply& r) { r.frequencyHz = "00014200030"; }), "RPRT 0\nRPRT 0\nset_freq: 14200030\nRPRT 0\n"},
      {"modes with their passbands", "M LSB 2400\nM USB 2400", "MD2;FL007007;", startReply(), ""},
      {"a reading between", "F 14200010\nf\nF 14200020", "FA00014200010;",
       with([](IfReply& r) { r.frequencyHz = "00014200010"; }), "RPRT 0\n14200010\n"},
      {"steps", "G UP\nG UP", "UP;", startReply(), ""},
      {"a mode, then one without a passband", "M CW 500\nM LSB -1", "MD3;FL009009;", startReply(), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ServerOnRig s;
    s.report(startReply());
    const ClientId c = s.port.connect();
    s.port.sendFrom(c, "F 14200000\n");
    EXPECT_EQ("FA00014200000;", s.cycleSendsWhatAClientAsked());
    s.port.sendFrom(c, std::string(row.burst) + "\n");
    const IfReply at14200 = with([](IfReply& r) { r.frequencyHz = "00014200000"; });
    s.report(at14200);
    s.server.serve(s.rig.cx);
    EXPECT_EQ("RPRT 0\n", s.port.answers[c]);
    EXPECT_EQ(row.nextWrite, nextWriteOnceThePollIsAnswered(s, at14200));
    for (const std::string& w : s.rig.serial.writes) EXPECT_EQ(std::string::npos, w.find("FA00014200020;"));
    if (row.answers.empty()) continue;
    s.port.answers[c].clear();
    s.report(row.shown);
    s.server.serve(s.rig.cx);
    EXPECT_EQ(row.answers, s.port.answers[c]);
  }
}

// A write of many clients' sets goes to the port a few commands at a time;
// another client's receive command goes at once between two of them, and
// the rest follows it.
TEST_F(RigServerTest, TheReceiveCommandGoesAheadOfTheRestOfAWriteOfManySets) {
  const std::string sets = "FA00007000000;MD3;FL009009;PT05;MX1;SL02;TN12;SH03;";
  for (const char* line :
       {"F 7000000", "M CW 500", "L CWPITCH 650", "U AIP 1", "L SLOPE_LOW 2", "C 1000", "L SLOPE_HIGH 3"})
    port.sendFrom(port.connect(), std::string(line) + "\n");
  const ClientId unkeyer = port.connect();
  const std::size_t before = rig.serial.writes.size();
  EXPECT_EQ(sets, cycleSendsWhatAClientAsked());
  ASSERT_EQ(before + 1, rig.serial.writes.size());
  const std::string firstPart = rig.serial.writes.back();
  EXPECT_TRUE((sets + pollString).starts_with(firstPart));
  EXPECT_LT(firstPart.size(), sets.size());
  port.sendFrom(unkeyer, "T 0\n");
  server.serve(rig.cx);
  EXPECT_EQ("RX;IF;", rig.serial.writes.back());
  // The line takes the rest once it has room.
  rig.clock.ms += 1'000;
  rig.cx.betweenSteps();
  std::string written;
  for (std::size_t i = before; i < rig.serial.writes.size(); ++i)
    if (rig.serial.writes[i] != "RX;IF;") written += rig.serial.writes[i];
  EXPECT_EQ(sets + pollString, written);
  report(startReply());
  server.serve(rig.cx);
  EXPECT_EQ("RPRT 0\n", port.answers[unkeyer]);
}

}  // namespace
}  // namespace veltrano
