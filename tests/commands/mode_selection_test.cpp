// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Checks the F4 dialog, which turns a digit from 1 to 6 into an md command. Other keys leave the
// question standing, and dispatch returns false for as long as it waits.
TEST(ModeSelection, DigitsOneToSixOthersIgnored) {
  expectQueued({
      {"USB", {fKey(4), "2"}, "md2;IF;"},
      {"LSB", {fKey(4), "1"}, "md1;IF;"},
      {"FSK", {fKey(4), "6"}, "md6;IF;"},
      {"7, 0, Escape and arrows ignored",
       {fKey(4), "7", "0", escapeKey, extendedKey(scanCode::down), extendedKey(49), "m", "5"},
       "md5;IF;"},
  });
}

TEST(ModeSelection, QuestionOnTheWholeMessageRow) {
  CommandTestRig r;
  r.rig.cx.put(13, 2, 15, 3, std::string(79, 'n'));  // cleared before the question
  EXPECT_FALSE(r.dispatch({fKey(4), "7"}));
  expectCells(r.rig, {{13, 1, " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?", 15, 3},
                      {13, 79, "  ", -1, 3}});
}

TEST(ModeSelection, KeysTypedWithF4AreDiscarded) {
  CommandTestRig r;
  // Both keys arrive in one step, so the 3 is thrown away when the question opens and only the
  // later 4 counts.
  r.rig.step(Step{{fKey(4), "3"}});
  ASSERT_TRUE(r.dispatch({"4"}));
  EXPECT_EQ(r.pending(), "md4;IF;");
}

}  // namespace
}  // namespace veltrano::testing
