// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/radio_status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cat/radio_facts.h"
#include "sim/radio_state.h"
#include "sim/status_replies.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

// A reply whose fields are told apart by their values: 14.250.12 MHz, offset
// -1234, RIT on, XIT off, channel 47, transmitting, CW, memory channel, scan
// off, split and tone on, tone number 12.
IfReply distinct() {
  // The fields for XIT and scan are not set below and keep what IfReply starts with.
  IfReply r;
  r.frequencyHz = "00014250120";
  r.offset = "-1234";
  r.rit = '1';
  r.channel = "47";
  r.transmit = '1';
  r.mode = '3';
  // The digit 2 is the memory function; the table further down has 1 for VFO B.
  r.function = '2';
  r.split = '1';
  r.tone = '1';
  r.toneNumber = "12";
  return r;
}

TEST(RadioStatus, AReplyOfTheRadiosOwnGivesEveryField) {
  // Channel 47 and tone number 12 differ, as do the digits of the mode and the function, so fields
  // read from each other's places would not compare equal.
  RadioStatus want;
  want.frequencyHz = 14'250'120;
  want.offsetHz = -1234;
  want.rit = true;
  want.memoryChannel = 47;
  want.transmit = true;
  want.mode = '3';
  want.function = RadioFunction::memory;
  want.split = true;
  want.tone = true;
  want.toneNumber = 12;
  // text() gives the reply without its closing ";", the form radioStatusOf takes.
  std::string kept = distinct().text();
  EXPECT_EQ(radioStatusOf(kept), want);
  // As the receive handler keeps it, received blanks as "*".
  for (char& c : kept)
    if (c == ' ') c = '*';
  // The same status must come out, so the filler positions may hold either character.
  EXPECT_EQ(radioStatusOf(kept), want);
}

// change is a plain function pointer, so the lambdas passed to it cannot capture anything. A
// replaced string must keep the width of its field: with another width the reply would fail by its
// length and the rule for the field would not be tested.
IfReply with(void (*change)(IfReply&)) {
  IfReply r = distinct();
  change(r);
  return r;
}

TEST(RadioStatus, OnlyTheRadiosLengthAndEveryFieldInItsFormPass) {
  // The letters take positions 0 and 1 and the frequency 2 to 12, so position 5 is its fourth
  // digit. Cutting it turns 00014250120 into 0004250120 and moves every later field one place to
  // the left.
  const std::string good = distinct().text();
  struct Case {
    const char* name;
    std::string reply;
    bool taken;
  };
  // The frequency may lie outside the tuning range by the largest offset, 9990 Hz: the lowest
  // taken is 100000 - 9990 = 90010 and the highest 30000000 + 9990 = 30009990. Zero is taken apart
  // from that range, for an empty channel. In the short reply a digit is gone from the frequency,
  // and what is left still reads as a number, so the length is what gives the loss away.
  const std::vector<Case> cases = {
      // Lengths.
      {"nothing", "", false},
      {"the letters alone", "IF", false},
      {"a character lost from the frequency", good.substr(0, 5) + good.substr(6), false},
      {"a character lost at the end", good.substr(0, statusReplyLength - 1), false},
      {"a character more at the end", good + " ", false},
      {"a character more in the frequency", good.substr(0, 5) + "0" + good.substr(5), false},
      {"three lost on the line, as 5 % of lost bytes made it once (14.074 MHz read as 10.740 MHz)",
       "IF0001074050     +000000 00020008 ", false},
      {"the same reply whole", vfoA("00014074050").text(), true},
      {"another reply's letters", "FA" + good.substr(2), false},
      // The frequency.
      {"a blank in the frequency", with([](IfReply& r) { r.frequencyHz = "0001425012 "; }).text(), false},
      {"a sign in the frequency", with([](IfReply& r) { r.frequencyHz = "-0014250120"; }).text(), false},
      {"a letter in the frequency", with([](IfReply& r) { r.frequencyHz = "0001425O120"; }).text(), false},
      {"an empty channel's zero", with([](IfReply& r) { r.frequencyHz = "00000000000"; }).text(), true},
      {"below 1 kHz, not zero", with([](IfReply& r) { r.frequencyHz = "00000000990"; }).text(), false},
      {"100 kHz less the largest offset", with([](IfReply& r) { r.frequencyHz = "00000090010"; }).text(), true},
      {"below that", with([](IfReply& r) { r.frequencyHz = "00000090000"; }).text(), false},
      {"30 MHz and the largest offset", with([](IfReply& r) { r.frequencyHz = "00030009990"; }).text(), true},
      {"above that", with([](IfReply& r) { r.frequencyHz = "00030010000"; }).text(), false},
      {"a digit of 10 GHz", with([](IfReply& r) { r.frequencyHz = "10014250120"; }).text(), false},
      // The offset.
      {"offset sign a blank", with([](IfReply& r) { r.offset = " 0120"; }).text(), false},
      {"offset sign a digit", with([](IfReply& r) { r.offset = "00120"; }).text(), false},
      {"offset with a letter", with([](IfReply& r) { r.offset = "+01a0"; }).text(), false},
      {"offset +9990", with([](IfReply& r) { r.offset = "+9990"; }).text(), true},
      {"offset -9990", with([](IfReply& r) { r.offset = "-9990"; }).text(), true},
      {"offset past 9.99 kHz", with([](IfReply& r) { r.offset = "-9991"; }).text(), false},
      // The flags, each "0" or "1".
      {"RIT 2", with([](IfReply& r) { r.rit = '2'; }).text(), false},
      {"XIT a blank", with([](IfReply& r) { r.xit = ' '; }).text(), false},
      {"transmit a letter", with([](IfReply& r) { r.transmit = 'T'; }).text(), false},
      {"scan 9", with([](IfReply& r) { r.scan = '9'; }).text(), false},
      {"scan on", with([](IfReply& r) { r.scan = '1'; }).text(), true},
      {"split 2", with([](IfReply& r) { r.split = '2'; }).text(), false},
      {"tone a sign", with([](IfReply& r) { r.tone = '-'; }).text(), false},
      // The mode and the function.
      {"mode 0", with([](IfReply& r) { r.mode = '0'; }).text(), false},
      {"mode a letter", with([](IfReply& r) { r.mode = 'U'; }).text(), false},
      {"mode 9", with([](IfReply& r) { r.mode = '9'; }).text(), true},
      {"function 3", with([](IfReply& r) { r.function = '3'; }).text(), false},
      {"function VFO B", with([](IfReply& r) { r.function = '1'; }).text(), true},
      // The channel and the tone number.
      {"channel 99", with([](IfReply& r) { r.channel = "99"; }).text(), true},
      {"channel with a blank", with([](IfReply& r) { r.channel = " 5"; }).text(), false},
      {"channel with a sign", with([](IfReply& r) { r.channel = "-1"; }).text(), false},
      {"tone number 00, none set", with([](IfReply& r) { r.toneNumber = "00"; }).text(), true},
      {"tone number 38", with([](IfReply& r) { r.toneNumber = "38"; }).text(), true},
      {"tone number 39", with([](IfReply& r) { r.toneNumber = "39"; }).text(), false},
      {"tone number with a letter", with([](IfReply& r) { r.toneNumber = "1x"; }).text(), false},
  };
  for (const Case& c : cases) {
    // The reply goes into the trace because most rows build it from a lambda and the name alone
    // does not show the text.
    SCOPED_TRACE(std::string(c.name) + ": \"" + c.reply + "\"");
    // Only acceptance is tested here; the values are compared in the tests before and after this
    // one.
    EXPECT_EQ(radioStatusOf(c.reply).has_value(), c.taken);
  }
}

