// The memory-channel database as an operator uses it: a channel entered into
// a new memory file, the file loaded into the radio, the channel recalled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "radio_fixture.h"

namespace e2e {
namespace {

using Database = VeltranoTest;

const std::string kFileQuestion = " FILENAME  ( .str extension will be appended ) ? ";
const std::string kAcceptQuestion = " ACCEPT FILENAME    Y/N ?";
const std::string kChannelQuestion = " ENTER MEMORY CHANNEL # (enter 2 digits  <S> to save  <ESC> to abort) ?";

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
  ASSERT_TRUE(screen().waitForScreen({{2, 1, " PRESS ANY KEY TO RESUME "},
                                      {2, 58, " evening.str : CLOSED "},
                                      {9, 3, " 14.19500 USB"}}));
  screen().type("x");
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, {4, 39, "VFO A  - "}}));
  EXPECT_NE(radioTrace().find("MW0 050001419500020001 ;"), std::string::npos) << radioTrace();
  EXPECT_EQ(radioTrace().find("?;"), std::string::npos) << radioTrace();

  // The radio's channel 05 holds it, and the notes show while it is in use.
  ASSERT_TRUE(openDialog("F3", 2, "MEMORY CHANNEL (Enter 2 Digits) ? :"));
  screen().type("05");
  ASSERT_TRUE(screen().waitForScreen({{6, 37, "\u25ba M.CH 05 - 14.195.00"},
                                      {6, 72, "USB"},
                                      {13, 2, "MCHL 05: DX  window"}}));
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

}  // namespace
}  // namespace e2e
