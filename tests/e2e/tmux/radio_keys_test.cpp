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

// The frequency of the VFO A line.
long vfoAFrequency(const ScreenCapture& s) { return frequencyFromField(s.text(4, 48, 10)); }

TEST_F(RadioKeys, TypedFrequencyGoesToVfoA) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("A", 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :"));
  // Letters are not taken; digits and the point are echoed from column 47.
  screen().type("x");
  screen().type("21.305");
  ASSERT_TRUE(screen().waitForTextAt(13, 47, "21.305"));
  EXPECT_EQ(screen().lastScreen().text(13, 53, 3), "   ") << screen().lastScreen().dump();
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, " 21.305.00"));
  ASSERT_TRUE(screen().waitUntil("the message row cleared", [](const ScreenCapture& s) {
    return s.text(13) == std::string(80, ' ');
  }));

  ASSERT_TRUE(openDialog("a", 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :"));
  screen().type("14.195");
  ASSERT_TRUE(screen().waitForTextAt(13, 47, "14.195"));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, " 14.195.00"));

  // Eight characters end the entry without Enter.
  ASSERT_TRUE(openDialog("A", 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :"));
  screen().type("28.49450");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, " 28.494.50"));
}

TEST_F(RadioKeys, ArrowsTuneByTheStepShownInTheStepBox) {
  ASSERT_TRUE(startAtRadioScreen());
  const long start = vfoAFrequency(screen().lastScreen());
  ASSERT_GT(start, 0);

  screen().press("Up");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, frequencyField(start + 1)));

  screen().press("Right");
  ASSERT_TRUE(screen().waitForTextAt(6, 26, "[100  HZ]"));
  screen().press("Right");
  ASSERT_TRUE(screen().waitForTextAt(6, 26, "[1   KHZ]"));

  screen().press("Up");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, frequencyField(start + 1 + 100)));

  screen().press("Left");
  ASSERT_TRUE(screen().waitForTextAt(6, 26, "[100  HZ]"));
  screen().press("Down");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, frequencyField(start + 1 + 100 - 10)));

  screen().press("Left");
  ASSERT_TRUE(screen().waitForTextAt(6, 26, "[10   HZ]"));
  screen().press("Left");  // 10 Hz is the smallest step
  screen().press("Down");
  ASSERT_TRUE(screen().waitForTextAt(4, 48, frequencyField(start + 1 + 100 - 10 - 1)));
  EXPECT_EQ(screen().lastScreen().text(6, 26, 9), "[10   HZ]") << screen().lastScreen().dump();
}

TEST_F(RadioKeys, ModeKeyF4ChoosesCw) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("F4", 1,
                         " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?"));
  screen().type("7");  // not offered: the question stays
  screen().type("3");
  ASSERT_TRUE(screen().waitForTextAt(4, 72, "CW   "));
  ASSERT_TRUE(screen().waitUntil(
      "\"CW\" in light magenta and a plain message row",
      [](const ScreenCapture& s) {
        return cellIs(s, 4, 72, "C", 13, 0) && s.text(13) == std::string(80, ' ') &&
               s.at(13, 40).style.background == 3;
      },
      kScreenTimeout, true));

  ASSERT_TRUE(openDialog("F4", 1, " MODE:"));
  screen().type("1");
  ASSERT_TRUE(screen().waitUntil(
      "\"LSB\" in yellow", [](const ScreenCapture& s) { return cellIs(s, 4, 72, "L", 14, 0); }, kScreenTimeout,
      true));
}

TEST_F(RadioKeys, MemoryChannelKeyF3SwitchesToTheChannel) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("F3", 2, "MEMORY CHANNEL (Enter 2 Digits) ? :"));
  screen().type("x");  // only digits are taken
  screen().type("0");
  ASSERT_TRUE(screen().waitForTextAt(13, 37, "0"));
  screen().type("5");
  ASSERT_TRUE(screen().waitForTextAt(6, 39, "M.CH 05 -"));
  ASSERT_TRUE(screen().waitForTextAt(6, 37, "\u25ba"));
  const ScreenCapture s = screen().lastScreen();
  EXPECT_EQ(s.text(4, 37, 1), " ") << s.dump();
  EXPECT_EQ(s.text(5, 37, 1), " ") << s.dump();
  EXPECT_EQ(s.text(6, 39, 5), "M.CH ") << s.dump();
  EXPECT_EQ(s.text(6, 44, 2), "05") << s.dump();
  EXPECT_EQ(s.text(13), std::string(80, ' ')) << s.dump();
}

