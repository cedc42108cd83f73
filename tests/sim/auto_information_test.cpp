// With AI1 the radio reports its status by itself whenever it changes.

#include <gtest/gtest.h>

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

TEST(AutoInformation, TheMovingSMeterSendsReports) {
  TransceiverSettings settings;
  settings.meterPeriod = Millis(100);
  Transceiver radio(settings);
  radio.receive("AI1;", Millis(0));
  std::string out;
  int moves = 0;
  for (int t = 100; t <= 5000; t += 100) {
    const int before = radio.state().sMeter;
    out += radio.advance(Millis(t));
    moves += radio.state().sMeter != before ? 1 : 0;
  }
  ASSERT_GT(moves, 0);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(moves) * 38u);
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
