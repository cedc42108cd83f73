// SPDX-License-Identifier: GPL-3.0-or-later
// A radio that misbehaves: silent for a while, answering errors and losing
// characters, or gone in the middle of the run. The program carries on,
// shows the radio once it answers, and always ends with the terminal as it was.
#include <gtest/gtest.h>

#include "radio_fixture.h"

namespace e2e {
namespace {

using Faults = VeltranoTest;

// Q, until the program has ended (a key typed while the radio's answers are
// awaited is thrown away), with exit status 0.
::testing::AssertionResult quitsCleanly(TmuxSession& screen) {
  int status = -1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    screen.type("Q");
    if (screen.waitForExit(status, Millis(3000))) break;
  }
  if (status != 0) return ::testing::AssertionFailure() << "exit status " << status;
  return ::testing::AssertionSuccess();
}

TEST_F(Faults, ARadioSilentForAWhileIsShownOnceItAnswers) {
  // Every second command is ignored and the radio then says nothing for 1.5 s.
  // The program asks for the radio's state with every key, so the keys the
  // operator presses bring the screen once the radio listens again.
  ASSERT_TRUE(startRadio({"--silent-every", "2", "--silent-ms", "1500"}));
  ASSERT_TRUE(startProgram());
  screen().type("1");
  ASSERT_TRUE(
      screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}, {4, 39, "VFO A  - "}}, 8, Millis(2500)));
  ASSERT_TRUE(screen().sendUntil("PageUp", {{15, 2, "F1:  RCVE SOURCE"}}, 5, Millis(4000)));
  EXPECT_TRUE(quitsCleanly(screen()));
}

TEST_F(Faults, ErrorAnswersAndLostCharactersThenGoodReplies) {
  // One character in a hundred lost: now and then a reply comes garbled.
  ASSERT_TRUE(startRadio({"--error-every", "3", "--busy-every", "5", "--drop-every", "100"}));
  ASSERT_TRUE(startProgram());
  screen().type("1");
  // Garbled replies come and go; the screen still comes to show the radio.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{4, 39, "VFO A  - "}, {12, 28, "KENWOOD VELTRANO"}}, 8, Millis(2500)));
  for (const char* key : {"Up", "Down", "PageDown", "PageUp"}) screen().press(key);
  // Through the garbled replies the program goes on taking keys, and the
  // radio screen stays.
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}, {12, 28, "KENWOOD VELTRANO"}}, 8,
                                 Millis(2500)));
  ASSERT_TRUE(
      screen().sendUntil("PageUp", {{15, 2, "F1:  RCVE SOURCE"}, {12, 28, "KENWOOD VELTRANO"}}, 8, Millis(2500)));
  EXPECT_TRUE(quitsCleanly(screen()));
}

TEST_F(Faults, ARadioThatGoesAwayIsOpenedAgainOnceItIsBack) {
  ASSERT_TRUE(startAtRadioScreen());
  stopRadio();
  // The port's hang-up is seen without a key; the radio screen stays.
  ASSERT_TRUE(screen().waitForScreen(
      {{14, 1, " " + radioLink() + " HAS GONE - OPENING IT AGAIN EVERY SECOND "}, {12, 28, "KENWOOD VELTRANO"}}));
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(screen().waitUntil("the port opened again and row 14 empty", [](const ScreenCapture& s) {
    return s.text(14).find_first_not_of(' ') == std::string::npos && s.text(4, 39, 9) == "VFO A  - ";
  }));
  EXPECT_TRUE(quitsCleanly(screen()));
}

}  // namespace
}  // namespace e2e
