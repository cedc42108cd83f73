// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "command_rig.h"
#include "dialogs/frequency_questions.h"

namespace veltrano::testing {
namespace {

TEST(FrequencyEntry, TypedMegahertzBecomeTheVfoCommand) {
  // The command carries eleven digits of hertz, rounded to 10 Hz: 3.123455 becomes 3.12346 MHz,
  // sent as 00003123460. An entry below 0.1 or above 30 MHz leaves only the status request. In the
  // last row just 1, 4, the point, 2 and four zeros count, eight in all; if the ignored keys
  // counted too, the entry would end before the point and give 14 MHz.
  expectQueued({
      {"A 14.2", {"A", "14.2\r"}, "FA00014200000;IF;"},
      {"B 7", {"B", "7\r"}, "FB00007000000;IF;"},
      {"a 0.5", {"a", "0.5\r"}, "FA00000500000;IF;"},
      {"eight characters end the entry", {"A", "28.49450"}, "FA00028494500;IF;"},
      {"Enter alone", {"A", "\r"}, "IF;"},
      {"below 0.1 MHz", {"A", "0.05\r"}, "IF;"},
      {"lowest", {"b", "0.1\r"}, "FB00000100000;IF;"},
      {"the radio's top, exactly", {"A", "30\r"}, "FA00030000000;IF;"},
      {"above the radio's 30 MHz", {"A", "30.00001"}, "IF;"},
      {"six metres", {"A", "50.1\r"}, "IF;"},
      {"exact in the last decimal", {"A", "29.99999"}, "FA00029999990;IF;"},
      {"144.1", {"A", "144.1\r"}, "IF;"},
      {"100", {"A", "100\r"}, "IF;"},
      {"slash ends the number", {"A", "1/2\r"}, "FA00001000000;IF;"},
      {"second point ends the number", {"A", "14.2.5\r"}, "FA00014200000;IF;"},
      {"sixth decimal rounds up from 5", {"A", "3.123455"}, "FA00003123460;IF;"},
      {"sixth decimal below 5 rounds down", {"A", "3.123454"}, "FA00003123450;IF;"},
      {"rounding carries into megahertz", {"A", "9.999995"}, "FA00010000000;IF;"},
      {"point first", {"A", ".5\r"}, "FA00000500000;IF;"},
      {"ignored keys are not counted",
       {"A", "1x4\b", escapeKey, extendedKey(scanCode::left), "-,:.2", extendedKey(52), "0000\r"},
       "FA00014200000;IF;"},
  });
}

TEST(FrequencyEntry, PromptAndEchoOnTheMessageRow) {
  struct Case {
    std::string key, prompt;
  };
  const Case cases[] = {{"A", "ENTER VFO:A FREQUENCY (use one decimal pt) :"},
                        {"B", "ENTER VFO:B FREQUENCY (use one decimal pt) :"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CommandTestRig r;
    // Q and Escape must leave no echo, but the slash is echoed although it ends the number. The
    // prompt fills columns 2 to 45, so the echo at 47 runs to column 50.
    typeKeys(r.rig, {c.key, "1Q4", escapeKey, "./"});
    // Scripted between the slash and Enter, so the cells are checked while the dialog still owns
    // the row.
    r.rig.then([&] {
      expectCells(r.rig,
                  {{13, 2, c.prompt, 15, 3}, {13, 46, " ", -1, 3}, {13, 47, "14./", 15, 3}, {13, 51, " ", -1, 3}});
    });
    ASSERT_TRUE(r.dispatch({"\r"}));
  }
}

TEST(FrequencyEntry, ThePromptAndEchoStayWhileTheRadioReports) {
  CommandTestRig r;
  typeKeys(r.rig, {"A", "7"});
  // The reply falls between two keys of one entry; the 7 typed before it must still be part of the
  // result.
  r.rig.radio(vfoA().text() + ";");  // a reply without notes: the row is the dialog's all the same
  typeKeys(r.rig, {".1"});
  r.rig.then([&r] {
    expectCells(r.rig, {{13, 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :", 15, 3}, {13, 47, "7.1", 15, 3}});
  });
  ASSERT_TRUE(r.dispatch({"\r"}));
  EXPECT_EQ(r.pending(), "FA00007100000;IF;");
}

TEST(ReadTypedFrequency, OnThePromptRow) {
  CommandTestRig r;
  // Counts steps of 10 Hz: 14.195 MHz is 1419500.
  TenHz typed = 0;
  typeKeys(r.rig, {"14.195"});
  r.rig.then([&r] { expectCells(r.rig, {{2, 47, "14.195", 15, 3}}); });
  typeKeys(r.rig, {"\r"});
  ASSERT_TRUE(r.rig.run([&typed](Context& cx) { typed = readTypedFrequency(cx, 2); }));
  EXPECT_EQ(typed, 1419500);
  // Both the row given to the reader and the message row end as blank cyan bars.
  expectCells(r.rig, {{2, 1, std::string(80, ' '), -1, 3}, {13, 1, std::string(80, ' '), 0, 3}});
  // Reading a number queues nothing by itself; the command comes from the key that asked for it.
  EXPECT_EQ(r.pending(), "");
}

}  // namespace
}  // namespace veltrano::testing
