// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_line.h"

#include <gtest/gtest.h>

#include <regex>

namespace veltrano::sim {
namespace {

// Checks that parseCommandLine turns an argument list into one of two results: a CommandLine with
// the link path, the trace flag and the simulator options, or a Usage with a text and an error
// flag. Each test passes a literal list and takes the alternative it expects out of the variant.
// Accepted lists are checked field by field, refused ones by the error flag, and the help, version
// and refusal texts by their content.
TEST(CommandLine, TakesEveryOption) {
  const auto parsed = parseCommandLine({"--link",
                                        "/tmp/ts850",
                                        "--trace",
                                        "--seed",
                                        "9",
                                        "--no-pacing",
                                        "--latency",
                                        "1200",
                                        "--error-every",
                                        "5",
                                        "--busy-every",
                                        "6",
                                        "--drop-every",
                                        "7",
                                        "--silent-every",
                                        "8",
                                        "--silent-ms",
                                        "300",
                                        "--meter-ms",
                                        "250",
                                        "--scan-ms",
                                        "100",
                                        "--repeat-replies",
                                        "40"});
  // This has to be an ASSERT: std::get on the wrong alternative throws, so going on after a
  // failure would hide the reason.
  ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
  const CommandLine& line = std::get<CommandLine>(parsed);
  EXPECT_EQ(line.linkPath, "/tmp/ts850");
  EXPECT_TRUE(line.trace);
  EXPECT_EQ(line.options.radio.seed, 9u);
  EXPECT_FALSE(line.options.line.pacing);
  EXPECT_EQ(line.options.line.latency, Millis(1200));
  // The numbers given for the fault options all differ, so a value stored in a neighbouring field
  // fails here.
  const FaultOptions& faults = line.options.radio.faults;
  EXPECT_EQ(faults.errorEvery, 5);
  EXPECT_EQ(faults.busyEvery, 6);
  EXPECT_EQ(faults.dropEvery, 7);
  EXPECT_EQ(faults.silentEvery, 8);
  EXPECT_EQ(faults.silentFor, Millis(300));
  EXPECT_EQ(faults.repeatReplies, 40);
  EXPECT_EQ(line.options.radio.meterPeriod, Millis(250));
  EXPECT_EQ(line.options.radio.scanPeriod, Millis(100));
}

TEST(CommandLine, DefaultsArePacedWithNoFaults) {
  // If the empty list gave a Usage, std::get would throw and the test would fail at this line.
  const CommandLine line = std::get<CommandLine>(parseCommandLine({}));
  EXPECT_TRUE(line.options.line.pacing);
  EXPECT_TRUE(line.linkPath.empty());
  EXPECT_EQ(line.options.radio.faults.errorEvery, 0);
  EXPECT_EQ(line.options.radio.faults.dropEvery, 0);
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
  // The rows cover an unknown option alone and with a value, an option whose value is missing, a
  // value that is no number, a negative latency, and an argument left over after a flag.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},           {"--seed"},
      {"--seed", "x"},       {"--latency", "-5"},
      {"--frobnicate", "3"}, {"--trace", "radio.log"}};  // the trace goes to standard output and takes no file
  for (const auto& arguments : bad) {
    SCOPED_TRACE(arguments.front());
    const auto parsed = parseCommandLine(arguments);
    ASSERT_TRUE(std::holds_alternative<Usage>(parsed));
    EXPECT_TRUE(std::get<Usage>(parsed).error);
  }
  // Help comes back as the same Usage type as a refusal, so the error flag is what tells them
  // apart.
  EXPECT_FALSE(std::get<Usage>(parseCommandLine({"--help"})).error);
  EXPECT_EQ(std::get<Usage>(parseCommandLine({"--bogus"})).text,
            "ts850sim: unknown option or missing value: --bogus\nTry 'ts850sim --help' for more information.\n");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  // A valid option comes first, to show that --help still yields the help text after other options
  // were read.
  const Usage help = std::get<Usage>(parseCommandLine({"--seed", "3", "--help"}));
  EXPECT_FALSE(help.error);
  EXPECT_TRUE(help.text.starts_with("Usage: ts850sim [OPTION]...\n")) << help.text;
  const Usage version = std::get<Usage>(parseCommandLine({"--version"}));
  EXPECT_FALSE(version.error);
  // The dot does not match a newline in this regex grammar, so each ".*\n" takes one line and the
  // pattern asks for five lines in this order.
  EXPECT_TRUE(std::regex_search(version.text, std::regex("^ts850sim [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright \\(C\\) "
                                                         "[0-9]{4} .*\nLicense .*\n.*\nThere is NO WARRANTY.*\n$")))
      << version.text;
}

}  // namespace
}  // namespace veltrano::sim
