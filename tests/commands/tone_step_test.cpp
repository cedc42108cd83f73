// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Checks that T and t queue the next higher or lower tone number, counted from the one last
// reported in FM. The numbers run from 01 to 38 and wrap at both ends; with none reported, T
// starts at 01 and t at 38.
TEST(ToneStep, NeighbourOfTheReportedTone) {
  struct Case {
    const char* name;
    std::optional<std::string> reportedTone;  // by a VFO in FM
    std::string key, pending;
  };
  const Case cases[] = {
      {"08 up", "08", "T", "tn09;if;IF;"},
      {"08 down", "08", "t", "tn07;if;IF;"},
      {"38 up wraps", "38", "T", "tn01;if;IF;"},
      {"01 down wraps", "01", "t", "tn38;if;IF;"},
      {"09 up", "09", "T", "tn10;if;IF;"},
      {"10 down", "10", "t", "tn09;if;IF;"},
      {"none yet, up", std::nullopt, "T", "tn01;if;IF;"},
      {"none yet, down", std::nullopt, "t", "tn38;if;IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    if (c.reportedTone) {
      IfReply fm = vfoA("00029600000", '4');
      fm.toneNumber = *c.reportedTone;
      r.rig.report(fm);
    }
    ASSERT_TRUE(r.dispatch({c.key}));
    EXPECT_EQ(r.pending(), c.pending);
  }
}

TEST(ToneStep, StartsAgainFromTheReportEachTime) {
  CommandTestRig r;
  IfReply fm = vfoA("00029600000", '4');
  fm.toneNumber = "12";
  r.rig.report(fm);
  ASSERT_TRUE(r.dispatch({"T"}));
  // The second press gives 13 again, not 14: the step starts from the reported 12, and queuing a
  // command does not change that.
  ASSERT_TRUE(r.dispatch({"T"}));
  EXPECT_EQ(r.pending(), "tn13;if;IF;");
  IfReply usb = fm;  // outside FM the tone number is not taken from the reply
  usb.mode = '2';
  usb.toneNumber = "30";
  r.rig.report(usb);
  // The 30 from the USB reply is ignored, so one below the held 12 gives 11.
  ASSERT_TRUE(r.dispatch({"t"}));
  EXPECT_EQ(r.pending(), "tn11;if;IF;");
}

}  // namespace
}  // namespace veltrano::testing
