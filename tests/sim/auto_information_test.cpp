// SPDX-License-Identifier: GPL-3.0-or-later
// With AI1 the radio reports its status by itself whenever what its IF reply
// holds changes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/status_replies.h"
#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

std::string report(const Transceiver& radio) { return informationReply(radio.state()) + ";"; }

TEST(AutoInformation, AChangeByCommandSendsAnIfReport) {
  Transceiver radio;
  radio.receive("AI1;", Millis(0));
  const std::string out = radio.receive("md1;", Millis(0));
  EXPECT_EQ(out, report(radio));
  EXPECT_EQ(out.substr(29, 1), "1");
}

TEST(AutoInformation, ReadsAndUnchangedSettingsSendNothingMore) {
  Transceiver radio;
  radio.receive("AI1;", Millis(0));
  EXPECT_EQ(radio.receive("FA;", Millis(0)), "FA00014195000;");
  EXPECT_EQ(radio.receive("FA00014195000;", Millis(0)), "");
}

TEST(AutoInformation, EachChangingCommandSendsItsOwnReport) {
  Transceiver radio;
  radio.receive("AI1;", Millis(0));
  radio.receive("MW0 050001419500020008 ;", Millis(0));
  const std::string out = radio.receive("mc 05;fr2;;", Millis(0));
  // Two changes, two reports; the second shows the memory channel.
  EXPECT_EQ(out.size(), 2 * 38u);
  EXPECT_EQ(out.substr(38), report(radio));
}

TEST(AutoInformation, OffSendsNoReports) {
  Transceiver radio;
  EXPECT_EQ(radio.receive("md1;", Millis(0)), "");
  EXPECT_EQ(radio.advance(Millis(60'000)), "");
}

// What the radio sends by itself over two seconds, with the needle moving
// every 100 ms: a report for each step of a scan, none for the needle, whose
// reading is not in the IF reply.
struct OwnReports {
  const char* label;
  const char* commands;
  std::size_t reports;
};

constexpr OwnReports kOwnReports[] = {
    {"the needle moves, nothing else does", "AI1;", 0},
    {"a scan steps every 500 ms", "AI1;SC1;", 4},
    {"a scan steps, auto information off", "AI0;SC1;", 0},
};

TEST(AutoInformation, OnItsOwnTheRadioReportsOnlyWhatTheIfReplyHolds) {
  for (const OwnReports& row : kOwnReports) {
    SCOPED_TRACE(row.label);
    TransceiverSettings settings;
    settings.meterPeriod = Millis(100);
    settings.scanPeriod = Millis(500);
    Transceiver radio(settings);
    radio.receive(row.commands, Millis(0));  // SC1's own report is not counted
    std::string out;
    std::set<int> readings;
    for (int t = 100; t <= 2000; t += 100) {
      out += radio.advance(Millis(t));
      readings.insert(radio.state().sMeter);
    }
    ASSERT_GT(readings.size(), 1u) << "the needle stood still";
    EXPECT_EQ(out.size(), row.reports * 38u) << out;
    for (std::size_t at = 0; at < out.size(); at += 38) {
      EXPECT_EQ(out.substr(at, 2), "IF");
    }
  }
}

TEST(AutoInformation, ARunningScanSendsReports) {
  TransceiverSettings settings;
  settings.scanPeriod = Millis(500);
  settings.meterPeriod = Millis(1'000'000);
  Transceiver radio(settings);
  radio.receive("AI1;", Millis(0));
  radio.receive("SC1;", Millis(0));
  const std::string out = radio.advance(Millis(1000));
  EXPECT_EQ(out, std::string("IF00014196000     +000000 0002010008 ;") + "IF00014197000     +000000 0002010008 ;");
}

}  // namespace
}  // namespace veltrano::sim
