// SPDX-License-Identifier: GPL-3.0-or-later
// The radio screen's status lines as the running program draws them from the
// radio's IF replies: VFO A on a typed frequency.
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

}  // namespace
}  // namespace e2e
