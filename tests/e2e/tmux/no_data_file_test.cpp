// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are no data file: a FIFO and /dev/zero (through a link) as a
// memory file and as the logbook. Nothing waits in an open or reads without
// end; each is not found, or not written, and Q still ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "database_texts.h"
#include "radio_fixture.h"

namespace e2e {
namespace {

using NoDataFile = VeltranoTest;

const std::string kNotFound = " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ";
const std::string kWriteError = " WRITE ERROR - PRESS ESC KEY TO RESUME ";
const std::string kMenuReturn = "(4) Return";

TEST_F(NoDataFile, AFifoAndDevZeroAsMemoryFileAndLogbookThenQEndsTheProgram) {
  namespace fs = std::filesystem;
  ASSERT_EQ(::mkfifo((directory() + "/fifo.str").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", directory() + "/zero.str");
  ASSERT_EQ(::mkfifo((directory() + "/logbook.lgb").c_str(), 0600), 0);
  ASSERT_TRUE(startAtRadioScreen());

  // Load: each name is not found, and the name is asked again.
  ASSERT_TRUE(screen().sendUntil("U", {{21, 28, kMenuReturn}}));
  screen().type("1");
  for (const char* name : {"fifo", "zero"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
    screen().type(name);
    screen().press("Enter");
    ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
    screen().type("Y");
    ASSERT_TRUE(screen().waitForScreen({{2, 1, kNotFound}}));
    screen().press("Escape");
  }
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kFileQuestion}}));
  screen().type("x");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{2, 1, kAcceptQuestion}}));
  screen().press("Escape");  // gives up the load
  ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}}));

  // The logbook as a FIFO, then as a link to /dev/zero: listing it finds no
  // file, appending to it is a write error, and the file stays what it was;
  // each time the radio screen follows.
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "/dev/zero");
    if (!fifo) {
      fs::remove(directory() + "/logbook.lgb");
      fs::create_symlink("/dev/zero", directory() + "/logbook.lgb");
    }
    ASSERT_TRUE(screen().sendUntil("M-d", {{2, 1, kNotFound}}));
    screen().press("Escape");
    ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, notShown(2, kNotFound)}));
    ASSERT_TRUE(screen().sendUntil("M-a", {{2, 1, kWriteError}}));
    screen().press("Escape");
    ASSERT_TRUE(screen().waitForScreen({{12, 28, "KENWOOD VELTRANO"}, notShown(2, kWriteError)}));
    EXPECT_TRUE(fifo ? fs::is_fifo(directory() + "/logbook.lgb") : fs::is_symlink(directory() + "/logbook.lgb"));
  }

  int status = -1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    screen().type("Q");
    if (screen().waitForExit(status, Millis(2000))) break;
  }
  EXPECT_EQ(status, 0);
}

// Under a file-size limit (ulimit -f) the file tools are not killed half
// way: each says what could not be written, exits 1 and leaves no temporary
// file, as the screen program does.
TEST_F(NoDataFile, UnderAFileSizeLimitTheToolsReportTheWriteErrorAndLeaveNoTemporaryFile) {
  namespace fs = std::filesystem;
  const std::string memoryFile = directory() + "/many.str";
  {
    std::ofstream out(memoryFile, std::ios::binary);
    for (int ch = 0; ch < 100; ++ch)
      out << "0, ," << ch / 10 << ch % 10 << ",00014195000,2,0,0,01, ,a note of some length\r\n";
  }
  const std::string csv = directory() + "/many.csv";
  const CommandResult exported = runCommand(
      {"/bin/sh", "-c", "exec \"$0\" \"$@\" > \"" + csv + "\"", VELTRANO_E2E_PROGRAM, "--export-csv", memoryFile});
  ASSERT_EQ(exported.exitStatus, 0) << exported.output;
  const std::string shell = "ulimit -f 2 && exec \"$0\" \"$@\"";
  const CommandResult toCsv = runCommand({"/bin/sh", "-c", shell + " > \"" + directory() + "/cut.csv\"",
                                          VELTRANO_E2E_PROGRAM, "--export-csv", memoryFile});
  EXPECT_EQ(toCsv.exitStatus, 1) << toCsv.output;
  EXPECT_NE(toCsv.output.find("the output could not be written: File too large"), std::string::npos) << toCsv.output;
  const std::string target = directory() + "/back.str";
  const CommandResult imported =
      runCommand({"/bin/sh", "-c", shell, VELTRANO_E2E_PROGRAM, "--import-csv", csv, target});
  EXPECT_EQ(imported.exitStatus, 1) << imported.output;
  EXPECT_NE(imported.output.find("back.str: not written: "), std::string::npos) << imported.output;
  EXPECT_FALSE(fs::exists(target));
  for (const fs::directory_entry& e : fs::directory_iterator(directory()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".back.str")) << e.path();
}

}  // namespace
}  // namespace e2e
