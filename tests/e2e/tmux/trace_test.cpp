// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano --trace against the simulated radio: the file shows, line by line,
// the port opened for its test and for the run, automatic information
// switched on piece by piece, the first poll, the radio's answers, and the
// port closed by the quit key.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "radio_fixture.h"

namespace e2e {
namespace {

using Trace = VeltranoTest;

struct TraceLine {
  std::string mark, text;
};

// Every line must have its time; what follows it is returned.
::testing::AssertionResult readTrace(const std::string& path, std::vector<TraceLine>& lines) {
  std::ifstream in(path);
  if (!in) return ::testing::AssertionFailure() << "no trace at " << path;
  const std::regex shape(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z ([<>=!]) (.*))");
  for (std::string line; std::getline(in, line);) {
    std::smatch parts;
    if (!std::regex_match(line, parts, shape)) return ::testing::AssertionFailure() << "trace line: " << line;
    lines.push_back({parts[1], parts[2]});
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Trace, StartUpPiecesFirstPollAndRepliesAreInTheTrace) {
  const std::string trace = directory() + "/cat.trace";
  ASSERT_TRUE(startRadio());
  ASSERT_TRUE(startProgram({"--com1", radioLink(), "--trace", trace}));
  ASSERT_TRUE(chooseComPort1());
  int status = -1;
  ::testing::AssertionResult ended = ::testing::AssertionFailure();
  for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
    screen().type("Q");
    ended = screen().waitForExit(status, Millis(2000));
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(status, 0);

  std::vector<TraceLine> lines;
  ASSERT_TRUE(readTrace(trace, lines));
  std::ostringstream all;
  for (const TraceLine& l : lines) all << l.mark << ' ' << l.text << '\n';
  SCOPED_TRACE(all.str());
  // The simulated radio's pseudo-terminal has no modem lines: the trace
  // says the line runs without the handshake, and which lock file it has.
  const std::string opened = "open " + radioLink() + " (no modem lines (a pseudo-terminal): no hardware handshake, ";
  const std::vector<std::pair<std::string, std::string>> start{
      {"=", opened},  {"=", "close"}, {"=", opened},  {">", "\"A\""},
      {">", "\"I\""}, {">", "\"1\""}, {">", "\";\""}, {">", "\"FL;PT;SL; SH;IF;\""}};
  ASSERT_GT(lines.size(), start.size());
  for (std::size_t i = 0; i < start.size(); ++i) {
    EXPECT_EQ(lines[i].mark, start[i].first) << "line " << i + 1;
    if (start[i].second == opened)
      EXPECT_TRUE(lines[i].text.starts_with(opened) && lines[i].text.ends_with(")")) << "line " << i + 1;
    else
      EXPECT_EQ(lines[i].text, start[i].second) << "line " << i + 1;
  }
  // The radio's status reply to the poll came back, and the quit key closed the port.
  bool statusReply = false;
  for (const TraceLine& l : lines) statusReply |= l.mark == "<" && l.text.find("IF000") != std::string::npos;
  EXPECT_TRUE(statusReply);
  EXPECT_EQ(lines.back().mark + " " + lines.back().text, "= close");
}

}  // namespace
}  // namespace e2e
