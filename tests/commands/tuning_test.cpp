// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Checks the keys that tune the active VFO, copy it into the other one and change the tuning step.
// Small builders shape a status reply, the table runners report it, press the key and compare the
// pending command and the number of bells. Tuning and copying both start from the VFO's own
// frequency, worked out of the reply by removing an offset it includes, and both refuse a result
// outside 0.1 to 30 MHz. The step lives in the command state, so the arrows and the tuning keys
// share it.
const std::string upKey = extendedKey(scanCode::up);
const std::string downKey = extendedKey(scanCode::down);
const std::string rightKey = extendedKey(scanCode::right);
const std::string leftKey = extendedKey(scanCode::left);

// The function digit is 0 for VFO A, 1 for VFO B and 2 for a memory channel.
IfReply onLine(char function, const std::string& frequencyHz, char mode = '2') {
  IfReply r = vfoA(frequencyHz, mode);
  r.function = function;
  return r;
}

// The offset is a sign and four digits in Hz. The frequency is not adjusted here, so a case must
// pass one that already includes the offset where the radio would show it so.
IfReply withRit(IfReply r, char rit, char xit, const std::string& offset) {
  r.rit = rit;
  r.xit = xit;
  r.offset = offset;
  return r;
}

IfReply transmitting(IfReply r) {
  r.transmit = '1';
  return r;
}

IfReply inSplit(IfReply r) {
  r.split = '1';
  return r;
}

struct TuneCase {
  const char* name;
  std::optional<IfReply> status;
  // Counted in units of 10 Hz: 1 is 10 Hz, 100 is 1 kHz and 100000 is 1 MHz.
  int tuningStep;
  std::string key, pending;
  // Three bells go with a refusal; an accepted key is silent.
  int bells;
};

void runTuneCases(const std::vector<TuneCase>& cases) {
  for (const TuneCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    // Cases without a status leave the rig as it starts, before a reply has been decoded.
    if (c.status) r.rig.report(*c.status);
    r.rig.cx.state.commands.tuningStep = c.tuningStep;
    ASSERT_TRUE(r.dispatch({c.key}));
    EXPECT_EQ(r.pending(), c.pending);
    EXPECT_EQ(r.rig.console.bells, c.bells);
  }
}

TEST(TuneUpDown, ActiveVfoMovesByTheStep) {
  // The offset comes off before the step goes on: 14195120 less 120 plus 10 is 14195010, and with
  // -350 it is 14195000 plus 350 plus 10, or 14195360. Going 1 MHz down from 500000 Hz gives
  // -500000, whose absolute value is sent.
  runTuneCases({
      {"up on VFO A", onLine('0', "00014195000"), 1, upKey, "fa00014195010;IF;", 0},
      {"down on VFO B by 1 kHz", onLine('1', "00007050000"), 100, downKey, "fb00007049000;IF;", 0},
      {"RIT +120 Hz taken off", withRit(onLine('0', "00014195120"), '1', '0', "+0120"), 1, upKey, "fa00014195010;IF;",
       0},
      {"RIT -350 Hz added", withRit(onLine('0', "00014195000"), '1', '0', "-0350"), 1, upKey, "fa00014195360;IF;", 0},
      {"XIT alone leaves the base", withRit(onLine('0', "00014195120"), '0', '1', "+0120"), 1, upKey,
       "fa00014195130;IF;", 0},
      {"offset sign unknown: no status to tune from", withRit(onLine('0', "00014195120"), '1', '0', " 0120"), 1, upKey,
       "IF;", 3},
      {"below zero: the absolute value", onLine('0', "00000500000"), 100000, downKey, "fa00000500000;IF;", 0},
      {"up by 1 MHz", onLine('1', "00003500000"), 100000, upKey, "fb00004500000;IF;", 0},
      {"memory channel: up as it is", onLine('2', "00014195000"), 1, upKey, "up;IF;", 0},
      {"memory channel: down as it is", onLine('2', "00014195000"), 1, downKey, "dn;IF;", 0},
      {"no status reply yet: nothing to tune from", std::nullopt, 1, upKey, "IF;", 3},
      {"up past the radio's 30 MHz: refused", onLine('0', "00030000000"), 1, upKey, "IF;", 3},
      {"up to 30 MHz", onLine('1', "00029999990"), 1, upKey, "fb00030000000;IF;", 0},
      {"down below 0.1 MHz: refused", onLine('0', "00000100000"), 1, downKey, "IF;", 3},
      {"down to 0.1 MHz", onLine('0', "00000100010"), 1, downKey, "fa00000100000;IF;", 0},
      // Transmitting, the radio shows the frequency with XIT and without RIT,
      // and in split the transmit VFO's.
      {"transmitting with XIT: the offset taken off",
       transmitting(withRit(onLine('0', "00014195120"), '0', '1', "+0120")), 1, upKey, "fa00014195010;IF;", 0},
      {"transmitting with RIT: the base as shown", transmitting(withRit(onLine('0', "00014195000"), '1', '0', "+0120")),
       1, upKey, "fa00014195010;IF;", 0},
      {"transmitting in split: the transmit VFO, B", inSplit(transmitting(onLine('0', "00007050000"))), 1, upKey,
       "fb00007050010;IF;", 0},
      {"receiving in split: the receive VFO, A", inSplit(onLine('0', "00014074000")), 1, upKey, "fa00014074010;IF;", 0},
  });
}

