// "logbook.lgb" on disk, in a directory of the test's own: the bytes the
// appends leave, the listing of a missing file, and a file-size limit that
// stops an append part way.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "display/radio_frame.h"
#include "program/program.h"
#include "logbook/logbook_keys.h"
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

TEST_F(LogbookOnDisk, EachAppendWritesTheWholeSessionListAsCrLfLines) {
  RadioScreenOnRealFiles r;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  ASSERT_TRUE(r.dispatch({altA}));
  const std::string first = "W1AW,  3.750.00,CW,12-20-2026,21:05:09,599,\r\n";
  EXPECT_EQ(logbookBytes(), first);
  r.rig.clock.now = LocalDateTime{2027, 1, 2, 3, 4, 5};
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "5nn", "QRP, 5 W")));
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_EQ(logbookBytes(), first + first + "K1ABC,  3.750.00,CW,01-02-2027,03:04:05,5nn,QRP  5 W\r\n");
}

TEST_F(LogbookOnDisk, AMissingLogbookShowsFileNotFoundThenTheLoadDialog) {
  RadioScreenOnRealFiles r;
  r.rig.key(altD).key("x").then([&] {
    expectCells(r.rig, {{2, 1, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME ", 15, 4}});
    EXPECT_EQ(r.rig.console.bells, 2);
  });
  r.rig.key(esc).then([&] {
    expectCells(r.rig, {{2, 1, " FILENAME  ( .str extension will be appended ) ? ", 15, 3}});
  });
  ASSERT_TRUE(r.dispatch({"any\r", esc}));  // Esc at the accept question leaves the database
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

  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = first.size() + 40;  // room for part of the next record only
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  r.rig.key(altA).then([&] {
    expectCells(r.rig, {{2, 1, " WRITE ERROR - PRESS ESC KEY TO RESUME ", 15, 4}});
  });
  const bool returned = r.dispatch({esc});
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(returned);  // at the database menu
  expectCells(r.rig, {{18, 28, "(1) Load Memory File", 7}, {2, 1, std::string(80, ' '), -1, 3}});
  EXPECT_EQ(logbookBytes(), first);
  ASSERT_TRUE(r.dispatch({"4"}));  // Return: the radio screen again
  ASSERT_TRUE(r.dispatch({altA}));  // with room again, the append goes through
  EXPECT_EQ(logbookBytes().substr(0, 2 * first.size()), first + first);
  EXPECT_EQ(logbookBytes().size(), 3 * first.size());
}

}  // namespace
}  // namespace veltrano::testing
