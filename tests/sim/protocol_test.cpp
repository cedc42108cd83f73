// SPDX-License-Identifier: GPL-3.0-or-later
// Command in, reply out, and the change the command made as a read-back
// shows it.

#include <gtest/gtest.h>

#include <string>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

// Checks single commands from a table and then a few rules that need several commands in a row. A
// table row runs on a fresh radio: the command must give exactly its own reply, empty for a plain
// set, and a second read must show the new state. The later tests cover split, transmitting, the
// meters and stepping through channels, each on one radio whose state carries over from call to
// call.
struct Exchange {
  const char* label;
  const char* command;
  const char* reply;     // what the command itself answers
  const char* readBack;  // a read that shows the change
  const char* readReply;
};

// The radio starts on VFO A 14.195 MHz USB, VFO B 7.050 MHz LSB.
constexpr Exchange kExchanges[] = {
    {"FA sets VFO A", "FA00014200000;", "", "FA;", "FA00014200000;"},
    {"FB sets VFO B", "fb00007049000;", "", "fb;", "FB00007049000;"},
    {"MD sets the mode", "md3;", "", "MD;", "MD3;"},
    {"MD FSK-R", "MD9;", "", "MD;", "MD9;"},
    {"FR1 receives on VFO B", "fr1;", "", "FR;", "FR1;"},
    {"FR2 receives on memory", "FR2;", "", "FT;", "FT2;"},
    {"FT1 transmits on VFO B", "ft1;", "", "FT;", "FT1;"},
    {"RT1", "rt1;", "", "RT;", "RT1;"},
    {"XT1", "xt1;", "", "XT;", "XT1;"},
    {"SC1", "sc1;", "", "SC;", "SC1;"},
    {"MX1", "mx1;", "", "MX;", "MX1;"},
    {"LK1", "lk1;", "", "LK;", "LK1;"},
    {"FL set", "FL002009;", "", "fl;", "FL002009;"},
    {"PT set", "pt06;", "", "pt;", "PT06;"},
    {"SL set", "sl07;", "", "sl;", "SL07;"},
    {"SH set", "sh12;", "", "sh;", "SH12;"},
    {"SH thirty", "SH30;", "", "SH;", "SH30;"},
    {"TN set", "tn09;", "", "TN;", "TN09;"},
    {"AI set", "AI1;", "", "AI;", "AI1;"},
    {"RM selects the meter", "rm2;", "", "rm;", "RM20000;"},
    {"MC selects a channel", "mc 05;", "", "MC;", "MC 05;"},
    {"UP steps VFO A", "up;", "", "FA;", "FA00014195010;"},
    {"DN steps VFO A", "dn;", "", "FA;", "FA00014194990;"},
    {"TX transmits", "tx;", "", "rm3;rm;", "RM30008;"},
    {"ID", "id;", "ID009;", "ID;", "ID009;"},
    {"SM reads the S-meter", "sm;", "SM0007;", "SM;", "SM0007;"},
    {"MR of an empty channel", "mr0 12;", "MR0 120000000000000000 ;", "MC;", "MC 00;"},
    {"VR changes nothing", "vr;", "", "FA;", "FA00014195000;"},
};

TEST(Protocol, CommandsReplyAndChangeState) {
  for (const Exchange& row : kExchanges) {
    SCOPED_TRACE(row.label);
    TransceiverSettings settings;
    settings.seed = 1;
    Transceiver radio(settings);
    // The reading is set by hand so that SM has a known answer, SM0007. Both calls pass time 0, so
    // no meter period goes by to change it.
    radio.state().sMeter = 7;
    EXPECT_EQ(radio.receive(row.command, Millis(0)), row.reply);
    // A call of its own keeps the command's reply apart from the read-back. Some rows read another
    // command on purpose: FR2 is checked with FT, which shows that FR moves the transmitter too.
    EXPECT_EQ(radio.receive(row.readBack, Millis(0)), row.readReply);
  }
}

TEST(Protocol, FrEndsSplitAndFtStartsIt) {
  Transceiver radio;
  radio.receive("FR0;FT1;", Millis(0));
  // Receiving on A and transmitting on B is split.
  EXPECT_TRUE(isSplit(radio.state()));
  radio.receive("FR1;", Millis(0));
  EXPECT_FALSE(isSplit(radio.state()));
  // The receiver has joined the transmitter on VFO B, so split is over while FT still answers 1.
  EXPECT_EQ(radio.receive("FT;", Millis(0)), "FT1;");
}

TEST(Protocol, TransmittingInSplitReportsTheTransmitVfo) {
  Transceiver radio;
  radio.receive("FR0;FT1;TX;", Millis(0));
  // Characters 3 to 13 of the reply hold the frequency. On transmit it is VFO B, 7.050 MHz, and
  // the mode below is B's LSB, not the USB of A.
  EXPECT_EQ(radio.receive("IF;", Millis(0)).substr(2, 11), "00007050000");
  EXPECT_EQ(radio.receive("MD;", Millis(0)), "MD1;");
  radio.receive("RX;", Millis(0));
  EXPECT_EQ(radio.receive("IF;", Millis(0)).substr(2, 11), "00014195000");
}

TEST(Protocol, MeterReadsOnlyWhileTransmitting) {
  Transceiver radio;
  radio.receive("RM1;", Millis(0));
  EXPECT_EQ(radio.receive("RM;", Millis(0)), "RM10000;");
  radio.receive("TX;", Millis(0));
  // Only a difference from the zero reading is asked for, not a certain value.
  EXPECT_NE(radio.receive("RM;", Millis(0)), "RM10000;");
}

TEST(Protocol, UpAndDownStepTheChannelInMemoryMode) {
  Transceiver radio;
  radio.receive("MC 99;FR2;", Millis(0));
  radio.receive("UP;", Millis(0));
  // 99 steps up to 00. None of these channels was written, so UP and DN stop on empty channels,
  // unlike a memory scan.
  EXPECT_EQ(radio.receive("MC;", Millis(0)), "MC 00;");
  radio.receive("DN;DN;", Millis(0));
  // Two steps down from 00 pass 99 and end on 98.
  EXPECT_EQ(radio.receive("MC;", Millis(0)), "MC 98;");
}

}  // namespace
}  // namespace veltrano::sim
