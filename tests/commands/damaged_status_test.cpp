// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that build a command from the radio's status, after a status reply
// damaged on the line: each works from the last good status as if the damaged
// reply had never come, and with no good status at all builds nothing.
#include <gtest/gtest.h>

#include "command_rig.h"
#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

// VFO A on 14.074 050 MHz in USB, and the same reply with three characters
// lost on the line. Taken as it once was, cut from the right, it read
// 10.740 50 MHz, and the next Up sent "fa00010740510;".
const IfReply good = vfoA("00014074050");
const std::string damaged = "IF0001074050     +000000 00020008 ;";

TEST(DamagedStatus, KeysBuildFromTheLastGoodStatusOrNotAtAll) {
  struct Case {
    const char* name;
    Keys keys;
    std::string afterGood;    // queued after the good reply, then the damaged one
    std::string withoutGood;  // queued after the damaged reply alone
  };
  const Case cases[] = {
      {"Up", {extendedKey(scanCode::up)}, "fa00014074060;IF;", "IF;"},
      {"Down", {extendedKey(scanCode::down)}, "fa00014074040;IF;", "IF;"},
      {"A=B", {"="}, "FB00014074050;fr1;md2;fr0;IF;", "IF;"},
      {"C, the active VFO", {"C", "D", "N"}, "MW0 000000000000020008 ;MW0 000001407405020008 ;IF;", "IF;"},
      {"C, a typed frequency",
       {"C", "K", "7.025\r", "3"},
       "MW0 000000000000030008 ;MW0 000000702500030008 ;IF;",
       "IF;"},
      {"F1, the memory channel", {fKey(1), "3"}, "mr0 00;fr2;IF;", "fr2;IF;"},
      {"F10", {fKey(10)}, "tx;IF;", "IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      CommandTestRig r;
      r.rig.report(good);
      r.rig.arrive(damaged);
      ASSERT_TRUE(r.dispatch(c.keys));
      EXPECT_EQ(r.pending(), c.afterGood);
    }
    {
      CommandTestRig r;
      r.rig.arrive(damaged);
      ASSERT_FALSE(r.rig.cx.state.radio.status);
      ASSERT_TRUE(r.dispatch(c.keys));
      EXPECT_EQ(r.pending(), c.withoutGood);
    }
  }
}

// A damaged reply that comes while a dialog waits is not taken either: the
// command is built from the last good status when the last answer is given.
TEST(DamagedStatus, ADamagedReplyDuringTheDialogIsNotTaken) {
  CommandTestRig r;
  r.rig.report(good);
  typeKeys(r.rig, {"C", "D"});
  r.rig.radio(damaged);
  ASSERT_TRUE(r.dispatch({"N"}));
  EXPECT_EQ(r.pending(), "MW0 000000000000020008 ;MW0 000001407405020008 ;IF;");
}

TEST(DamagedStatus, TheLoggedFrequencyIsTheLastGoodStatus) {
  CommandTestRig r;
  r.rig.report(good);
  r.rig.arrive(damaged);
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  EXPECT_EQ(r.rig.cx.state.logbook->sessionLog[0].frequency, " 14.074.05");
  EXPECT_EQ(r.rig.cx.state.logbook->sessionLog[0].mode, "USB");
}

}  // namespace
}  // namespace veltrano::testing
