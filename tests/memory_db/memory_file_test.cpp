// SPDX-License-Identifier: GPL-3.0-or-later
// Memory files: the line format, the reading rule, and saves that never leave
// a half-written file, on the fakes and on real files.
#include "memory_db/memory_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/transfers.h"
#include "platform/posix_file_system.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "support/real_files_rig.h"
#include "support/temp_directory.h"

namespace veltrano::testing {
namespace {

// Checks the memory file's text format in both directions: records rendered to lines, text parsed
// into records, and whole tables saved and read again. Most cases start from the one record built
// here, and records are compared by rendering both with memoryFileLine, so a mismatch shows as
// file text. Parsing goes through a helper that puts the text into the fake file system and reads
// until the input ends. Saves run writeMemoryFile on the channel table in the rig's state, under
// the file name set there beforehand. Failures are injected into the fake, and the last test
// repeats a good and a cut-off save in a real directory.
ChannelRecord channel05() { return ChannelRecord{"0", "05", "00014195000", "2", "0", "0", "01", "DX window"}; }

// Reads every record of a file's text the way Load does.
std::vector<ChannelRecord> readAll(TestRig& rig, const std::string& text) {
  // The text stays in the fake under this name, so a test that counts the rig's files afterwards
  // has to count it too.
  rig.files.files["t.str"] = text;
  std::vector<ChannelRecord> records;
  rig.run([&](Context& cx) {
    Context::FileHandle file = cx.openForReading("t.str");
    // The end is tested before each record, so an empty text gives no record, while a line of bare
    // separators gives one empty record.
    FileCharacters in(cx, file);
    while (!in.atEnd()) readMemoryRecord(in, records.emplace_back());
    cx.closeFile(file);
  });
  return records;
}

TEST(MemoryFile, LinesAreTenFieldsWithPlaceholderBlanksAndCrLf) {
  EXPECT_EQ(memoryFileLine(channel05()), "0, ,05,00014195000,2,0,0,01, ,DX window\r\n");
  // Nothing in the record, yet nine commas and the two placeholder blanks are still written.
  EXPECT_EQ(memoryFileLine(ChannelRecord{}), ", ,,,,,,, ,\r\n");
  ChannelRecord quoted = channel05();
  quoted.notes = "\"Big\" gun";
  // Notes that begin with a quote would be read as a quoted item, so they are wrapped in quotes
  // and each quote inside is doubled. The three at the front are the wrapping quote and the
  // doubled first one.
  EXPECT_EQ(memoryFileLine(quoted), "0, ,05,00014195000,2,0,0,01, ,\"\"\"Big\"\" gun\"\r\n");
  quoted.notes = "rig, dipole";
  EXPECT_EQ(memoryFileLine(quoted), "0, ,05,00014195000,2,0,0,01, ,\"rig, dipole\"\r\n");
  quoted.notes = "a \"quote\" inside";  // reads back as it is: written as it is
  EXPECT_EQ(memoryFileLine(quoted), "0, ,05,00014195000,2,0,0,01, ,a \"quote\" inside\r\n");
  std::set<std::string> names;
  for (const MemoryFileField& f : memoryFileFields())
    if (f.member) {
      // insert gives false for a name already in the set, so two member fields sharing a name fail
      // here.
      EXPECT_TRUE(names.insert(f.name).second) << f.name;
    }
  EXPECT_EQ(memoryFileFields().size(), 10u);
}

// Every text has to give the same records for both chunk sizes. A decision that needs the
// following byte, such as the LF after a CR or the rest of a byte-order mark, must not depend on
// where one read stops.
TEST(MemoryFile, ReadingRule) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ChannelRecord> records;
  };
  const ChannelRecord empty{};
  ChannelRecord noNotes = channel05();
  noNotes.notes.clear();
  // Items are counted, not lines: in the short-line case five come from the first line and five
  // from the second, and together they make one record. Two byte sequences depend on their place:
  // 0x1A is dropped only at the end of the file, and the byte-order mark only at its start.
  const Case cases[] = {
      {"the example line", "0, ,05,00014195000,2,0,0,01, ,DX window\r\n", {channel05()}},
      {"an empty entry", ", ,,,,,,, ,\r\n", {empty}},
      {"an empty file", "", {}},
      {"notes lose their outer blanks", "0, ,05,00014195000,2,0,0,01, ,  DX window  \r\n", {channel05()}},
      {"a short line takes its missing items from the next line",
       "0, ,05,00014195000,2\r\n0,0,01, ,DX window\r\n",
       {channel05()}},
      {"a quoted item runs to its closing quote, over a line end",
       "0, ,05,00014195000,2,0,0,01, ,\"DX\r\nwindow\"\r\n",
       {ChannelRecord{"0", "05", "00014195000", "2", "0", "0", "01", "DX\r\nwindow"}}},
      {"a file without the last line end", "0, ,05,00014195000,2,0,0,01, ,DX window", {channel05()}},
      // Line ends as other editors write them.
      {"LF line ends, empty notes do not take the next line",
       "0, ,05,00014195000,2,0,0,01, ,\n0, ,05,00014195000,2,0,0,01, ,DX window\n",
       {noNotes, channel05()}},
      {"LF and CR LF mixed",
       "0, ,05,00014195000,2,0,0,01, ,DX window\n0, ,05,00014195000,2,0,0,01, ,\r\n",
       {channel05(), noNotes}},
      {"a quoted item then LF", "0, ,05,00014195000,2,0,0,01, ,\"DX window\"\n, ,,,,,,, ,\n", {channel05(), empty}},
      {"a DOS end-of-file byte after the last line", "0, ,05,00014195000,2,0,0,01, ,DX window\r\n\x1a", {channel05()}},
      {"a DOS end-of-file byte right after the notes", "0, ,05,00014195000,2,0,0,01, ,DX window\x1a", {channel05()}},
      {"a UTF-8 byte-order mark before the first record",
       "\xEF\xBB\xBF"
       "0, ,05,00014195000,2,0,0,01, ,DX window\r\n",
       {channel05()}},
      {"the same bytes further on are part of the notes",
       "0, ,05,00014195000,2,0,0,01, ,\xEF\xBB\xBF\r\n",
       {ChannelRecord{"0", "05", "00014195000", "2", "0", "0", "01", "\xEF\xBB\xBF"}}},
      {"the same byte inside the notes is a character",
       "0, ,05,00014195000,2,0,0,01, ,DX\x1awindow\r\n",
       {ChannelRecord{"0", "05", "00014195000", "2", "0", "0", "01", "DX\x1awindow"}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {  // read a byte at a time, or at once
      SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
      TestRig rig;
      rig.files.readChunk = chunk;
      const auto records = readAll(rig, c.text);
      // Fatal on purpose: the loop below indexes both lists by the same number, which would run
      // past the shorter one if the counts differed.
      ASSERT_EQ(records.size(), c.records.size());
      for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(memoryFileLine(records[i]), memoryFileLine(c.records[i]));
      }
    }
  }
}

TEST(MemoryFile, WhatIsWrittenReadsBackTheSame) {
  TestRig rig;
  rig.startedOnPort1();
  auto& table = rig.cx.state.memoryDb->channelTable;
  table[5] = channel05();
  table[7] = ChannelRecord{"0", "07", "00007050000", "3", "1", "0", "01", "rig  dipole"};
  table[12] = ChannelRecord{"0", "12", "00000500000", "1", "0", "0", "01", "\"quoted\" start"};
  // A quote at the start without a partner. Written bare it would open a quoted item that runs on
  // past the line end into the next records.
  table[13] = ChannelRecord{"0", "13", "00028000000", "4", "0", "0", "01", "\"one"};
  table[99] = ChannelRecord{"1", "99", "00021300000", "6", "0", "1", "38", "ends \"here\""};
  // Notes that would end their item early are quoted: a comma, a CR, an LF.
  table[20] = ChannelRecord{"0", "20", "00014195000", "2", "0", "0", "01", "rig, dipole"};
  table[21] = ChannelRecord{"0", "21", "00014195000", "2", "0", "0", "01", "two\r\nlines \"quoted\""};
  table[22] = ChannelRecord{"0", "22", "00014195000", "2", "0", "0", "01", "lf\nonly"};
  table[100] = ChannelRecord{"1", "05", "00014295000", "2", "0", "0", "01", "its transmit half"};  // the spare entry
  rig.cx.state.memoryDb->memoryFileName = "round.str";
  ASSERT_TRUE(rig.run([](Context& cx) { EXPECT_TRUE(writeMemoryFile(cx)); }));
  const std::string written = rig.files.files.at("round.str");
  // Blank entries take a line each as well, so the table gives 101 line ends. Entries 21 and 22
  // each hold one LF in their notes, which makes 103.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 101 + 2);  // two inside quoted notes
  const auto records = readAll(rig, written);
  ASSERT_EQ(records.size(), 101u);  // the spare entry after the hundred, as it holds a record
  for (std::size_t i = 0; i < 101; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(memoryFileLine(records[i]), memoryFileLine(table[i]));
  }
  // The one flush is of the temporary file. The new text goes there first and becomes round.str
  // only by replacing it, so a save that fails earlier has not touched the old file.
  EXPECT_EQ(rig.files.flushed, std::vector<std::string>{".round.str.tmp1"});
  EXPECT_EQ(rig.files.files.size(), 2u);  // round.str and t.str: no temporary file left
}

// A full disk, a device error or a failed rename: the old file stays as it
// was, byte for byte, and nothing is left beside it.
TEST(MemoryFile, AFailedSaveLeavesTheOldFileAndNothingElse) {
  // Each fault strikes a different step of the save. The table renders to more than 1300 bytes, so
  // a budget of 300 ends the write part way, while a budget of 0 refuses the first byte.
  const std::vector<std::pair<const char*, std::function<void(FakeFileSystem&)>>> faults = {
      {"disk full after 300 bytes", [](FakeFileSystem& f) { f.failWrite = ErrorKind::diskFull, f.writeBudget = 300; }},
      {"device error at once", [](FakeFileSystem& f) { f.failWrite = ErrorKind::ioError, f.writeBudget = 0; }},
      {"flush fails", [](FakeFileSystem& f) { f.failFlush = ErrorKind::ioError; }},
      {"close fails after the flush", [](FakeFileSystem& f) { f.failClose = ErrorKind::diskFull; }},
      {"rename fails", [](FakeFileSystem& f) { f.failReplace = ErrorKind::permissionDenied; }},
      {"cannot create", [](FakeFileSystem& f) { f.failOpen = ErrorKind::permissionDenied; }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    TestRig rig;
    rig.startedOnPort1();
    rig.files.files["keep.str"] = "old contents\r\n";
    rig.cx.state.memoryDb->memoryFileName = "keep.str";
    rig.cx.state.memoryDb->channelTable[5] = channel05();
    // The old file was put straight into the fake's map above, so the fault is first met by the
    // save itself.
    fault(rig.files);
    // Queued before the save, because the error message takes its keys while writeMemoryFile is
    // still running.
    rig.key("x").key("\x1b");
    bool threwMenuRestart = false;
    rig.run([&](Context& cx) {
      try {
        writeMemoryFile(cx);
      } catch (const WriteErrorShown&) {
        threwMenuRestart = true;
      }
    });
    EXPECT_TRUE(threwMenuRestart);
    // The whole map is compared, so a leftover temporary file fails the test just as changed
    // contents would.
    EXPECT_EQ(rig.files.files, (std::map<std::string, std::string>{{"keep.str", "old contents\r\n"}}));
    // This holds for the failing close too: the handle counts as given up even when closing it
    // reports an error.
    EXPECT_EQ(rig.files.openFiles(), 0u);
  }
}

struct RealDirectory : ::testing::Test {
  // Entering the directory makes it the working directory, so the bare name real.str used below
  // lands in it.
  TempDirectory dir{TempDirectory::Enter::yes};
};

TEST_F(RealDirectory, ASaveOnDiskReadsBackAndAFileSizeLimitKeepsTheOldFile) {
  RealFilesTestRig r;
  r.cx.state.memoryDb->memoryFileName = "real.str";
  r.cx.state.memoryDb->channelTable[5] = channel05();
  writeMemoryFile(r.cx);
  const std::string first = dir.read("real.str");
  // These 32 characters are two empty entries of 13 each (nine commas, two blanks, CR LF) and the
  // first six of a third.
  EXPECT_EQ(first.substr(0, 2 * 11 + 10), ", ,,,,,,, ,\r\n, ,,,,,,, ,\r\n, ,,,,");
  EXPECT_NE(first.find("0, ,05,00014195000,2,0,0,01, ,DX window\r\n"), std::string::npos);

  // ulimit -f: the save fails part way, the first file is untouched.
  r.cx.state.memoryDb->channelTable[6] = channel05();
  r.rig.key("\x1b");
  bool writeErrorShown = false;
  {
    // The limit applies to the whole process, so it is confined to this block. Two filled channels
    // and 98 blank ones come to 1356 bytes, well over 512, so the save cannot finish.
    const FileSizeLimit limit(512);
    // Without this check, a limit that did not take hold would let the save succeed and the
    // failure would be blamed on writeMemoryFile.
    ASSERT_TRUE(limit.inForce());
    try {
      writeMemoryFile(r.cx);
    } catch (const WriteErrorShown&) {
      writeErrorShown = true;
    }
  }
  EXPECT_TRUE(writeErrorShown);
  EXPECT_EQ(r.rig.console.bells, 2);  // the write-error message was shown
  EXPECT_EQ(dir.read("real.str"), first);
  std::vector<std::string> names;
  // The listing comes in no particular order, which does not matter here because a single name is
  // expected.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"real.str"});
}

}  // namespace
}  // namespace veltrano::testing
