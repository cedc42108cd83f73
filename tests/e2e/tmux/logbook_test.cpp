// SPDX-License-Identifier: GPL-3.0-or-later
// The logbook as an operator uses it: a contact logged with Alt-E, seen in
// the session list, appended to logbook.lgb and listed from it; then the
// date and time over the radio's title.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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

  // Alt-A says how many it wrote (a second press writes nothing again).
  const std::string logbook = directory() + "/logbook.lgb";
  const std::regex line("W1AW, 14\\.195\\.00,USB,[0-9-]{10},[0-9:]{8},599,worked  at last\r\n");
  ASSERT_TRUE(screen().sendUntil("M-a", {{13, 1, " 1 CONTACT WRITTEN TO logbook.lgb "}}));
  ASSERT_TRUE(std::regex_match(fileBytes(logbook), line)) << "logbook.lgb holds: " << fileBytes(logbook);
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
    return s.text(10, 26, 6) == "      " && std::regex_match(s.text(10, 32, 10), kDate) && s.text(10, 42, 1) == " " &&
           std::regex_match(s.text(10, 43, 8), kTime) && s.text(10, 51, 5) == "     ";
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

// The logbook kept through what an operator meets: a radio that reports
// while a question waits, a link that drops, a file damaged by hand.
class LogbookKept : public VeltranoTest {
 protected:
  // Alt-E with its three answers, each seen on the message row first; in
  // the test's pane unless another is named.
  ::testing::AssertionResult logContact(const std::string& call, const std::string& report) {
    return logContactIn(screen(), call, report);
  }
  static ::testing::AssertionResult logContactIn(TmuxSession& pane, const std::string& call,
                                                 const std::string& report) {
    if (auto r = pane.sendUntil("M-e", {{13, 1, " ENTER CALLSIGN : "}}); !r) return r;
    for (const auto& [typed, prompt] : {std::pair{call, " ENTER CALLSIGN : "},
                                        {report, " Signal Report (RST): "},
                                        {std::string("ok"), " NOTES (60 chars max): "}}) {
      if (auto r = pane.waitForScreen({{13, 1, prompt}}); !r) return r;
      pane.type(typed);
      if (auto r = pane.waitForScreen({{13, 1, prompt + typed}}); !r) return r;
      pane.press("Enter");
    }
    return pane.waitForScreen({notShown(13, "NOTES")});
  }
  // Another copy of the program in the test's directory, each on the
  // simulated radio built into it, in a pane of its own; it notes its
  // process id in NAME.pid.
  ::testing::AssertionResult startCopy(TmuxSession& pane, const std::string& name) {
    const char* script = "d=$1; shift; cd \"$d\" && echo $$ > \"$d/$0.pid\" && exec \"$@\"";
    SessionOptions options;
    options.command = {"sh", "-c", script, name, directory(), VELTRANO_E2E_PROGRAM, "--simulator"};
    if (auto r = pane.start(options); !r) return r;
    if (auto r = pane.waitForScreen({{22, 3, " Which Comport is your IF-232C connected to ?"}}); !r) return r;
    pane.type("1");
    return pane.waitUntil("the radio screen with VFO A and its frequency", [](const ScreenCapture& s) {
      return s.text(4, 39, 9) == "VFO A  - " && frequencyFromField(s.text(4, 48, 10)) > 0;
    });
  }
  std::string file(const std::string& name) { return fileBytes(directory() + "/" + name); }
  int lines(const std::string& name) {
    const std::string text = file(name);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
};

// The radio scans fast, so its own status reports (one a step, about 30 a
// second) keep coming while a question waits; the question and what was
// typed stay whole on every screen read. That reports came is seen on the
// screen itself: the scanned frequency moves on under the open dialog.
TEST_F(LogbookKept, TheCallSignIsTypedWhileTheRadioReportsAndThePromptStaysWhole) {
  ASSERT_TRUE(startAtRadioScreen({"--scan-ms", "30"}));
  ASSERT_TRUE(screen().sendUntil("F9", {{3, 72, "SCAN"}}));
  const auto frequencyMovesUnder = [&](const std::string& row13, const char* what) {
    // What was just typed is on the row first; from then on it must stay.
    EXPECT_TRUE(screen().waitForScreen({{13, 1, row13}}));
    std::string lastFrequency = screen().capture().text(4, 48, 10);
    int moves = 0, reads = 0;
    std::string broken;
    const auto result = screen().waitUntil(what, [&](const ScreenCapture& s) {
      ++reads;
      if (s.text(13, 1, static_cast<int>(row13.size())) != row13 && broken.empty()) broken = s.text(13, 1, 80);
      if (s.text(4, 48, 10) != lastFrequency) {
        lastFrequency = s.text(4, 48, 10);
        ++moves;
      }
      return moves >= 2;
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(broken, "") << "row 13 lost the question in one of " << reads << " reads";
  };
  ASSERT_TRUE(openDialog("F4", 1, " MODE:  (1) LSB"));
  frequencyMovesUnder(" MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?",
                      "the frequency to move twice under the mode question");
  screen().type("2");
  ASSERT_TRUE(screen().waitForScreen({notShown(13, "MODE:")}));

  ASSERT_TRUE(openDialog("M-e", 1, " ENTER CALLSIGN : "));
  std::string typed;
  for (const char c : std::string("W1AW")) {
    screen().type(std::string(1, c));
    typed += c;
    frequencyMovesUnder(" ENTER CALLSIGN : " + typed, "the frequency to move twice under the call sign question");
  }
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " Signal Report (RST): "}}));
  screen().type("599");
  frequencyMovesUnder(" Signal Report (RST): 599", "the frequency to move twice under the report question");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 1, " NOTES (60 chars max): "}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({notShown(13, "NOTES")}));
  ASSERT_TRUE(screen().sendUntil("F9", {{3, 72, "    "}}));
}

