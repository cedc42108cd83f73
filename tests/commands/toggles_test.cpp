// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Keys pressed one cycle after another, each with the command it leaves and
// the status-word cells it draws.
struct Press {
  Keys keys;
  std::string pending;
  std::vector<Cells> cells;
};

// One rig is used for the whole list because the on/off digit lives in its state; a new rig per
// press would send 1 each time.
void pressInTurn(const std::vector<Press>& presses) {
  CommandTestRig r;
  for (std::size_t i = 0; i < presses.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    ASSERT_TRUE(r.dispatch(presses[i].keys));
    EXPECT_EQ(r.pending(), presses[i].pending);
    expectCells(r.rig, presses[i].cells);
  }
}

TEST(Toggles, OneOnOffDigitSharedByAllFiveKeys) {
  struct Case {
    const char* name;
    std::vector<Press> presses;
  };
  const Case cases[] = {
      {"F5 twice", {{{fKey(5)}, "rt1;IF;", {}}, {{fKey(5)}, "rt0;IF;", {}}}},
      {"I then L",
       {{{"I"}, "mx1;IF;", {{8, 13, "AIP", 12}}}, {{"l"}, "lk0;IF;", {{3, 52, "      ", 0}, {8, 13, "AIP", 12}}}}},
      {"F9 twice", {{{fKey(9)}, "sc1;IF;", {{3, 72, "SCAN", 29}}}, {{fKey(9)}, "sc0;IF;", {{3, 72, "    ", 0}}}}},
      {"L then L", {{{"L"}, "lk1;IF;", {{3, 52, "F.LOCK", 12}}}, {{"L"}, "lk0;IF;", {{3, 52, "      ", 0}}}}},
      {"X, then i", {{{"X"}, "xt1;IF;", {}}, {{"i"}, "mx0;IF;", {{8, 13, "   ", 0}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pressInTurn(c.presses);
  }
}

TEST(Toggles, RitAndXitDrawNoStatusWord) {
  CommandTestRig r;
  // Rows 3 and 8 hold the words that the other toggles draw, so comparing them before and after
  // shows that neither key touches them.
  const std::string before = r.rig.screen().rowText(3) + r.rig.screen().rowText(8);
  ASSERT_TRUE(r.dispatch({fKey(5)}));
  ASSERT_TRUE(r.dispatch({"x"}));
  EXPECT_EQ(r.rig.screen().rowText(3) + r.rig.screen().rowText(8), before);
}

TEST(TransmitReceive, F10FollowsTheLastStatusReply) {
  struct Case {
    const char* name;
    std::optional<char> transmit;
    std::string pending;
  };
  // The command is the opposite of the reported state. Without a reply there is no state to
  // reverse, so only the status request remains.
  const Case cases[] = {
      {"receiving", '0', "tx;IF;"},
      {"transmitting", '1', "rx;IF;"},
      {"no status reply yet", std::nullopt, "IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    if (c.transmit) {
      IfReply status = vfoA();
      status.transmit = *c.transmit;
      r.rig.report(status);
    }
    ASSERT_TRUE(r.dispatch({fKey(10)}));
    EXPECT_EQ(r.pending(), c.pending);
  }
}

}  // namespace
}  // namespace veltrano::testing
