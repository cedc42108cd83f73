// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line file tools on real files in a directory of the test's own.
#include "app/file_tools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "logbook/logbook_file.h"
#include "memory_db/memory_file.h"
#include "support/memory_file_text.h"
#include "support/temp_directory.h"

namespace veltrano {
namespace {

// Runs the CSV and ADIF tools on files in a temporary directory and checks the exit status, the
// converted output and the reports. The fixture hands the tools two temporary files in place of
// standard output and error, and the tests read them back as text. Status 0 means that nothing was
// left out, linesLeftOut that some input was skipped and named, and 1 or 2 that the run failed.
struct FileTools : ::testing::Test {
  testing::TempDirectory dir;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  void TearDown() override {
    std::fclose(out);
    std::fclose(err);
  }
  std::string path(const std::string& name) const { return dir / name; }
  void write(const std::string& name, const std::string& text) const { dir.write(name, text); }
  std::string read(const std::string& name) const { return dir.read(name); }
  // Flushes first, since output may still sit in the stdio buffer, then reads from the start. The
  // last rewind makes the stream ready for use again, but what is written next lands over the old
  // text, whose tail stays if it was longer.
  static std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::rewind(f);
    return text;
  }
  // Copies the current pointers, so call it anew after out or err is replaced; an older copy would
  // point to a closed file.
  ToolStreams streams() const { return {out, err}; }
};

// Channel 12 takes two entries: the half it listens on in entry 12, and its transmit half, marked
// by the leading 1, in entry 13. Quotes and doubled blanks in channel 5's note must survive the
// CSV.
std::string sampleMemoryFile() {
  std::array<ChannelRecord, 100> t{};
  t[3] = {"0", "03", "00003573000", "6", "0", "0", "01", "FT8"};
  t[5] = {"0", "05", "00014195000", "2", "0", "0", "01", "\"DX\" window  with  blanks"};
  t[12] = {"0", "12", "00029620000", "4", "1", "0", "08", "repeater"};
  t[13] = {"1", "12", "00029520000", "4", "1", "1", "08", "repeater"};
  return testing::memoryFileText(t);
}

TEST_F(FileTools, AMemoryFileRoundTripsThroughCsvToTheSameBytes) {
  write("evening.str", sampleMemoryFile());
  ASSERT_EQ(exportCsv(path("evening.str"), streams()), 0) << contents(err);
  write("evening.csv", contents(out));
  ASSERT_EQ(importCsv(path("evening.csv"), path("back.str"), streams()), 0) << contents(err);
  EXPECT_EQ(read("back.str"), sampleMemoryFile());
}

// Every record of a memory file is exported or named: the 101st (the spare
// entry, which holds a transmit half in a backup of a full radio), those
// after it, a file that starts with a byte-order mark, entries that name a
// channel and hold nothing.
TEST_F(FileTools, EveryRecordOfAMemoryFileIsExportedOrNamed) {
  std::string hundred;
  for (int i = 0; i < 100; ++i)
    hundred += memoryFileLine({"0", (i < 10 ? "0" : "") + std::to_string(i), "00014195000", "2", "0", "0", "01", ""});
  const std::string spare = "1, ,99,00014295000,2,0,0,01, ,\r\n";
  struct Case {
    const char* name;
    std::string file;
    int status;
    std::string inCsv;     // a row the CSV holds
    std::string reported;  // on standard error
  };
  const Case cases[] = {
      {"the 101st record", hundred + spare, 0, "99,,14.195000,split,14.295000,", ""},
      {"a 102nd record", hundred + spare + spare, linesLeftOut, "99,,14.195000,split,",
       "x.str:102: past the 101 records a memory file holds, left out"},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "0, ,00,00014195000,2,0,0,01, ,\r\n",
       0, "\n0,,14.195000,,", ""},
      {"entries with only a channel number", " , ,06,           , , , ,  , ,\r\n , ,07, , , , , , ,\r\n", 0, "Location",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("x.str", c.file);
    // New files for each case: contents() rewinds without truncating, so the tail of a longer
    // earlier case could mislead the checks below.
    std::fclose(out);
    std::fclose(err);
    out = std::tmpfile();
    err = std::tmpfile();
    EXPECT_EQ(exportCsv(path("x.str"), streams()), c.status) << contents(err);
    EXPECT_NE(contents(out).find(c.inCsv), std::string::npos) << contents(out);
    if (c.reported.empty())
      EXPECT_EQ(contents(err), "");
    else
      EXPECT_NE(contents(err).find(c.reported), std::string::npos) << contents(err);
  }
}

TEST_F(FileTools, BadRowsAreReportedAndSkippedAndAnEmptyResultWritesNothing) {
  write("list.csv", "Location,Frequency,Mode,Comment\n5,14.195,USB,\"a, b\"\n6,146.52,FM,2 m\n");
  EXPECT_EQ(importCsv(path("list.csv"), path("list.str"), streams()), linesLeftOut);
  EXPECT_NE(contents(err).find("list.csv:3: frequency \"146.52\""), std::string::npos) << contents(err);
  // The comma in the comment turns into a blank, because commas separate the fields of a memory
  // file: "a, b" becomes a, two blanks, b. Location 5 is padded to 05, and 14.195 MHz is written
  // in hertz.
  EXPECT_NE(read("list.str").find("0, ,05,00014195000,2,0,0,01, ,a  b\r\n"), std::string::npos);

  // Channel 200 does not exist, so no row is left. The import then ends with 1, not linesLeftOut,
  // and must not touch the file already there.
  write("old.str", "keep\r\n");
  write("none.csv", "Location,Frequency,Mode\n200,14.0,USB\n");
  EXPECT_EQ(importCsv(path("none.csv"), path("old.str"), streams()), 1);
  EXPECT_EQ(read("old.str"), "keep\r\n");
}

// Contacts as the program writes them to the logbook: the frequency with its
// leading blanks as the display shows it, empty notes, a note in quotes.
TEST_F(FileTools, AdifFromALogbookTheProgramWrote) {
  // Blank leading digits count as zero: "   .475.00" is 0.475000 MHz, in the 630 m band. The last
  // group is tens of hertz, so 7.025.50 is 7.025500.
  const LogEntry contacts[] = {
      {"DL1ABC", " 14.250.00", "USB", "12-20-2026", "21:05:09", "59", ""},
      {"K1XYZ", "  7.025.50", "CW", "12-21-2026", "00:10:00", "599", "\"big\" signal"},
      {"EA8AA", "   .475.00", "FSKR", "01-02-2027", "09:00:00", "tu", "on 630 m"},
  };
  std::string logbook;
  for (const LogEntry& e : contacts) logbook += logbookLine(e);
  write("logbook.lgb", logbook);
  ASSERT_EQ(exportAdif({path("logbook.lgb"), "+00:00", "", false}, streams()), 0) << contents(err);
  const std::string adif = contents(out);
  // The number in a tag is the length of its value: "big" signal has 12 characters, quotes
  // included. A contact without notes goes from RST_SENT straight to EOR, with no COMMENT field.
  for (const char* field : {"<CALL:6>DL1ABC <QSO_DATE:8>20261220 <TIME_ON:6>210509 <FREQ:9>14.250000 <BAND:3>20m "
                            "<MODE:3>SSB <SUBMODE:3>USB <RST_SENT:2>59 <EOR>",
                            "<FREQ:8>7.025500 <BAND:3>40m <MODE:2>CW <RST_SENT:3>599 <COMMENT:12>\"big\" signal <EOR>",
                            "<FREQ:8>0.475000 <BAND:4>630m <MODE:4>RTTY <RST_SENT:2>tu <COMMENT:8>on 630 m <EOR>"})
    EXPECT_NE(adif.find(field), std::string::npos) << field << "\n" << adif;
}

TEST_F(FileTools, AdifFromALogbookWithALineLeftOut) {
  write("logbook.lgb",
        "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,\r\n"
        "garbled line\r\n");
  // The logbook's clock is one hour ahead of UTC, so 21:05:09 is exported as 20:05:09. The line
  // without a comma counts as one field and is skipped; the good contact still goes out.
  EXPECT_EQ(exportAdif({path("logbook.lgb"), "+01:00", "", false}, streams()), linesLeftOut);
  const std::string adif = contents(out);
  EXPECT_NE(adif.find("<CALL:6>DL1ABC <QSO_DATE:8>20261220 <TIME_ON:6>200509 "), std::string::npos) << adif;
  EXPECT_NE(contents(err).find("logbook.lgb:2: has 1 fields"), std::string::npos) << contents(err);
  // A logbook that is not there gives 1; an offset that cannot be read gives 2.
  EXPECT_EQ(exportAdif({path("absent.lgb"), "", "", false}, streams()), 1);
  EXPECT_EQ(exportAdif({path("logbook.lgb"), "noon", "", false}, streams()), 2);
}

// After a run that ended before Alt-A (or beside a copy running now), the
// contacts in the journals are exported with those of logbook.lgb, once
// each, and named; with only a journal there is no logbook to miss.
TEST_F(FileTools, AdifHoldsTheContactsOfTheJournalsToo) {
  const std::string saved = "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,\r\n";
  const std::string waiting = "K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,\r\n";
  const std::string otherCopy = "EA8AA,21.300.00,USB,12-21-2026,00:20:00,59,\r\n";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string logbook;
    std::vector<std::string> calls;  // in the ADIF, once each
    std::string named;               // on standard error
  };
  // In the first case logbook.jnl repeats the logbook's line, so it has 2 lines but just 1 contact
  // to report. In the last, logbook.jnl does not belong to old.lgb and stays out.
  const Case cases[] = {
      {"a journal beside the logbook",
       {{"logbook.lgb", saved}, {"logbook.jnl", saved + waiting}, {"logbook.2.jnl", otherCopy}},
       "logbook.lgb",
       {"DL1ABC", "K1XYZ", "EA8AA"},
       "logbook.jnl: 1 contact not yet in"},
      {"only a journal", {{"logbook.jnl", waiting}}, "logbook.lgb", {"K1XYZ"}, "logbook.jnl: 1 contact not yet in"},
      {"another logbook's name", {{"old.lgb", saved}, {"logbook.jnl", waiting}}, "old.lgb", {"DL1ABC"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case, or the journals of one would be picked up by the next.
    testing::TempDirectory here;
    for (const auto& [name, text] : c.files) here.write(name, text);
    std::fclose(out);
    std::fclose(err);
    out = std::tmpfile();
    err = std::tmpfile();
    EXPECT_EQ(exportAdif({here / c.logbook, "+00:00", "", false}, streams()), 0) << contents(err);
    const std::string adif = contents(out);
    for (const std::string& call : c.calls) {
      const std::string field = "<CALL:" + std::to_string(call.size()) + ">" + call + " ";
      EXPECT_NE(adif.find(field), std::string::npos) << call << "\n" << adif;
      // First and last match at the same place: the contact is there once.
      EXPECT_EQ(adif.find(field), adif.rfind(field)) << call;
    }
    // Counts the end-of-record tags, to catch contacts that the case does not list.
    std::size_t records = 0;
    for (std::size_t at = 0; (at = adif.find("<EOR>", at)) != std::string::npos; ++at) ++records;
    EXPECT_EQ(records, c.calls.size());
    if (c.named.empty()) {
      EXPECT_EQ(contents(err).find("journal"), std::string::npos) << contents(err);
    } else {
      EXPECT_NE(contents(err).find(c.named), std::string::npos) << contents(err);
    }
    EXPECT_EQ(contents(err).find("No such file"), std::string::npos) << contents(err);
  }
  // A journal's damaged line is named by its own line number, lines the
  // logbook holds already counted.
  testing::TempDirectory here;
  here.write("logbook.lgb", saved);
  here.write("logbook.jnl", saved + waiting + "garbled line\r\n");
  std::fclose(err);
  err = std::tmpfile();
  EXPECT_EQ(exportAdif({here / "logbook.lgb", "+00:00", "", false}, streams()), linesLeftOut);
  EXPECT_NE(contents(err).find("logbook.jnl:3: has 1 fields"), std::string::npos) << contents(err);
}

}  // namespace
}  // namespace veltrano