// A held key: presses typed while the last step was on the line.
TEST(TuneUpDown, PressesTypedAheadMakeOneStepOfThemAll) {
  struct Case {
    const char* name;
    IfReply status;
    int tuningStep, presses;
    std::string key, pending;
    int bells;
  };
  // The presses are applied one at a time, not multiplied first. From 500000 Hz each 1 MHz press
  // down lands on 500000 again, while 3 MHz at once would end at 2500000. From 100030 Hz three
  // presses reach 100000 and the other two are dropped without a bell; only when the very first
  // press is impossible is the key refused.
  const Case cases[] = {
      {"twelve 10-Hz presses: 120 Hz", onLine('0', "00014195000"), 1, 12, upKey, "fa00014195120;IF;", 0},
      {"VFO B with RIT on: from the base", withRit(onLine('1', "00007050120"), '1', '0', "+0120"), 100, 3, downKey,
       "fb00007047000;IF;", 0},
      {"below zero: the absolute value, press by press", onLine('0', "00000500000"), 100000, 3, downKey,
       "fa00000500000;IF;", 0},
      {"down to 0.1 MHz and no further", onLine('0', "00000100030"), 1, 5, downKey, "fa00000100000;IF;", 0},
      {"at 30 MHz: no step left", onLine('0', "00030000000"), 1, 4, upKey, "IF;", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    r.rig.report(c.status);
    r.rig.cx.state.commands.tuningStep = c.tuningStep;
    r.rig.cx.state.commands.steppingKey = c.key;
    // The whole run of presses lies in the keyboard queue before dispatch starts, and steppingKey
    // names the same key, as when a key is held down. Dispatch is given no keys of its own.
    r.rig.keyboard.typed.assign(static_cast<std::size_t>(c.presses), c.key);
    ASSERT_TRUE(r.dispatch({}));
    EXPECT_EQ(r.pending(), c.pending);
    EXPECT_EQ(r.rig.console.bells, c.bells);
  }
}

TEST(CopyActiveVfo, ActiveVfoIntoTheOther) {
  // The frequency goes to the other VFO first; that VFO is then selected to take the mode, and the
  // last fr command returns to the active one. The limits apply to the base, so 30000000 Hz with
  // an offset of -10 is refused as 30000010.
  runTuneCases({
      {"A into B", onLine('0', "00014195000"), 1, "=", "FB00014195000;fr1;md2;fr0;IF;", 0},
      {"B into A", onLine('1', "00007050000", '3'), 1, "=", "FA00007050000;fr0;md3;fr1;IF;", 0},
      {"RIT offset taken off", withRit(onLine('0', "00014195120", '4'), '1', '0', "+0120"), 1, "=",
       "FB00014195000;fr1;md4;fr0;IF;", 0},
      {"memory channel: refused", onLine('2', "00014195000"), 1, "=", "IF;", 3},
      {"no status reply yet: refused", std::nullopt, 1, "=", "IF;", 3},
      {"base above 30 MHz: refused", withRit(onLine('0', "00030000000"), '1', '0', "-0010"), 1, "=", "IF;", 3},
      {"base below 0.1 MHz: refused", withRit(onLine('0', "00000100000"), '1', '0', "+0010"), 1, "=", "IF;", 3},
      {"transmitting: refused", transmitting(onLine('0', "00014195000")), 1, "=", "IF;", 3},
  });
}

TEST(CopyActiveVfo, LeavesTheDecodedValuesSoASecondPressQueuesTheSame) {
  CommandTestRig r;
  r.rig.report(withRit(onLine('1', "00021300050", '1'), '1', '0', "-0020"));
  ASSERT_TRUE(r.dispatch({"="}));
  const std::string first = r.pending();
  ASSERT_TRUE(r.dispatch({"="}));
  EXPECT_EQ(r.pending(), first);
  // 21300050 plus 20 is 21300070. Had the first press changed the decoded frequency, the second
  // would have added the 20 again and sent 21300090.
  EXPECT_EQ(first, "FA00021300070;fr0;md1;fr1;IF;");
}

TEST(TuningStep, ArrowsChangeTheStepAndItsText) {
  struct Press {
    std::string key, text;
    int tuningStep;
  };
  // Each arrow changes the step tenfold and stops at 10 Hz and 1 MHz, as the first press and the
  // repeated 1 MHz show. The texts are all seven characters wide, so the closing bracket stays in
  // column 34.
  const Press presses[] = {
      {leftKey, "10   HZ", 1},       {rightKey, "100  HZ", 10},    {rightKey, "1   KHZ", 100},
      {rightKey, "10  KHZ", 1000},   {rightKey, "100 KHZ", 10000}, {rightKey, "1   MHZ", 100000},
      {rightKey, "1   MHZ", 100000}, {leftKey, "100 KHZ", 10000},
  };
  CommandTestRig r;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.text);
    ASSERT_TRUE(r.dispatch({p.key}));
    EXPECT_EQ(r.pending(), "IF;");  // the step changes on the screen only
    EXPECT_EQ(r.rig.cx.state.commands.tuningStep, p.tuningStep);
    expectCells(r.rig, {{6, 26, "[", 11}, {6, 27, p.text, 7}, {6, 34, "]", 11}});
  }
}

TEST(TuningStep, UpUsesTheStepChosen) {
  CommandTestRig r;
  r.rig.report(onLine('0', "00014195000"));
  ASSERT_TRUE(r.dispatch({rightKey}));
  ASSERT_TRUE(r.dispatch({rightKey}));
  ASSERT_TRUE(r.dispatch({upKey}));
  // Two presses to the right take the starting step of 10 Hz to 1 kHz, hence 14195000 plus 1000.
  EXPECT_EQ(r.pending(), "fa00014196000;IF;");
}

}  // namespace
}  // namespace veltrano::testing
