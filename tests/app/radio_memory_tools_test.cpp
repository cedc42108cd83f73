// SPDX-License-Identifier: GPL-3.0-or-later
// Backing up and restoring the radio's memories from the command line, on
// the simulated radio behind the fake port and real files.
#include "app/radio_memory_tools.h"

#include <gtest/gtest.h>

#include "commands/command_rig.h"
#include "link/line_pacer.h"
#include "link/radio_asker.h"
#include "platform/clear_to_send.h"
#include "sim/status_replies.h"
#include "support/fake_platform.h"
#include "support/memory_file_text.h"
#include "support/simulated_radio.h"
#include "support/temp_directory.h"

namespace veltrano {
namespace {

using testing::CommandTestRig;
using testing::SimulatedRadio;
using testing::TestRig;

// All 100 channels in use, each on 14.195 MHz USB.
std::array<ChannelRecord, 100> everyChannelOn20m() {
  std::array<ChannelRecord, 100> t{};
  for (int i = 0; i < 100; ++i)
    t[static_cast<std::size_t>(i)] = {"0", (i < 10 ? "0" : "") + std::to_string(i), "00014195000", "2", "0", "0", "01",
                                      ""};
  return t;
}

// A radio behind the fake port, and the streams the tools report on.
struct RadioOnPort {
  // rig is declared before radio because members are built in that order and the simulated radio
  // is constructed on the rig.
  TestRig rig;
  testing::SimulatedRadio radio{rig};
  RadioOnPort() { rig.serial.open("/dev/fake"); }
  RadioLink link() { return {rig.serial, rig.waiter, rig.clock}; }
};

struct MemoryTools : ::testing::Test {
  testing::TempDirectory dir;
  std::FILE* err = std::tmpfile();
  void TearDown() override { std::fclose(err); }
  // Ordinary output goes to the real stdout; only the error stream is kept for the checks.
  ToolStreams streams() const { return {stdout, err}; }
  // Each call rewinds first, so an assertion and its failure message can both read the full
  // report.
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
  // The notes stay empty because a file read from the radio has none, and a note here would break
  // the comparison of bytes.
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
  // Channel 40 is filled before the restore. The file read back equals b.str only if the restore
  // also empties channels that the backup does not list.
  fresh.radio.state().memories[40].simplex = {7'000'000, sim::Mode::cw, false, false, 1};  // not in the backup
  EXPECT_EQ(writeMemories(fresh.link(), dir / "b.str", true, streams()), 0) << reported();
  EXPECT_EQ(readMemories(fresh.link(), dir / "c.str", false, streams()), 0) << reported();
  EXPECT_EQ(dir.read("c.str"), dir.read("b.str"));
}

// A restore goes out at the line's pace, as the screen's Load does: about
// one channel ahead of the line in the port, and done in the line's own time.
TEST_F(MemoryTools, ARestoreKeepsToTheLinesPace) {
  dir.write("full.str", testing::memoryFileText(everyChannelOn20m()));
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
  // The first frequency is eleven characters long, so its length alone would pass. Its semicolons
  // would end the memory command early and leave TX to be read as a command of its own, which is
  // why the test checks that the radio is not transmitting. The second record must still arrive,
  // at 7.050 MHz in channel 7.
  dir.write("bad.str", "0, ,05,00014;TX;00,2,0,0,01, ,x\r\n0, ,07,00007050000,3,0,0,01, ,good\r\n");
  RadioOnPort r;
  EXPECT_EQ(writeMemories(r.link(), dir / "bad.str", false, streams()), 3);
  EXPECT_NE(reported().find("RECORD 1 (CH 05): FREQUENCY, left out"), std::string::npos) << reported();
  EXPECT_FALSE(r.radio.state().transmitting);
  EXPECT_TRUE(r.radio.refused().empty());
  EXPECT_EQ(r.radio.state().memories[7].simplex.hz, 7'050'000);
}

// A radio with every channel set and two of them split: one transmit half
// fits the spare entry, the other is named; a restore that would empty it
// in the radio is refused unless asked for.
TEST_F(MemoryTools, ATransmitHalfNoEntryIsLeftForIsNamedAndARestoreKeepsItUnlessAsked) {
  RadioOnPort r;
  for (int i = 0; i < 100; ++i)
    r.radio.state().memories[static_cast<std::size_t>(i)].simplex = {7'000'000 + 1'000 * i, sim::Mode::lsb, false,
                                                                     false, 1};
  r.radio.state().memories[9].split = {3'650'000, sim::Mode::lsb, false, false, 1};
  r.radio.state().memories[50].split = {3'750'000, sim::Mode::lsb, false, false, 1};
  EXPECT_EQ(readMemories(r.link(), dir / "s.str", false, streams()), 3);
  EXPECT_NE(reported().find("channel 50: its transmit half (3.75000 MHz) is not kept"), std::string::npos)
      << reported();
  const std::string file = dir.read("s.str");
  EXPECT_TRUE(file.ends_with("0, ,99,00007099000,1,0,0,01, ,\r\n1, ,09,00003650000,1,0,0,01, ,\r\n")) << file;

  const std::size_t before = r.radio.exchanges().size();
  EXPECT_EQ(writeMemories(r.link(), dir / "s.str", false, streams()), 1);
  EXPECT_NE(reported().find("channel 50: its transmit half (3.75000 MHz) would be emptied"), std::string::npos)
      << reported();
  for (std::size_t i = before; i < r.radio.exchanges().size(); ++i)
    EXPECT_TRUE(r.radio.exchanges()[i].command.starts_with("MR1 ")) << r.radio.exchanges()[i].command;
  EXPECT_EQ(r.radio.state().memories[50].split.hz, 3'750'000);

  EXPECT_EQ(writeMemories(r.link(), dir / "s.str", true, streams(), TransmitHalves::mayBeEmptied), 0) << reported();
  EXPECT_TRUE(r.radio.state().memories[50].split.empty());
  EXPECT_EQ(r.radio.state().memories[9].split.hz, 3'650'000);
}

// The radio as a backup must give it back: simplex, split, locked-out and
// toned channels, into a fresh radio holding other channels (a transmit half
// among them), read again to the same bytes; the screen's read of the radio
// writes the same file.
TEST_F(MemoryTools, ABackupGivesBackBothHalvesOfEveryChannel) {
  const auto setUp = [](sim::RadioState& radio) {
    auto& m = radio.memories;
    m[3].simplex = {3'573'000, sim::Mode::fsk, false, false, 1};
    m[5].simplex = {29'620'000, sim::Mode::fm, false, false, 1};  // a repeater: listen on its output
    m[5].split = {29'520'000, sim::Mode::fm, false, true, 8};     // and transmit on its input, with its tone
    m[12].simplex = {14'195'000, sim::Mode::usb, true, false, 1};
    m[13].simplex = {29'600'000, sim::Mode::fm, false, true, 12};
    m[40].simplex = {7'050'000, sim::Mode::cw, false, false, 1};
    m[40].split = {7'150'000, sim::Mode::lsb, true, false, 1};
    m[99].simplex = {21'300'000, sim::Mode::usb, false, false, 1};
    m[99].split = {21'200'000, sim::Mode::usb, false, false, 1};
  };
  RadioOnPort first;
  setUp(first.radio.state());
  EXPECT_EQ(readMemories(first.link(), dir / "a.str", true, streams()), 0) << reported();
  EXPECT_NE(dir.read("a.str").find("1, ,05,00029520000,4,0,1,08, ,\r\n"), std::string::npos) << dir.read("a.str");

  RadioOnPort fresh;
  fresh.radio.state().memories[6].simplex = {1'900'000, sim::Mode::cw, false, false, 1};  // where 05's half goes
  fresh.radio.state().memories[6].split = {1'950'000, sim::Mode::cw, false, false, 1};
  fresh.radio.state().memories[41].split = {10'100'000, sim::Mode::cw, false, false, 1};
  EXPECT_EQ(writeMemories(fresh.link(), dir / "a.str", true, streams()), 0) << reported();
  for (int c = 0; c < 100; ++c) {
    SCOPED_TRACE(c);
    for (const bool half : {false, true})
      EXPECT_EQ(sim::memoryReadReply(fresh.radio.state(), half, c), sim::memoryReadReply(first.radio.state(), half, c));
  }
  EXPECT_EQ(readMemories(fresh.link(), dir / "b.str", false, streams()), 0) << reported();
  EXPECT_EQ(dir.read("b.str"), dir.read("a.str"));

  CommandTestRig screen;
  SimulatedRadio onScreen(screen.rig);
  setUp(onScreen.state());
  ASSERT_FALSE(screen.dispatch({"U", "5", "radio\r", "Y"}));  // waits at the key prompt
  EXPECT_EQ(screen.rig.files.files.at("radio.str"), dir.read("a.str"));
}

// An adapter unplugged four seconds into a restore: the port is watched
// while the channels go, and the restore says how many had left the port
// when it failed, with an exit status that is not success.
TEST_F(MemoryTools, ARestoreCutShortByAnUnplugSaysHowManyChannelsWent) {
  dir.write("full.str", testing::memoryFileText(everyChannelOn20m()));
  RadioOnPort r;
  r.rig.serial.paced = true;
  r.rig.clock.whileAsleep = [&] {
    if (r.rig.clock.ms >= 4000) r.rig.serial.failWaiting = ErrorKind::deviceGone;
  };
  EXPECT_EQ(writeMemories(r.link(), dir / "full.str", false, streams()), 1);
  const std::string said = reported();
  EXPECT_EQ(said.find("channels written from"), std::string::npos) << said;
  int written = -1;
  ASSERT_EQ(std::sscanf(said.c_str(), "veltrano: %d of 100 channels written: the radio's port: device gone", &written),
            1)
      << said;
  // 4 s of a 4800-baud line carry some 36 channels of 48 characters each.
  EXPECT_GE(written, 30);
  EXPECT_LE(written, 37);
}

// The radio switched off during a restore (four seconds into it) or a
// backup, with a full RS-232 cable: it drops clear-to-send. The tool stops within a second
// or two, says how far it got, ends with a status that is not success, and
// leaves nothing in the port for the radio's return.
TEST_F(MemoryTools, ARadioThatDropsClearToSendStopsTheToolsAndNothingIsLeftForItsReturn) {
  struct Case {
    const char* name;
    bool restore;
    std::size_t downAfter;  // characters the line has carried when the radio goes
    std::string said;
  };
  const Case cases[] = {
      {"restore", true, 4'000'000 / characterMicros,
       "of 100 channels written: the radio's port: no clear-to-send from the radio within a second"},
      {"backup", false, 400, "veltrano: the radio's port: no clear-to-send from the radio within a second; "},
  };
  const std::array<ChannelRecord, 100> t = everyChannelOn20m();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("full.str", testing::memoryFileText(t));
    RadioOnPort r;
    r.rig.serial.paced = true;
    std::size_t reachedWhenDown = 0;
    std::int64_t downAt = -1;
    const auto answers = r.rig.serial.responder;
    r.rig.serial.responder = [&, answers](std::string_view written) {
      std::string answer = answers(written);
      if (downAt < 0 && r.rig.serial.toRadio.size() >= c.downAfter) {
        r.rig.serial.setCts(false);
        downAt = r.rig.clock.ms;
        reachedWhenDown = r.rig.serial.toRadio.size();
      }
      return answer;
    };
    const int status = c.restore ? writeMemories(r.link(), dir / "full.str", false, streams())
                                 : readMemories(r.link(), dir / "full.str", false, streams());
    EXPECT_EQ(status, 1);
    const std::string said = reported();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.restore) {
      int written = -1;
      ASSERT_EQ(std::sscanf(said.c_str(), "veltrano: %d of 100", &written), 1) << said;
      EXPECT_GE(written, 30);  // 4 s of a 4800-baud line: some 36 channels
      EXPECT_LE(written, 37);
    } else {
      EXPECT_EQ(dir.read("full.str"), testing::memoryFileText(t));  // left as it was
    }
    ASSERT_GE(downAt, 0);
    EXPECT_LE(r.rig.clock.ms - downAt, 2 * clearToSendWaitMs + 500);
    EXPECT_EQ(r.rig.serial.outputPending(), 0u);
    r.rig.serial.setCts(true);  // the radio is switched on again
    EXPECT_EQ(r.rig.serial.toRadio.size(), reachedWhenDown);
    std::fclose(err);
    err = std::tmpfile();
  }
}

// A line that drops out for four seconds while the radio is read: each
// memory read is asked again until the radio answers, and the backup is
// whole.
TEST_F(MemoryTools, ABackupRidesThroughADropOutOfAFewSeconds) {
  RadioOnPort r;
  r.rig.serial.paced = true;  // time passes as on the line
  r.radio.state().memories[60].simplex = {7'050'000, sim::Mode::cw, false, false, 1};
  auto answers = r.rig.serial.responder;
  r.rig.serial.responder = [&, answers](std::string_view written) {
    const std::string answer = answers(written);
    return r.rig.clock.ms >= 1000 && r.rig.clock.ms < 5000 ? std::string() : answer;
  };
  EXPECT_EQ(readMemories(r.link(), dir / "b.str", false, streams()), 0) << reported();
  EXPECT_GE(r.rig.clock.ms, 5000);
  EXPECT_NE(dir.read("b.str").find("0, ,60,00007050000,3,0,0,01, ,\r\n"), std::string::npos);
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