// Three contacts, then the terminal hangs up (an SSH link that drops): the
// next start offers them back, and Alt-A appends exactly those three, once
// however often it is pressed.
TEST_F(LogbookKept, ContactsSurviveAHangUpAndAreAppendedOnce) {
  ASSERT_TRUE(startRadio());
  // The program twice in the same pane, each noting its process id.
  const char* script =
      "d=$1; shift\n"
      "sh -c 'echo $$ > \"$0/first.pid\"; exec \"$@\"' \"$d\" \"$@\"\n"
      "sh -c 'echo $$ > \"$0/second.pid\"; exec \"$@\"' \"$d\" \"$@\"\n"
      "read more\n";
  ASSERT_TRUE(startCommand({"sh", "-c", script, "sh", directory(), VELTRANO_E2E_PROGRAM, "--com1", radioLink()}));
  ASSERT_TRUE(chooseComPort1());
  for (const char* call : {"K1ABC", "K2DEF", "K3GHI"}) ASSERT_TRUE(logContact(call, "59"));
  EXPECT_EQ(lines("logbook.jnl"), 3);  // on disk as each entry completed
  EXPECT_FALSE(std::filesystem::exists(directory() + "/logbook.lgb"));
  const std::string journal = file("logbook.jnl");

  const int first = std::atoi(file("first.pid").c_str());
  ASSERT_GT(first, 0);
  ASSERT_EQ(::kill(first, SIGHUP), 0);
  ASSERT_TRUE(screen().waitForScreen({{22, 3, " Which Comport is your IF-232C connected to ?  Comport (1)"}}));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().waitForScreen(
      {{13, 1, " 3 CONTACTS OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM "}}));

  ASSERT_TRUE(screen().sendUntil("M-a", {{13, 1, " 3 CONTACTS WRITTEN TO logbook.lgb "}}));
  EXPECT_EQ(file("logbook.lgb"), journal);
  EXPECT_FALSE(std::filesystem::exists(directory() + "/logbook.jnl"));
  ASSERT_TRUE(screen().sendUntil("M-a", {{13, 1, " NO NEW CONTACTS - logbook.lgb HOLDS THEM ALL "}}));
  EXPECT_EQ(file("logbook.lgb"), journal);
  EXPECT_EQ(lines("logbook.lgb"), 3);
}

