// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the radio: the answer asked for is taken and everything else passed
// over; a try that brings nothing is sent again, so that a line that drops out
// for a few seconds is ridden through, and a radio that never answers is
// given up after all its tries.
#include "link/radio_asker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace veltrano {
namespace {

// A line whose radio answers each write after a while, or not at all, as the
// test says; time passes only in its waits.
class ScriptedLine final : public RadioLine {
 public:
  // What the radio sends back for a write at a time, and how much later.
  struct Answer {
    std::string text;
    int afterMs = 20;
  };
  std::function<std::optional<Answer>(std::string_view command, std::int64_t atMs)> radio;

  void write(std::string_view text) override {
    writes.emplace_back(text);
    if (!radio) return;
    if (std::optional<Answer> a = radio(text, ms)) onTheWay.push_back({ms + a->afterMs, a->text});
  }
  std::size_t inPort() override { return 0; }
  std::string received() override { return std::exchange(arrived, {}); }
  void wait(int waitMs) override {
    std::int64_t until = ms + waitMs;
    for (const auto& [at, text] : onTheWay) until = std::min(until, std::max(at, ms));
    ms = until;
    std::erase_if(onTheWay, [&](const auto& pending) {
      if (pending.first > ms) return false;
      arrived += pending.second;
      return true;
    });
  }
  std::int64_t nowMs() override { return ms; }
  bool stopped() override { return false; }

  std::int64_t ms = 0;
  std::vector<std::string> writes;
  std::vector<std::pair<std::int64_t, std::string>> onTheWay;
  std::string arrived;
};

const std::string channel05 = "MR0 050001419500020001 ";

TEST(RadioAsker, TakesItsAnswerRidesThroughSilenceAndGivesUpAfterItsTries) {
  struct Case {
    const char* name;
    std::function<std::optional<ScriptedLine::Answer>(std::string_view, std::int64_t)> radio;
    std::optional<std::string> reply;
    std::size_t writes;
    std::int64_t doneByMs;
  };
  const Case cases[] = {
      {"answered at once", [](std::string_view, std::int64_t) { return ScriptedLine::Answer{channel05 + ";"}; },
       channel05, 1, 20},
      {"status reports and an earlier channel's late answer passed over",
       [](std::string_view, std::int64_t) {
         return ScriptedLine::Answer{"IF00014195000     +000000 0002000008 ;MR0 04" + channel05.substr(6) + ";" +
                                     channel05 + ";"};
       },
       channel05, 1, 20},
      {"refused", [](std::string_view, std::int64_t) { return ScriptedLine::Answer{"?;"}; }, "?", 1, 20},
      {"a line that drops out for four seconds",
       [](std::string_view, std::int64_t at) -> std::optional<ScriptedLine::Answer> {
         if (at < 4000) return std::nullopt;
         return ScriptedLine::Answer{channel05 + ";"};
       },
       channel05,
       9,  // eight tries in silence, the ninth answered
       4020},
      {"a radio that never answers", [](std::string_view, std::int64_t) { return std::nullopt; }, std::nullopt,
       memoryReadTries, memoryReadTries * memoryReadAnswerMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLine line;
    line.radio = c.radio;
    RadioAsker asker(line);
    EXPECT_EQ(asker.ask(memoryReadQuestion(0, 5)), c.reply);
    EXPECT_EQ(line.writes.size(), c.writes);
    for (const std::string& w : line.writes) EXPECT_EQ(w, "MR0 05;");
    EXPECT_EQ(line.ms, c.doneByMs);
  }
}

TEST(RadioAsker, RefusalsOfWritesWithoutAnswersAreCounted) {
  ScriptedLine line;
  line.radio = [](std::string_view command, std::int64_t) -> std::optional<ScriptedLine::Answer> {
    if (command.starts_with("MW0 07")) return ScriptedLine::Answer{"?;", 100};
    return std::nullopt;
  };
  RadioAsker asker(line);
  line.write("MW0 050001419500020001 ;");
  line.write("MW0 070000705000030001 ;");
  EXPECT_EQ(asker.refusalsWithin(300), 1);
}

}  // namespace
}  // namespace veltrano
