// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the radio screen, typed into the running program and checked
// on the screen once the radio has answered.
//
// The program acts on one key per cycle and throws away keys typed while the
// previous command was on its way, so each key is typed only after the screen
// shows the effect of the one before.
#include <gtest/gtest.h>

#include <regex>

#include "radio_fixture.h"

namespace e2e {
namespace {

using RadioKeys = VeltranoTest;

const std::string kBlock = "\u25a0";
const std::string kBlankRow(80, ' ');
const std::string kFrequencyQuestion = "ENTER VFO:A FREQUENCY (use one decimal pt) :";

TEST_F(RadioKeys, TypedFrequencyGoesToVfoA) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("A", 2, kFrequencyQuestion));
  // Letters are not taken; digits and the point are echoed from column 47.
  screen().type("x");
  screen().type("21.305");
  ASSERT_TRUE(screen().waitForScreen({{13, 47, "21.305   "}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{4, 39, "VFO A  -  21.305.00"}, {13, 1, kBlankRow}}));

  ASSERT_TRUE(openDialog("a", 2, kFrequencyQuestion));
  screen().type("14.195");
  ASSERT_TRUE(screen().waitForScreen({{13, 47, "14.195"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, " 14.195.00"}, {13, 1, kBlankRow}}));

  // The eighth character ends the entry without Enter.
  ASSERT_TRUE(openDialog("A", 2, kFrequencyQuestion));
  screen().type("28.49450");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, " 28.494.50"}, {13, 1, kBlankRow}}));
}

TEST_F(RadioKeys, ArrowsTuneByTheStepShownInTheStepBox) {
  ASSERT_TRUE(startAtRadioScreen());
  const long start = frequencyFromField(screen().lastScreen().text(4, 48, 10));
  ASSERT_GT(start, 0) << screen().lastScreen().dump();

  screen().press("Up");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, frequencyField(start + 1)}}));

  screen().press("Right");
  ASSERT_TRUE(screen().waitForScreen({{6, 26, "[100  HZ]"}}));
  screen().press("Right");
  ASSERT_TRUE(screen().waitForScreen({{6, 26, "[1   KHZ]"}}));

  screen().press("Up");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, frequencyField(start + 1 + 100)}}));

  screen().press("Left");
  ASSERT_TRUE(screen().waitForScreen({{6, 26, "[100  HZ]"}}));
  screen().press("Down");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, frequencyField(start + 1 + 100 - 10)}}));

  screen().press("Left");
  ASSERT_TRUE(screen().waitForScreen({{6, 26, "[10   HZ]"}}));
  // 10 Hz is the smallest step: Left changes nothing, so the help pages,
  // which can be asked for twice, show when the program has dealt with it.
  screen().press("Left");
  ASSERT_TRUE(screen().sendUntil("PageDown", {{15, 1, "U KEY: DATABASE UTILITIES"}}));
  ASSERT_TRUE(screen().sendUntil("PageUp", {{15, 2, "F1:  RCVE SOURCE"}}));
  screen().press("Down");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, frequencyField(start + 1 + 100 - 10 - 1)}, {6, 26, "[10   HZ]"}}));
}

TEST_F(RadioKeys, ModeKeyF4ChoosesCw) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("F4", 1, " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?"));
  // "7" is not offered: the question stays, and the dialog throws away what
  // was typed behind it, so the "3" may have to come again. (A second "3"
  // reaching the radio screen is a key without a meaning there.)
  screen().type("7");
  ASSERT_TRUE(screen().sendUntil("3", {{4, 72, "CW   "}, {13, 1, kBlankRow}}));
  EXPECT_TRUE(screen().waitForStyles({{4, 72, "C", 13, 0}, {4, 73, "W", 13, 0}, {13, 40, " ", 3, 3}}));

  ASSERT_TRUE(openDialog("F4", 1, " MODE:"));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{4, 72, "LSB  "}, {13, 1, kBlankRow}}));
  EXPECT_TRUE(screen().waitForStyles({{4, 72, "L", 14, 0}}));
}

TEST_F(RadioKeys, MemoryChannelKeyF3SwitchesToTheChannel) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("F3", 2, "MEMORY CHANNEL (Enter 2 Digits) ? :"));
  screen().type("x");  // only digits are taken
  screen().type("0");
  ASSERT_TRUE(screen().waitForScreen({{13, 37, "0 "}}));
  screen().type("5");
  // The simulated radio's memories start empty: the channel's line shows the
  // empty-channel pattern and no tone.
  ASSERT_TRUE(screen().waitForScreen({
      {6, 37, "\u25ba M.CH 05 -   .   .                "},  // the marker moves to the memory line
      {4, 37, " "},
      {5, 37, " "},
      {8, 61, std::string(15, ' ')},
      {13, 1, kBlankRow},
  }));
  EXPECT_TRUE(screen().waitForStyles({
      {6, 39, "M", 15, 0},
      {6, 44, "0", 11, 0},
      {6, 47, "-", 11, 0},
      {6, 51, ".", 7, 0},
      {6, 55, ".", 7, 0},
  }));
}