TEST_F(RadioKeys, PitchAndNarrowPassband) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().waitForTextAt(8, 20, "CWP-"));

  ASSERT_TRUE(openDialog("P", 2,
                         "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?"));
  screen().type("5");
  ASSERT_TRUE(screen().waitForTextAt(8, 20, "CWP-1000"));
  ASSERT_TRUE(openDialog("p", 2, "CW PITCH:"));
  screen().type("2");
  ASSERT_TRUE(screen().waitForTextAt(8, 20, "CWP-600 "));

  ASSERT_TRUE(openDialog("W", 2, " (D)isplay  or  (S)et  Passband ?"));
  screen().type("S");
  ASSERT_TRUE(screen().waitForTextAt(
      13, 2, "PB WIDTH:  (1) WIDE   (2) MEDIUM   (3) NARROW   (4) HI-CUT   (5) LOW-CUT  ?"));
  screen().type("3");
  // NARROW: six blocks of the left half go black, the right half keeps five
  // white blocks beside the red centre.
  ASSERT_TRUE(screen().waitUntil(
      "the narrow slope graph on row 8",
      [](const ScreenCapture& s) {
        for (int c = 34; c <= 39; ++c)
          if (!cellIs(s, 8, c, kBlock, 0, 0)) return false;
        for (int c = 40; c <= 44; ++c)
          if (!cellIs(s, 8, c, kBlock, 15, 0)) return false;
        if (!cellIs(s, 8, 45, kBlock, 12, 0)) return false;
        for (int c = 46; c <= 50; ++c)
          if (!cellIs(s, 8, c, kBlock, 15, 0)) return false;
        return s.text(8, 51, 7) == "       ";
      },
      kScreenTimeout, true));

  ASSERT_TRUE(openDialog("w", 2, " (D)isplay  or  (S)et  Passband ?"));
  screen().type("s");
  ASSERT_TRUE(screen().waitForTextAt(13, 2, "PB WIDTH:"));
  screen().type("1");  // WIDE: the full graph again
  ASSERT_TRUE(screen().waitUntil(
      "the wide slope graph on row 8",
      [](const ScreenCapture& s) {
        for (int c = 34; c <= 56; ++c)
          if (!cellIs(s, 8, c, kBlock, c == 45 ? 12 : 15, 0)) return false;
        return true;
      },
      kScreenTimeout, true));
}

TEST_F(RadioKeys, ModelNameAndSecondHelpPage) {
  ASSERT_TRUE(startAtRadioScreen());
  // The frame's label already reads TS-850S in blue; the identified model is
  // written over it in black, with a trailing blank.
  const ScreenCapture before = screen().captureWithStyles();
  ASSERT_TRUE(cellIs(before, 10, 49, "T", 1, 7));
  screen().type("Z");
  ASSERT_TRUE(screen().waitUntil(
      "the model name in black on the label row",
      [](const ScreenCapture& s) { return cellIs(s, 10, 49, "T", 0, 7) && s.text(10, 49, 8) == "TS-850S "; },
      kScreenTimeout, true));
  EXPECT_EQ(screen().lastScreen().text(10, 26, 23), "KENWOOD HF TRANSCEIVER ");

  screen().press("PageDown");
  ASSERT_TRUE(screen().waitForTextAt(15, 1, "U KEY: DATABASE UTILITIES"));
  ScreenCapture s = screen().lastScreen();
  EXPECT_EQ(s.text(15, 55, 25), "ALT-A KEY: APPEND LOGBOOK") << s.dump();
  EXPECT_EQ(s.text(17, 1, 27), "Z KEY: MODEL IDENTIFICATION") << s.dump();
  EXPECT_EQ(s.text(21, 55, 23), "  PAGE UP: FIRST SCREEN") << s.dump();
  EXPECT_FALSE(s.contains("F1:  RCVE SOURCE")) << s.dump();
  EXPECT_EQ(s.text(22), std::string(80, ' ')) << s.dump();

  screen().press("PageUp");
  ASSERT_TRUE(screen().waitForTextAt(15, 2, "F1:  RCVE SOURCE"));
  s = screen().lastScreen();
  EXPECT_FALSE(s.contains("U KEY: DATABASE UTILITIES")) << s.dump();
  EXPECT_EQ(s.text(14), std::string(80, ' ')) << s.dump();
  EXPECT_EQ(s.text(24, 60, 20), "PAGE DN: NEXT SCREEN") << s.dump();
}

// The S-meter bar stands only from the SM reply to the next reply (about a
// tenth of a second), so the screen is read as often as tmux allows, and M is
// pressed again if a busy machine let the bar go by unseen.
TEST_F(RadioKeys, MeterKeyShowsTheSMeterBar) {
  // The needle stays where it is (see startRadio), so every SM reply carries
  // the same value.
  ASSERT_TRUE(startAtRadioScreen());
  ScreenCapture seen;
  bool caught = false;
  for (int attempt = 0; attempt < 8 && !caught; ++attempt) {
    screen().type("M");
    const auto until = Clock::now() + Millis(1500);
    while (Clock::now() < until) {
      seen = screen().captureWithStyles();
      if (seen.at(4, 7).glyph == kBlock) {
        caught = true;
        break;
      }
    }
  }
  ASSERT_TRUE(caught) << "no S-meter bar on row 4 after pressing M; the screen shows:\n" << seen.dump();

  // The radio's answer tells how long the bar must be: one block for every
  // two steps of the meter, the first seven white, from the eighth red.
  std::smatch match;
  const std::string trace = radioTrace();
  ASSERT_TRUE(std::regex_search(trace, match, std::regex("SM\\d\\d(\\d\\d);"))) << trace;
  const int value = std::stoi(match[1].str());
  const int blocks = (value + 1) / 2;
  ASSERT_GT(blocks, 0) << "the radio's S-meter reads " << value;
  for (int k = 1; k <= blocks; ++k) {
    EXPECT_TRUE(cellIs(seen, 4, 6 + k, kBlock, k <= 7 ? 15 : 12, 0)) << "block " << k << " of " << blocks;
  }
  EXPECT_EQ(seen.text(4, 7 + blocks, 15 - blocks + 1), std::string(static_cast<std::size_t>(16 - blocks), ' '))
      << "the bar is " << blocks << " blocks long for S-meter " << value << "\n"
      << seen.dump();

  // The next reply takes the bar away again.
  ASSERT_TRUE(screen().waitUntil("the S-meter bar gone",
                                 [](const ScreenCapture& s) { return s.text(4, 7, 16) == std::string(16, ' '); }));
}

}  // namespace
}  // namespace e2e
