// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/status_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrano::testing {
namespace {

// A complete reply whose fields are told apart by their characters: 14.250.12
// MHz, offset -1234, RIT on, XIT off, channel 47, transmitting, CW, memory
// channel, split and tone on, tone number 12.
const std::string complete = std::string("IF") + "00014250120" + "*****" + "-1234" + "1" + "0" + "*" + "47" + "1" +
                             "3" + "2" + "0" + "1" + "1" + "12" + "*";

// Positions count from 1 and the fields overlap: frequencyHz is 3 to 13, belowKilohertz 4 to 11,
// frequencyDigits 6 to 12. At full length both ways of counting reach the same characters, so
// memoryChannel and channelNumber are both 47.
StatusFields expectedOfComplete() {
  return {.letters = "IF",
          .emptyChannel = "IF00014250",
          .belowKilohertz = "00142501",
          .frequencyDigits = "1425012",
          .offset = "-123",
          .rit = "1",
          .xit = "0",
          .memoryChannel = "47",
          .channelNumber = "47",
          .transmit = "1",
          .mode = "3",
          .function = "2",
          .split = "1",
          .tone = "1",
          .toneNumber = "12",
          .frequencyHz = "00014250120",
          .offsetHz = "-1234"};
}

// Goes by the table rather than the struct, so a member without a table row is not compared. The
// row's member pointer picks the same field from both sides.
void expectFields(const StatusFields& got, const StatusFields& want) {
  for (const StatusField& f : statusFieldTable()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(got.*f.value, want.*f.value);
  }
}

TEST(StatusFields, CompleteReplyGivesEveryFieldAtItsPosition) {
  // Any other length would shift the fields counted from the right and blur what failed.
  ASSERT_EQ(complete.size(), statusReplyLength);
  expectFields(decodeStatus(complete), expectedOfComplete());
}

TEST(StatusFields, OtherLengthsCutFromTheStartAndFromTheRightDiffer) {
  struct Case {
    const char* name;
    std::string reply;
    StatusFields want;
  };
  // Expected values follow the struct's member order. With twelve characters, 25 fewer than 37,
  // memoryChannel slides from 27 to 2 and reads F0, while channelNumber, counted from the start,
  // lies past the end and is empty. frequencyHz keeps the ten characters that exist.
  const Case cases[] = {
      {"one character more in front: the fields from the start move",
       "IFx" + complete.substr(2),
       {"IF", "Fx00014250", "00014250", "0142501", "-123", "1", "0", "47", "*4", "1", "3", "2", "1", "1", "12",
        "x0001425012", "*-123"}},
      {"one character more behind: the fields from the right move",
       complete + "x",
       {"IF", "F000142501", "00142501", "1425012", "1234", "0", "*", "71", "47", "3", "2", "0", "1", "1", "2*",
        "00014250120", "-1234"}},
      {"the first twelve characters",
       complete.substr(0, 12),
       {"IF", "", "00142501", "1425012", "", "", "", "F0", "", "0", "0", "1", "2", "", "01", "0001425012", ""}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectFields(decodeStatus(c.reply), c.want);
  }
}

TEST(StatusFields, TheTableCheckFindsARepeatedNameAndAFieldOutsideTheReply) {
  // Positions and members differ here, so only the repeated name can fail the check; the next
  // table repeats only the member.
  constexpr StatusField twice[] = {{"mode", 30, 1, Cut::fromRight, &StatusFields::mode},
                                   {"mode", 31, 1, Cut::fromRight, &StatusFields::function}};
  constexpr StatusField oneValueTwice[] = {{"mode", 30, 1, Cut::fromRight, &StatusFields::mode},
                                           {"function", 31, 1, Cut::fromRight, &StatusFields::mode}};
  // Position 37 with width 2 would end at 38, one past the reply; position 0 below lies before the
  // first character, which is 1.
  constexpr StatusField pastTheEnd[] = {{"toneNumber", 37, 2, Cut::fromRight, &StatusFields::toneNumber}};
  constexpr StatusField beforeTheStart[] = {{"letters", 0, 2, Cut::fromStart, &StatusFields::letters}};
  static_assert(!statusTableWellFormed(twice));
  static_assert(!statusTableWellFormed(oneValueTwice));
  static_assert(!statusTableWellFormed(pastTheEnd));
  static_assert(!statusTableWellFormed(beforeTheStart));
  EXPECT_TRUE(statusTableWellFormed(statusFieldTable()));
}

}  // namespace
}  // namespace veltrano::testing
