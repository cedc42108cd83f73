// The radio screen's status lines as the running program draws them from the
// radio's IF replies: a VFO on a typed frequency, and an empty memory channel.
#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

using RadioScreen = VeltranoTest;

const std::string kBlankRow(80, ' ');

TEST_F(RadioScreen, VfoAOnTwentyMetresInUsb) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("A", 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :"));
  screen().type("14.25");
  ASSERT_TRUE(screen().waitForScreen({{13, 47, "14.25"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({
      {4, 37, "\u25ba VFO A  -  14.250.00"},
      {4, 72, "USB  "},
      {5, 37, " "},
      {6, 37, " "},
      {13, 1, kBlankRow},
  }));
  EXPECT_TRUE(screen().waitForStyles({
      {4, 37, "\u25ba", 11, 0},
      {4, 39, "V", 15, 0},
      {4, 43, "A", 11, 0},
      {4, 47, " ", 11, 0},
      {4, 49, "1", 15, 0},
      {4, 57, "0", 15, 0},
      {4, 72, "U", 10, 0},
      {4, 74, "B", 10, 0},
  }));
}

// The simulated radio's memories start empty: the channel's line shows the
// empty-channel pattern and no tone.
TEST_F(RadioScreen, EmptyMemoryChannel) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("F3", 2, "MEMORY CHANNEL (Enter 2 Digits) ? :"));
  screen().type("0");
  ASSERT_TRUE(screen().waitForScreen({{13, 37, "0 "}}));
  screen().type("5");
  ASSERT_TRUE(screen().waitForScreen({
      {6, 37, "\u25ba M.CH 05 -   .   .                "},
      {4, 37, " "},
      {5, 37, " "},
      {8, 61, std::string(15, ' ')},
      {13, 1, kBlankRow},
  }));
  EXPECT_TRUE(screen().waitForStyles({
      {6, 39, "M", 15, 0},
      {6, 44, "0", 11, 0},
      {6, 46, " ", 11, 0},
      {6, 47, "-", 11, 0},
      {6, 51, ".", 7, 0},
      {6, 55, ".", 7, 0},
  }));
}

}  // namespace
}  // namespace e2e
