// SPDX-License-Identifier: GPL-3.0-or-later
// The memory-channel database as an operator uses it: a channel entered into
// a new memory file, the file loaded into the radio, the channel recalled.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "database_texts.h"
#include "process.h"
#include "radio_fixture.h"

namespace e2e {
namespace {

using Database = VeltranoTest;

// 100 channels, 14.000 to 14.099 MHz, with notes.
std::string hundredChannels() {
  std::string text;
  for (int ch = 0; ch < 100; ++ch) {
    char line[64];
    std::snprintf(line, sizeof line, "0, ,%02d,%011d,2,0,0,01, ,note %d\r\n", ch, 14'000'000 + 1'000 * ch, ch);
    text += line;
  }
  return text;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The same channels without their notes, as the radio holds them.
std::string withoutNotes(std::string text) {
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out += line.substr(0, line.rfind(',') + 1) + "\r\n";
  return out;
}

TEST_F(Database, ChannelEnteredSavedLoadedAndRecalled) {
  ASSERT_TRUE(startAtRadioScreen());
  ASSERT_TRUE(screen().sendUntil("U", {{18, 28, "(1) Load Memory File"}, {21, 28, "(4) Return"}}));

  screen().type("2");
  ASSERT_TRUE(screen().waitForScreen({{1, 1, " DATABASE FILE:"}, {2, 1, kFileQuestion}}));
  screen().type("evening");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{1, 17, "evening.str"}, {2, 1, kAcceptQuestion}}));
  screen().type("Y");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kChannelQuestion}, {9, 1, "05"}, {4, 62, " 80 "}}));

  screen().type("05");
  ASSERT_TRUE(screen().waitForScreen({{2, 2, "ENTER FREQUENCY (use one decimal pt) :"}}));
  screen().type("14.195");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 2, "MODE:  (1) LSB   (2) USB"}}));
  screen().type("2");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, " MEMORY CHANNEL LOCKOUT     (0)   No    (1)   Yes   ?"}}));
  screen().type("0");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, " NOTES (70 chars max):  "}}));
  screen().type("DX, window");
  ASSERT_TRUE(screen().waitForScreen({{2, 25, "DX, window"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{9, 3, " 14.19500 USB"}, {2, 1, kChannelQuestion}}));
  screen().type("S");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {15, 2, "F1:  RCVE SOURCE"}}));
  ASSERT_TRUE(std::filesystem::exists(directory() + "/evening.str"));

  // Load it into the radio.
  ASSERT_TRUE(screen().sendUntil("U", {{18, 28, "(1) Load Memory File"}}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
  screen().type("evening");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
  screen().type("y");
  ASSERT_TRUE(screen().waitForScreen(
      {{2, 1, " PRESS ANY KEY TO RESUME "}, {2, 58, " evening.str : CLOSED "}, {9, 3, " 14.19500 USB"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {4, 39, "VFO A  - "}}));
  EXPECT_NE(radioTrace().find("MW0 050001419500020001 ;"), std::string::npos) << radioTrace();
  EXPECT_EQ(radioTrace().find("?;"), std::string::npos) << radioTrace();

  // The radio's channel 05 holds it, and the notes show while it is in use.
  ASSERT_TRUE(openDialog("F3", 2, "MEMORY CHANNEL (Enter 2 Digits) ? :"));
  screen().type("05");
  ASSERT_TRUE(
      screen().waitForScreen({{6, 37, "\u25ba M.CH 05 - 14.195.00"}, {6, 72, "USB"}, {13, 2, "MCHL 05: DX  window"}}));
}

// A memory file with a radio command inside a field: the record is left
// out, named on the screen, and the radio never transmits.
TEST_F(Database, ACommandInAFileNeverReachesTheRadio) {
  ASSERT_TRUE(startAtRadioScreen());
  std::ofstream(directory() + "/tx.str", std::ios::binary) << "0, ,05,00014;TX;00,2,0,0,01, ,x\r\n"
                                                              "0, ,07,00007050000,3,0,0,01, ,good\r\n";
  ASSERT_TRUE(screen().sendUntil("U", {{18, 28, "(1) Load Memory File"}}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
  screen().type("tx");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
  screen().type("y");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, " PRESS ANY KEY TO RESUME "},
                                      {3, 1, " 1 CHANNEL SENT TO THE RADIO, 1 LEFT OUT: "},
                                      {24, 1, " RECORD 1 (CH 05): FREQUENCY "},
                                      {11, 3, "  7.05000 CW"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {4, 39, "VFO A  - "}, {8, 5, "RCVE"}}));
  const std::string trace = radioTrace();
  EXPECT_EQ(trace.find("TX;"), std::string::npos) << trace;
  EXPECT_NE(trace.find("MW0 070000705000030001 ;"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("?;"), std::string::npos) << trace;
}

// The line carries 100 channels in some eleven seconds: the screen counts
// them as they leave, and shows the end once the last one is on its way.
TEST_F(Database, AHundredChannelLoadShowsItsProgressThenTheBackupToolsRoundTrip) {
  ASSERT_TRUE(startAtRadioScreen());
  std::ofstream(directory() + "/full.str", std::ios::binary) << hundredChannels();
  ASSERT_TRUE(screen().sendUntil("U", {{18, 28, "(1) Load Memory File"}}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
  screen().type("full");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
  screen().type("y");
  ASSERT_TRUE(screen().waitUntil("the load under way, part of the channels sent", [](const ScreenCapture& c) {
    return c.text(3, 1, 9) == " SENDING " && !c.rowContains(3, " 0 OF 100") && !c.rowContains(3, " 100 OF 100") &&
           c.rowContains(3, " OF 100 CHANNELS");
  }));
  EXPECT_FALSE(screen().capture().rowContains(2, "PRESS ANY KEY"));
  ASSERT_TRUE(screen().waitForScreen(
      {{2, 1, " PRESS ANY KEY TO RESUME "}, {3, 1, " 100 CHANNELS SENT TO THE RADIO "}, {23, 65, " 14.09900 USB"}},
      Millis(30000)));
  EXPECT_TRUE(waitForTrace("MW0 990001409900020001 ;"));  // the last one reached the radio
  EXPECT_EQ(radioTrace().find("?;"), std::string::npos);
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}}));
  ASSERT_EQ(screen().quitWithQ(), 0);

  // The radio read back into a file: the loaded channels, without notes.
  const std::string backup = directory() + "/backup.str";
  const CommandResult read = runCommand({VELTRANO_E2E_PROGRAM, "--com1", radioLink(), "--read-memories", backup});
  EXPECT_EQ(read.exitStatus, 0) << read.output;
  EXPECT_EQ(fileText(backup), withoutNotes(hundredChannels()));

  // Into a fresh radio, and read again: the same bytes.
  stopRadio();
  std::filesystem::remove(radioLink());
  std::filesystem::remove(directory() + "/radio.log");
  ASSERT_TRUE(startRadio());
  const CommandResult write =
      runCommand({VELTRANO_E2E_PROGRAM, "--com1", radioLink(), "--write-memories", backup, "--verify"});
  EXPECT_EQ(write.exitStatus, 0) << write.output;
  const std::string again = directory() + "/again.str";
  const CommandResult reread = runCommand({VELTRANO_E2E_PROGRAM, "--com1", radioLink(), "--read-memories", again});
  EXPECT_EQ(reread.exitStatus, 0) << reread.output;
  EXPECT_EQ(fileText(again), fileText(backup));
}

