// The logbook as an operator uses it: a contact logged with Alt-E, seen in
// the session list, appended to logbook.lgb and listed from it; then the
// date and time over the radio's title.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "radio_fixture.h"

namespace e2e {
namespace {

using Logbook = VeltranoTest;

const std::string kTitle = "KENWOOD HF TRANSCEIVER TS-850S";
const std::regex kDate("[01][0-9]-[0-3][0-9]-20[0-9][0-9]");
const std::regex kTime("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Logbook, ContactLoggedListedAppendedAndListedFromTheFile) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(openDialog("A", 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :"));
  screen().type("14.195");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{4, 48, " 14.195.00"}, {4, 72, "USB"}}));

  ASSERT_TRUE(openDialog("M-e", 1, " ENTER CALLSIGN : "));
  screen().type("W1AW");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " ENTER CALLSIGN : W1AW"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " Signal Report (RST): "}}));
  screen().type("599");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " Signal Report (RST): 599"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " NOTES (60 chars max): "}}));
  screen().type("worked, at last");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " NOTES (60 chars max): worked, at last"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({notShown(13, "NOTES")}));

  // The session list: the frequency with its leading blank.
  ASSERT_TRUE(screen().sendUntil("M-v", {{1, 1, " SESSION LOG "}, {1, 65, " END OF SESSION "}}));
  ASSERT_TRUE(screen().waitForScreen({{4, 1, " 0 "},
                                      {4, 37, " 14.195.00"},
                                      {4, 51, "USB"},
                                      {4, 60, "599"},
                                      {4, 70, "W1AW"},
                                      {5, 1, "NOTES: worked  at last"},
                                      {2, 20, "PRESS ANY KEY TO RETURN TO RADIO DISPLAY"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {4, 48, " 14.195.00"}}));

  // Alt-A shows nothing: the file tells. A key typed before the program
  // waits for it is thrown away, so it is sent again if nothing came.
  const std::string logbook = directory() + "/logbook.lgb";
  const std::regex line("W1AW, 14\\.195\\.00,USB,[0-9-]{10},[0-9:]{8},599,worked  at last\r\n");
  bool appended = false;
  for (int attempt = 0; attempt < 5 && !appended; ++attempt) {
    screen().press("M-a");
    for (int i = 0; i < 100 && !appended; ++i) {
      appended = std::regex_match(fileBytes(logbook), line);
      if (!appended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_TRUE(appended) << "logbook.lgb holds: " << fileBytes(logbook);
  const std::string bytes = fileBytes(logbook);
  EXPECT_TRUE(std::regex_match(bytes.substr(20, 10), kDate)) << bytes;
  EXPECT_TRUE(std::regex_match(bytes.substr(31, 8), kTime)) << bytes;

  // The logbook from the file: the frequency without its leading blank.
  ASSERT_TRUE(screen().sendUntil("M-d", {{1, 1, " LOGBOOK 200 Entries Max."}, {1, 69, " END OF LOG "}}));
  ASSERT_TRUE(screen().waitForScreen({{4, 1, " 0 "},
                                      {4, 10, bytes.substr(20, 10)},
                                      {4, 24, bytes.substr(31, 8)},
                                      {4, 37, "14.195.00 "},
                                      {4, 70, "W1AW"},
                                      {5, 1, "NOTES: worked  at last"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {4, 48, " 14.195.00"}}));
  EXPECT_EQ(fileBytes(logbook), bytes);  // listing it changes nothing
}

TEST_F(Logbook, DateAndTimeOverTheTitleThenTheTitleAgain) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().waitForScreen({{10, 26, kTitle}}));
  const auto dateShown = [](const ScreenCapture& s) {
    return s.text(10, 26, 6) == "      " && std::regex_match(s.text(10, 32, 10), kDate) &&
           s.text(10, 42, 1) == " " && std::regex_match(s.text(10, 43, 8), kTime) && s.text(10, 51, 5) == "     ";
  };
  bool shown = false;
  for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
    screen().press("M-t");
    shown = screen().waitUntil("the date and time on row 10", dateShown, std::chrono::milliseconds(1400));
  }
  ASSERT_TRUE(shown) << screen().lastScreen().text(10, 1, 80);
  ASSERT_TRUE(screen().waitForScreen({{10, 26, kTitle}}));
  EXPECT_TRUE(screen().waitForStyles({{10, 26, "K", 1, 7}, {10, 55, "S", 1, 7}}));
}

}  // namespace
}  // namespace e2e