TEST_F(RadioKeys, PitchAndNarrowPassband) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().waitForScreen({{8, 20, "CWP-"}}));

  ASSERT_TRUE(openDialog("P", 2, "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?"));
  screen().type("5");
  ASSERT_TRUE(screen().waitForScreen({{8, 20, "CWP-1000"}, {13, 1, kBlankRow}}));
  ASSERT_TRUE(openDialog("p", 2, "CW PITCH:"));
  screen().type("2");
  ASSERT_TRUE(screen().waitForScreen({{8, 20, "CWP-600 "}, {13, 1, kBlankRow}}));

  ASSERT_TRUE(openDialog("W", 2, " (D)isplay  or  (S)et  Passband ?"));
  screen().type("S");
  ASSERT_TRUE(
      screen().waitForScreen({{13, 2, "PB WIDTH:  (1) WIDE   (2) MEDIUM   (3) NARROW   (4) HI-CUT   (5) LOW-CUT  ?"}}));
  screen().type("3");
  // NARROW: six blocks of the left half go black, the right half keeps five
  // white blocks beside the red centre.
  std::vector<Styled> narrow;
  for (int c = 34; c <= 39; ++c) narrow.push_back({8, c, kBlock, 0, 0});
  for (int c = 40; c <= 44; ++c) narrow.push_back({8, c, kBlock, 15, 0});
  narrow.push_back({8, 45, kBlock, 12, 0});
  for (int c = 46; c <= 50; ++c) narrow.push_back({8, c, kBlock, 15, 0});
  for (int c = 51; c <= 57; ++c) narrow.push_back({8, c, " ", 0, 0});
  ASSERT_TRUE(screen().waitForStyles(narrow));

  ASSERT_TRUE(openDialog("w", 2, " (D)isplay  or  (S)et  Passband ?"));
  screen().type("s");
  ASSERT_TRUE(screen().waitForScreen({{13, 2, "PB WIDTH:"}}));
  screen().type("1");  // WIDE: the full graph again
  std::vector<Styled> wide;
  for (int c = 34; c <= 56; ++c) wide.push_back({8, c, kBlock, c == 45 ? 12 : 15, 0});
  wide.push_back({8, 57, " ", 0, 0});
  ASSERT_TRUE(screen().waitForStyles(wide));
}

TEST_F(RadioKeys, ModelNameAndSecondHelpPage) {
  ASSERT_TRUE(startAtRadioScreen());
  // The frame's label already reads TS-850S in blue; the identified model is
  // written over it in black, with a trailing blank.
  ASSERT_TRUE(screen().waitForStyles({{10, 49, "T", 1, 7}}));
  screen().type("Z");
  ASSERT_TRUE(screen().waitForStyles({{10, 49, "T", 0, 7}, {10, 55, "S", 0, 7}, {10, 56, " ", 0, 7}}));
  EXPECT_TRUE(screen().waitForScreen({{10, 26, "KENWOOD HF TRANSCEIVER TS-850S "}}));

  ASSERT_TRUE(screen().sendUntil("PageDown", {
                                                 {15, 1, "U KEY: DATABASE UTILITIES"},
                                                 {15, 55, "ALT-A KEY: APPEND LOGBOOK"},
                                                 {17, 1, "Z KEY: MODEL IDENTIFICATION"},
                                                 {18, 1, "! KEY: RESET PROGRAM"},
                                                 {21, 55, "  PAGE UP: FIRST SCREEN"},
                                                 {14, 1, kBlankRow},
                                                 {22, 1, kBlankRow},
                                                 {24, 1, kBlankRow},
                                                 notShown(0, "F1:  RCVE SOURCE"),
                                             }));

  ASSERT_TRUE(screen().sendUntil("PageUp", {
                                               {15, 2, "F1:  RCVE SOURCE"},
                                               {24, 60, "PAGE DN: NEXT SCREEN"},
                                               {14, 1, kBlankRow},
                                               notShown(0, "U KEY: DATABASE UTILITIES"),
                                               notShown(0, "ALT-"),
                                           }));
}

// The S-meter bar stands only from the SM reply to the next reply (a tenth of
// a second or so), so the screen is read as often as tmux allows, and M is
// pressed again if a busy machine let the bar go by unseen.
TEST_F(RadioKeys, MeterKeyShowsTheSMeterBar) {
  // The needle stays where it is (see startRadio), so every SM reply carries
  // the same value.
  ASSERT_TRUE(startAtRadioScreen());
  const std::regex sMeterReply("SM\\d\\d(\\d\\d);");
  int value = -1;
  int blocks = -1;
  ScreenCapture seen;
  bool caught = false;
  for (int attempt = 0; attempt < 8 && !caught; ++attempt) {
    screen().type("M");
    const auto until = Clock::now() + Millis(1500);
    while (!caught && Clock::now() < until) {
      // The radio's answer tells how long the bar must be: one block for
      // every two steps of the meter.
      std::smatch match;
      const std::string trace = radioTrace();
      if (value < 0 && std::regex_search(trace, match, sMeterReply)) {
        value = std::stoi(match[1].str());
        blocks = (value + 1) / 2;
      }
      seen = screen().captureWithStyles();
      // A capture may catch the bar half drawn; only the whole bar counts.
      caught = blocks > 0 && seen.text(4, 7, 16) == [&] {
        std::string bar;
        for (int k = 0; k < 16; ++k) bar += k < blocks ? kBlock : " ";
        return bar;
      }();
    }
  }
  ASSERT_GT(value, 0) << "the radio sent no S-meter reading:\n" << radioTrace();
  ASSERT_TRUE(caught) << "no bar of " << blocks << " blocks on row 4 for S-meter " << value
                      << " after pressing M; the screen shows:\n"
                      << seen.dump();
  // The first seven blocks are white, from the eighth on they are red.
  for (int k = 1; k <= blocks; ++k) {
    const Styled block{4, 6 + k, kBlock, k <= 7 ? 15 : 12, 0};
    EXPECT_TRUE(holds(seen, block)) << describe(block, seen) << " (block " << k << " of " << blocks << ")";
  }

  // The next reply takes the bar away again.
  EXPECT_TRUE(screen().waitForScreen({{4, 7, std::string(16, ' ')}}));
}

}  // namespace
}  // namespace e2e