// Whatever the simulated radio can be set to, its status reply passes: the
// check never turns away a reply the radio sends.
TEST(RadioStatus, TheSimulatedRadiosRepliesPass) {
  struct Case {
    const char* name;
    // Changes a radio in its starting state, so each row sets only what it needs.
    void (*set)(sim::RadioState&);
  };
  const Case cases[] = {
      {"as it starts", [](sim::RadioState&) {}},
      {"on an empty memory channel",
       [](sim::RadioState& r) {
         r.receive = sim::Source::memory;
         // Also the highest number that the two channel digits of the reply can hold.
         r.channel = 99;
         sim::recallChannel(r);
       }},
      {"at 30 MHz with the largest RIT offset",
       [](sim::RadioState& r) {
         // With the offset added this reaches 30009990 Hz, the upper end of what the check takes.
         r.vfoA.hz = sim::highestHz;
         r.rit = true;
         r.offsetHz = sim::maxOffsetHz;
       }},
      {"at 100 kHz with the largest offset down",
       [](sim::RadioState& r) {
         // With the offset taken off this reaches 90010 Hz, the lower end.
         r.vfoA.hz = sim::lowestHz;
         r.rit = true;
         r.offsetHz = -sim::maxOffsetHz;
       }},
      {"transmitting on VFO B with XIT, split, scan and tone 38",
       [](sim::RadioState& r) {
         r.receive = sim::Source::vfoB;
         // Receiving on VFO B and transmitting on VFO A is what makes the radio split; no flag is
         // set for it.
         r.transmit = sim::Source::vfoA;
         r.transmitting = true;
         r.xit = true;
         r.offsetHz = 120;
         r.scan = true;
         r.toneOn = true;
         r.toneNumber = sim::toneCount;
         // Set on VFO A because that is the one transmitting in this row. It is the highest mode
         // digit the radio has.
         r.vfoA.mode = sim::Mode::fskReverse;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so that settings such as RIT or scan do not carry over.
    sim::RadioState radio;
    c.set(radio);
    const std::string reply = sim::informationReply(radio);
    const std::optional<RadioStatus> s = radioStatusOf(reply);
    // Fatal, since the lines below read through the optional.
    ASSERT_TRUE(s.has_value()) << reply;
    // Held against what the radio displays and not against vfoA.hz, which is not the receiving
    // side in the memory and VFO B rows.
    EXPECT_EQ(s->frequencyHz, sim::displayedHz(radio));
    EXPECT_EQ(s->offsetHz, radio.offsetHz);
    EXPECT_EQ(s->memoryChannel, radio.channel);
    EXPECT_EQ(s->transmit, radio.transmitting);
    // The state has its split worked out from the sources, so this compares the digit in the reply
    // with that result.
    EXPECT_EQ(s->split, sim::isSplit(radio));
  }
}

}  // namespace
}  // namespace veltrano::testing
