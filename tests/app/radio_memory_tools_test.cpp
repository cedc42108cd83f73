// SPDX-License-Identifier: GPL-3.0-or-later
// Backing up and restoring the radio's memories from the command line, on
// the simulated radio behind the fake port and real files.
#include "app/radio_memory_tools.h"

#include <gtest/gtest.h>

#include "link/line_pacer.h"
#include "link/radio_asker.h"
#include "support/fake_platform.h"
#include "support/memory_file_text.h"
#include "support/simulated_radio.h"
#include "support/temp_directory.h"

namespace veltrano {
namespace {

using testing::TestRig;

// A radio behind the fake port, and the streams the tools report on.
struct RadioOnPort {
  TestRig rig;
  testing::SimulatedRadio radio{rig};
  RadioOnPort() { rig.serial.open("/dev/fake"); }
  RadioLink link() { return {rig.serial, rig.waiter, rig.clock}; }
};

struct MemoryTools : ::testing::Test {
  testing::TempDirectory dir;
  std::FILE* err = std::tmpfile();
  void TearDown() override { std::fclose(err); }
  ToolStreams streams() const { return {stdout, err}; }
  std::string reported() const {
    std::fflush(err);
    std::rewind(err);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) text.append(buffer, n);
    return text;
  }
};

std::string backupOfThree() {
  std::array<ChannelRecord, 100> t{};
  t[3] = {"0", "03", "00003573000", "6", "0", "0", "01", ""};
  t[5] = {"0", "05", "00014195000", "2", "0", "0", "01", ""};
  t[12] = {"0", "12", "00029620000", "4", "1", "1", "08", ""};
  return testing::memoryFileText(t);
}

TEST_F(MemoryTools, ABackupWrittenIntoAnotherRadioReadsBackToTheSameBytes) {
  dir.write("a.str", backupOfThree());
  RadioOnPort first;
  EXPECT_EQ(writeMemories(first.link(), dir / "a.str", true, streams()), 0) << reported();
  EXPECT_TRUE(first.radio.refused().empty());
  EXPECT_EQ(readMemories(first.link(), dir / "b.str", true, streams()), 0) << reported();
  EXPECT_EQ(dir.read("b.str"), backupOfThree());
  RadioOnPort fresh;
  fresh.radio.state().memories[40].simplex = {7'000'000, sim::Mode::cw, false, false, 1};  // not in the backup
  EXPECT_EQ(writeMemories(fresh.link(), dir / "b.str", true, streams()), 0) << reported();
  EXPECT_EQ(readMemories(fresh.link(), dir / "c.str", false, streams()), 0) << reported();
  EXPECT_EQ(dir.read("c.str"), dir.read("b.str"));
}

// A restore goes out at the line's pace, as the screen's Load does: about
// one channel ahead of the line in the port, and done in the line's own time.
TEST_F(MemoryTools, ARestoreKeepsToTheLinesPace) {
  std::array<ChannelRecord, 100> t{};
  for (int i = 0; i < 100; ++i)
    t[static_cast<std::size_t>(i)] = {"0", (i < 10 ? "0" : "") + std::to_string(i), "00014195000", "2", "0", "0", "01",
                                      ""};
  dir.write("full.str", testing::memoryFileText(t));
  RadioOnPort r;
  r.rig.serial.paced = true;
  std::size_t mostQueued = 0;
  r.rig.waiter.duringTimedWait = [&] { mostQueued = std::max(mostQueued, r.rig.serial.unsent); };
  EXPECT_EQ(writeMemories(r.link(), dir / "full.str", false, streams()), 0) << reported();
  EXPECT_EQ(r.rig.serial.unsent, 0u);
  EXPECT_LE(mostQueued, LinePacer::queuedAhead + 48);
  const std::int64_t wireMs = static_cast<std::int64_t>(r.rig.serial.wire.size()) * characterMicros / 1000;
  EXPECT_GE(r.rig.clock.ms, wireMs);
  EXPECT_LE(r.rig.clock.ms, wireMs + 400);  // the line's time, and the moment for a last refusal
  EXPECT_EQ(r.radio.state().memories[99].simplex.hz, 14'195'000);
}

TEST_F(MemoryTools, ARecordTheRadioWouldNotTakeIsNamedAndNotSent) {
  dir.write("bad.str", "0, ,05,00014;TX;00,2,0,0,01, ,x\r\n0, ,07,00007050000,3,0,0,01, ,good\r\n");
  RadioOnPort r;
  EXPECT_EQ(writeMemories(r.link(), dir / "bad.str", false, streams()), 3);
  EXPECT_NE(reported().find("RECORD 1 (CH 05): FREQUENCY, left out"), std::string::npos) << reported();
  EXPECT_FALSE(r.radio.state().transmitting);
  EXPECT_TRUE(r.radio.refused().empty());
  EXPECT_EQ(r.radio.state().memories[7].simplex.hz, 7'050'000);
}

TEST_F(MemoryTools, ATransmitHalfThatNoLineCanHoldIsNamedAndTheExitSaysSo) {
  RadioOnPort r;
  r.radio.state().memories[9].simplex = {3'600'000, sim::Mode::lsb, false, false, 1};
  r.radio.state().memories[9].split = {3'650'000, sim::Mode::lsb, false, false, 1};
  EXPECT_EQ(readMemories(r.link(), dir / "s.str", false, streams()), 3);
  EXPECT_NE(reported().find("channel 09: its transmit half (3.65000 MHz) is not kept"), std::string::npos)
      << reported();
  EXPECT_NE(dir.read("s.str").find("0, ,09,00003600000,1,0,0,01, ,\r\n"), std::string::npos);
}

TEST_F(MemoryTools, ARadioThatDoesNotAnswerLeavesTheOldFileAndEveryChannelIsNamed) {
  dir.write("keep.str", "old\r\n");
  TestRig rig;  // nothing answers
  rig.serial.open("/dev/fake");
  EXPECT_EQ(readMemories({rig.serial, rig.waiter, rig.clock}, dir / "keep.str", false, streams()), 1);
  EXPECT_NE(reported().find("channel 02: no answer from the radio"), std::string::npos) << reported();
  // three channels in silence, and the rest are not waited for
  EXPECT_NE(reported().find("channel 99: not asked: the radio does not answer"), std::string::npos) << reported();
  EXPECT_LT(rig.clock.ms, 3 * memoryReadTries * memoryReadAnswerMs + 100);
  EXPECT_EQ(dir.read("keep.str"), "old\r\n");
}

}  // namespace
}  // namespace veltrano