// Two copies of the program in one directory, each on a radio of its own:
// each keeps its contacts, the first saves its own, the second is killed
// before it saves; a copy started after takes back only the second's, and
// logbook.lgb ends with every contact exactly once.
TEST_F(LogbookKept, TwoCopiesInOneDirectoryKeepEveryContactOnce) {
  namespace fs = std::filesystem;
  fs::create_directories(directory() + "/second");
  fs::create_directories(directory() + "/third");
  TmuxSession second(directory() + "/second"), third(directory() + "/third");
  ASSERT_TRUE(startCopy(screen(), "first"));
  ASSERT_TRUE(startCopy(second, "second"));
  ASSERT_TRUE(logContact("K1ABC", "59"));
  ASSERT_TRUE(logContactIn(second, "K2DEF", "57"));
  ASSERT_TRUE(logContact("K3GHI", "55"));
  EXPECT_EQ(lines("logbook.jnl"), 2);
  EXPECT_EQ(lines("logbook.2.jnl"), 1);

  ASSERT_TRUE(screen().sendUntil("M-a", {{13, 1, " 2 CONTACTS WRITTEN TO logbook.lgb "}}));
  const int secondPid = std::atoi(file("second.pid").c_str());
  ASSERT_GT(secondPid, 0);
  ASSERT_EQ(::kill(secondPid, SIGKILL), 0);
  ASSERT_TRUE(
      second.waitUntil("the second copy to end", [&](const ScreenCapture&) { return ::kill(secondPid, 0) != 0; }));

  ASSERT_TRUE(startCopy(third, "third"));
  ASSERT_TRUE(
      third.waitForScreen({{13, 1, " 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.2.jnl - ALT-A SAVES THEM "}}));
  ASSERT_TRUE(third.sendUntil("M-a", {{13, 1, " 1 CONTACT WRITTEN TO logbook.lgb "}}));
  for (TmuxSession* pane : {&screen(), &third}) EXPECT_EQ(pane->quitWithQ(), 0);
  const std::string logbook = file("logbook.lgb");
  for (const char* call : {"K1ABC", "K2DEF", "K3GHI"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(std::count(logbook.begin(), logbook.end(), '\n'), 3);
    EXPECT_NE(logbook.find(std::string(call) + ","), std::string::npos) << logbook;
    EXPECT_EQ(logbook.find(std::string(call) + ","), logbook.rfind(std::string(call) + ",")) << logbook;
  }
  EXPECT_FALSE(fs::exists(directory() + "/logbook.jnl"));
  EXPECT_FALSE(fs::exists(directory() + "/logbook.2.jnl"));
}

// A logbook edited by hand: a line of six fields, a blank line, a line
// ended by a line feed alone, an open quote. Every other contact is listed
// in its place, the damaged lines as such.
TEST_F(LogbookKept, ADamagedLineLeavesEveryOtherContactListed) {
  {
    std::ofstream out(directory() + "/logbook.lgb", std::ios::binary);
    out << "K1ABC, 14.195.00,USB,12-20-2026,21:05:09,59,first\r\n"
        << "K2DEF, 14.200.00,USB,12-20-2026,21:06:00,57\r\n"
        << "\r\n"
        << "K3GHI,  7.050.00,CW,12-20-2026,21:07:00,599,lf only\n"
        << "K4JKL, 14.210.00,USB,12-20-2026,21:08:00,\"59,open quote\r\n"
        << "K5MNO, 21.300.00,USB,12-20-2026,21:09:00,55,last\r\n";
  }
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().sendUntil("M-d", {{1, 1, " LOGBOOK 200 Entries Max."}, {1, 69, " END OF LOG "}}));
  ASSERT_TRUE(screen().waitForScreen({{4, 1, " 0 "},
                                      {4, 70, "K1ABC"},
                                      {5, 1, "NOTES: first"},
                                      {6, 1, " 1 "},
                                      {6, 10, "DAMAGED LINE - NOT READ AS A CONTACT"},
                                      {7, 1, "LINE 2: K2DEF, 14.200.00,USB,12-20-2026,21:06:00,57"},
                                      {8, 70, "K3GHI"},
                                      {9, 1, "NOTES: lf only"},
                                      {10, 10, "DAMAGED LINE - NOT READ AS A CONTACT"},
                                      {11, 1, "LINE 5: K4JKL"},
                                      {12, 1, " 4 "},
                                      {12, 70, "K5MNO"},
                                      {13, 1, "NOTES: last"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}}));
}

}  // namespace
}  // namespace e2e
