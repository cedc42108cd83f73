// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the CAT trace and the file they go to.
#include "platform/cat_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/posix_trace_file.h"

namespace veltrano {
namespace {

// Checks the CAT trace in two layers: traceLine, which turns a time, a mark and some bytes into
// one line, and PosixTraceFile, which stamps such lines and appends them to a file. The first is
// given fixed milliseconds since the Unix epoch and compared exactly; the second stamps its own
// lines, so they are matched by pattern. A file that cannot be opened throws from the constructor,
// while a later write error is kept and read through failure.
TEST(CatTrace, LinesShowTimeDirectionAndEveryByte) {
  struct Case {
    std::int64_t ms;
    TraceMark mark;
    std::string text;
    std::string line;
  };
  // The second time is the last millisecond of a leap day. The explicit length 11 is needed
  // because the bytes include a NUL, where a plain literal would end.
  const Case cases[] = {
      {0, TraceMark::sent, "FL;PT;SL; SH;IF;", "1970-01-01T00:00:00.000Z > \"FL;PT;SL; SH;IF;\"\n"},
      {951868799999, TraceMark::received, "ID017;", "2000-02-29T23:59:59.999Z < \"ID017;\"\n"},
      {1740852245120, TraceMark::received, std::string("A\r\n\t\0\x1b\x7f\x80\xff\"\\", 11),
       "2025-03-01T18:04:05.120Z < \"A\\r\\n\\t\\x00\\x1B\\x7F\\x80\\xFF\\\"\\\\\"\n"},
      {1740852245001, TraceMark::port, "open /dev/ttyUSB0", "2025-03-01T18:04:05.001Z = open /dev/ttyUSB0\n"},
      {1740852245001, TraceMark::failure, "write: error 24: /dev/ttyUSB0: no clear-to-send",
       "2025-03-01T18:04:05.001Z ! write: error 24: /dev/ttyUSB0: no clear-to-send\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(traceLine(c.ms, c.mark, c.text), c.line);
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PosixTraceFile, AppendsStampedLinesAfterWhatTheFileHeld) {
  // The process id keeps test runs going on at the same time out of each other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("cat-trace-" + std::to_string(::getpid()))).string();
  // The unnamed stream closes at the end of this statement, so its line is in the file before the
  // trace opens it.
  std::ofstream(path) << "earlier run\n";
  {
    PosixTraceFile trace(path);
    trace.record(TraceMark::sent, "AI1;");
    trace.record(TraceMark::received, "IF00014195000;");
    EXPECT_EQ(trace.failure(), "");
  }
  const std::string text = readFile(path);
  std::filesystem::remove(path);
  const std::regex expected(
      "earlier run\n"
      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z > \"AI1;\"\n"
      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z < \"IF00014195000;\"\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(PosixTraceFile, FileThatCannotBeOpenedIsNamed) {
  try {
    PosixTraceFile trace("/nonexistent-directory/cat.trace");
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "cannot open the trace /nonexistent-directory/cat.trace: No such file or directory");
  }
}

TEST(PosixTraceFile, FirstFailingWriteEndsTheTraceAndIsKept) {
  // On Linux this device opens normally and refuses each write for lack of space, so the error
  // comes from record and not from the constructor.
  PosixTraceFile full("/dev/full");
  full.record(TraceMark::sent, "AI1;");
  const std::string first = full.failure();
  EXPECT_EQ(first, "the trace /dev/full stopped: No space left on device");
  // Recording after the failure must neither throw nor replace the first message.
  full.record(TraceMark::sent, "IF;");
  EXPECT_EQ(full.failure(), first);
}

}  // namespace
}  // namespace veltrano
