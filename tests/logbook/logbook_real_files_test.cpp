// SPDX-License-Identifier: GPL-3.0-or-later
// "logbook.lgb" on disk, in a directory of the test's own: the bytes the
// appends leave, the listing of a missing file, and a file-size limit that
// stops an append part way.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/radio_frame.h"
#include "logbook/logbook_keys.h"
#include "program/program.h"
#include "support/file_size_limit.h"
#include "support/real_files_rig.h"
#include "support/temp_directory.h"

namespace veltrano::testing {
namespace {

const std::string esc = "\x1b";

struct LogbookOnDisk : ::testing::Test {
  TempDirectory dir{TempDirectory::Enter::yes};
  std::string logbookBytes() const { return dir.read("logbook.lgb"); }
};

// The radio screen after start-up, with the files of the POSIX adapter.
struct RadioScreenOnRealFiles : RealFilesTestRig {
  RadioScreenOnRealFiles() {
    drawRadioFrame(cx);
    rig.serial.input += vfoA("00003750000", '3').text() + ";";
    cx.betweenSteps();
  }
  // One key dispatched with its dialogs answered; true if the dispatcher returned.
  bool dispatch(const Keys& keys) {
    typeKeys(rig, keys);
    try {
      dispatchKey(cx);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
};

// Each contact goes to the journal as it is logged, and to logbook.lgb once,
// at the next Alt-A; then the journal is gone.
TEST_F(LogbookOnDisk, EachAppendWritesTheContactsNotYetWrittenAsCrLfLines) {
  RadioScreenOnRealFiles r;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  const std::string first = "W1AW,  3.750.00,CW,12-20-2026,21:05:09,599,\r\n";
  EXPECT_EQ(dir.read("logbook.jnl"), first);
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_EQ(logbookBytes(), first);
  EXPECT_FALSE(std::filesystem::exists("logbook.jnl"));
  r.rig.clock.now = LocalDateTime{2027, 1, 2, 3, 4, 5};
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "5nn", "QRP, 5 W")));
  ASSERT_TRUE(r.dispatch({altA}));
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_EQ(logbookBytes(), first + "K1ABC,  3.750.00,CW,01-02-2027,03:04:05,5nn,QRP  5 W\r\n");
  EXPECT_FALSE(std::filesystem::exists("logbook.jnl"));
}

// From the logbook, Esc leads back to the radio screen, not to the
// memory-file question (where one Enter too many would load the radio).
TEST_F(LogbookOnDisk, AMissingLogbookShowsFileNotFoundThenTheRadioScreen) {
  RadioScreenOnRealFiles r;
  r.rig.key(altD).key("x").then([&] {
    expectCells(r.rig, {{2, 1, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ", 15, 4}});
    EXPECT_EQ(r.rig.console.bells, 2);
  });
  ASSERT_TRUE(r.dispatch({esc}));
  expectCells(r.rig, {{12, 28, "KENWOOD VELTRANO", 15, 1}, {15, 2, "F1:  RCVE SOURCE", 7}});
  EXPECT_FALSE(std::filesystem::exists("logbook.lgb"));
  EXPECT_FALSE(r.cx.state.replies.databaseScreenActive);
}

// ulimit -f: the append stops part way; the file is cut back to the records
// it held, and the operator is told.
TEST_F(LogbookOnDisk, AFileSizeLimitKeepsEveryEarlierRecordAndShowsTheWriteError) {
  RadioScreenOnRealFiles r;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599", std::string(50, 'n'))));
  ASSERT_TRUE(r.dispatch({altA}));
  const std::string first = logbookBytes();
  ASSERT_TRUE(r.dispatch(logContact("K1AB", "579", std::string(50, 'm'))));

  bool returned = true;
  {
    const FileSizeLimit limit(first.size() + 40);  // room for part of the next record only
    ASSERT_TRUE(limit.inForce());
    r.rig.key(altA).then([&] { expectCells(r.rig, {{2, 1, " WRITE ERROR - PRESS ESC KEY TO RESUME ", 15, 4}}); });
    returned = r.dispatch({esc});
  }

  EXPECT_TRUE(returned);  // at the radio screen
  expectCells(r.rig, {{12, 28, "KENWOOD VELTRANO", 15, 1}});
  EXPECT_EQ(logbookBytes(), first);
  ASSERT_TRUE(r.dispatch({altA}));  // with room again, the append goes through, the second contact alone
  EXPECT_EQ(logbookBytes().substr(0, first.size()), first);
  EXPECT_EQ(logbookBytes().size(), 2 * first.size());
  EXPECT_EQ(logbookBytes().find("K1AB,"), first.size());
}

// logbook.lgb as a link: Alt-A writes through the user's own link to the
// user's own file and leaves the link a link; a dangling link is refused
// with the write error, creates nothing, and the contact waits for the next
// Alt-A.
TEST_F(LogbookOnDisk, AnAppendFollowsOnlyTheUsersOwnLinkToAFileOfTheirs) {
  namespace fs = std::filesystem;
  const std::string line = "W1AW,  3.750.00,CW,12-20-2026,21:05:09,599,\r\n";
  {
    RadioScreenOnRealFiles r;
    dir.write("kept.lgb", "");
    fs::create_symlink("kept.lgb", "logbook.lgb");
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    ASSERT_TRUE(r.dispatch({altA}));
    EXPECT_EQ(dir.read("kept.lgb"), line);
    EXPECT_TRUE(fs::is_symlink("logbook.lgb"));
  }
  fs::remove("logbook.lgb");
  fs::remove("kept.lgb");
  fs::create_symlink("elsewhere.lgb", "logbook.lgb");
  RadioScreenOnRealFiles r;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  r.rig.key(altA).then([&] { expectCells(r.rig, {{2, 1, " WRITE ERROR - PRESS ESC KEY TO RESUME ", 15, 4}}); });
  ASSERT_TRUE(r.dispatch({esc}));
  EXPECT_FALSE(fs::exists("elsewhere.lgb"));
  EXPECT_TRUE(fs::is_symlink("logbook.lgb"));
  EXPECT_EQ(dir.read("logbook.jnl"), line);  // still to be appended
}

}  // namespace
}  // namespace veltrano::testing