// A backup gives back the radio it was read from: simplex, split, locked-out
// and toned channels read with --read-memories, the same file from the
// screen's read of the radio (menu choice 5), written into a fresh radio with
// --verify and read again to the same bytes.
TEST_F(Database, ABackupOfSplitLockedAndTonedChannelsGivesBackTheRadio) {
  ASSERT_TRUE(startRadio());
  const std::string setUp = directory() + "/setup.str";
  std::ofstream(setUp, std::ios::binary) << "0, ,03,00003573000,6,0,0,01, ,\r\n"
                                            "0, ,05,00029620000,4,0,0,01, ,\r\n"
                                            "1, ,05,00029520000,4,0,1,08, ,\r\n"
                                            "0, ,12,00014195000,2,1,0,01, ,\r\n"
                                            "0, ,13,00029600000,4,0,1,12, ,\r\n"
                                            "0, ,99,00021300000,2,0,0,01, ,\r\n"
                                            "1, ,99,00021200000,1,1,0,01, ,\r\n";
  const std::string program = VELTRANO_E2E_PROGRAM;
  const CommandResult set = runCommand({program, "--com1", radioLink(), "--write-memories", setUp});
  ASSERT_EQ(set.exitStatus, 0) << set.output;
  const std::string backup = directory() + "/a.str";
  const CommandResult read = runCommand({program, "--com1", radioLink(), "--read-memories", backup, "--verify"});
  ASSERT_EQ(read.exitStatus, 0) << read.output;
  const std::string first = fileText(backup);
  EXPECT_NE(first.find("1, ,05,00029520000,4,0,1,08, ,\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("1, ,99,00021200000,1,1,0,01, ,\r\n"), std::string::npos) << first;

  ASSERT_TRUE(startProgram());
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().sendUntil("U", {{22, 28, "(5) Read the Radio into a Memory File"}}));
  screen().type("5");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
  screen().type("b");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
  screen().type("y");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, " PRESS ANY KEY TO RESUME "}, {9, 3, "S29.62000 FM"}}, Millis(20000)));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}}));
  ASSERT_EQ(screen().quitWithQ(), 0);
  EXPECT_EQ(fileText(directory() + "/b.str"), first);

  stopRadio();
  std::filesystem::remove(radioLink());
  ASSERT_TRUE(startRadio());
  const CommandResult restore = runCommand({program, "--com1", radioLink(), "--write-memories", backup, "--verify"});
  EXPECT_EQ(restore.exitStatus, 0) << restore.output;
  const CommandResult again = runCommand({program, "--com1", radioLink(), "--read-memories", directory() + "/c.str"});
  EXPECT_EQ(again.exitStatus, 0) << again.output;
  EXPECT_EQ(fileText(directory() + "/c.str"), first);
}

}  // namespace
}  // namespace e2e
