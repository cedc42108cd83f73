// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"

namespace veltrano::testing {
namespace {

// Checks the dialogs for filters, CW pitch and passband, and the keys that read or step the meter.
// Each dialog takes its answers one key at a time and queues a command only after the last; until
// then the question stays on the message row. The meter key S asks nothing, but remembers its
// position between presses.
TEST(SettingsDialogs, AnswersGiveTheCommand) {
  // The filter codes follow the width, not the key: 2.7K is 007 and 500 HZ is 009 in both
  // questions, though the keys differ. Keys 2 and 4 therefore give FL007009. Once the passband
  // presets are shown, D is no longer an answer, as the low-cut case proves.
  expectQueued({
      {"filters 1 and 1", {"F", "1", "1"}, "FL002002;fl;IF;"},
      {"filters 2 and 4", {"f", "2", "4"}, "FL007009;fl;IF;"},
      {"filters 4 and 2", {"F", "4", "2"}, "FL010005;fl;IF;"},
      {"filters: other keys ignored", {"F", "5", "0", escapeKey, "3", "x", "9", "3"}, "FL009007;fl;IF;"},
      {"pitch 500", {"P", "1"}, "pt02;pt;IF;"},
      {"pitch 700", {"p", "3"}, "pt06;pt;IF;"},
      {"pitch 1000", {"P", "6", extendedKey(scanCode::f5), "5"}, "pt12;pt;IF;"},
      {"passband shown", {"W", "d"}, "sl;sh;IF;"},
      {"passband shown, capital", {"w", "D"}, "sl;sh;IF;"},
      {"passband wide", {"W", "S", "1"}, "sh00;sl00;sl;sh;;IF;"},
      {"passband medium", {"W", "s", "2"}, "sh07;sl07;sl;sh;;IF;"},
      {"passband narrow", {"W", "S", "3"}, "sh12;sl12;sl;sh;;IF;"},
      {"passband hi-cut", {"W", "S", "4"}, "sh07;sl00;sl;sh;;IF;"},
      {"passband low-cut", {"W", "x", "S", "6", "d", "5"}, "sh00;sl07;sl;sh;;IF;"},
      {"meter read", {"R"}, "rm;IF;"},
  });
}

TEST(SettingsDialogs, QuestionsOnTheMessageRow) {
  struct Case {
    const char* name;
    Keys keys;
    std::string question;
  };
  const Case cases[] = {
      {"8.83 filter", {"F"}, "8.83 I.F. : (1) NONE   (2) 2.7K   (3) 500 HZ   (4) 270 HZ  ?"},
      {"455 filter", {"F", "1"}, "455 I.F. : (1) 12K   (2) 6K   (3) 2.7K   (4) 500 HZ  ?"},
      {"pitch", {"P"}, "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?"},
      {"passband", {"W"}, " (D)isplay  or  (S)et  Passband ?"},
      {"passband presets", {"W", "S"}, "PB WIDTH:  (1) WIDE   (2) MEDIUM   (3) NARROW   (4) HI-CUT   (5) LOW-CUT  ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    // The keys stop short of the last answer, so dispatch reports an unfinished dialog and the
    // question is still there to compare.
    EXPECT_FALSE(r.dispatch(c.keys));
    expectCells(r.rig, {{13, 2, c.question, 15, 3}, {13, 2 + static_cast<int>(c.question.size()), " ", -1, 3}});
  }
}

TEST(MeterSelection, StepsThroughTheMetersWithTheirScales) {
  const std::string blank19(19, ' ');
  const std::string alc = "\xC4\xC4\xC4\xC4- alc \xC4\xC4\xC4\xC4-";
  struct Press {
    std::string pending;
    std::vector<Cells> cells;
  };
  // Each press has to wipe what the previous meter drew before adding its own scale. The fourth
  // press returns to meter 0, which has no scale, and the fifth begins the round again.
  const Press presses[] = {
      {"rm1;IF;", {{6, 6, "swr", 15}, {7, 9, " 1 1.5  2  3", 15}}},
      {"rm2;IF;", {{6, 5, blank19, 0}, {7, 6, "comp 10   20   dB", 15}}},
      {"rm3;IF;", {{7, 5, blank19, 0}, {6, 6, alc, 12}}},
      {"rm0;IF;", {{6, 5, std::string(18, ' '), 0}, {7, 5, blank19, 0}}},
      {"rm1;IF;", {{6, 6, "swr", 15}, {7, 9, " 1 1.5  2  3", 15}}},
  };
  // One rig serves all presses, because the meter reached is kept in its state.
  CommandTestRig r;
  for (const Press& p : presses) {
    SCOPED_TRACE(p.pending);
    ASSERT_TRUE(r.dispatch({"s"}));
    EXPECT_EQ(r.pending(), p.pending);
    expectCells(r.rig, p.cells);
  }
}

}  // namespace
}  // namespace veltrano::testing
