// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are no data file: a FIFO and /dev/zero (through a link) as a
// memory file and as the logbook. Nothing waits in an open or reads without
// end; each is not found, or not written, and Q still ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

}  // namespace
}  // namespace e2e
