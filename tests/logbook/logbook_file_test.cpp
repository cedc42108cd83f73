// "logbook.lgb": the line format, the reading rule, appends that keep every
// earlier record whatever fails, and the logbook listing with its caution.
#include "logbook/logbook_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/transfers.h"
#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

const std::string esc = "\x1b";
const std::string writeError = " WRITE ERROR - PRESS ESC KEY TO RESUME ";

const LogEntry w1aw{"W1AW", " 14.195.00", "USB", "12-20-2026", "21:05:09", "599", ""};
const std::string w1awLine = "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,\r\n";

std::string linesOf(int records) {
  std::string text;
  for (int n = 0; n < records; ++n) text += logbookLine(contact(n));
  return text;
}

std::vector<LogEntry> readAll(const std::string& text) {
  TestRig rig;
  rig.files.files["t.lgb"] = text;
  rig.files.readChunk = 7;  // records that straddle the reads
  std::vector<LogEntry> records;
  rig.run([&](Context& cx) {
    const auto file = cx.openForReading("t.lgb");
    FileCharacters in(cx, file);
    while (!in.atEnd()) readLogbookRecord(in, records.emplace_back());
    cx.closeFile(file);
  });
  return records;
}

TEST(LogbookFile, ALineIsTheSevenFieldsAsStoredWithCrLf) {
  EXPECT_EQ(logbookLine(w1aw), w1awLine);
  EXPECT_EQ(logbookLine(LogEntry{"   ", "   .500.00", "CW", "01-02-2027", "03:04:05", "5nn", "a b"}),
            "   ,   .500.00,CW,01-02-2027,03:04:05,5nn,a b\r\n");
  EXPECT_EQ(logbookLine(LogEntry{}), ",,,,,,\r\n");
  // A field that would begin with a quote is quoted, so it reads back whole.
  LogEntry quoted = w1aw;
  quoted.notes = "\"big gun";
  EXPECT_EQ(logbookLine(quoted), "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,\"\"\"big gun\"\r\n");
}

TEST(LogbookFile, ReadingRule) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<LogEntry> records;
  };
  const LogEntry trimmed{"W1AW", "14.195.00", "USB", "12-20-2026", "21:05:09", "599", ""};
  LogEntry quoted = trimmed;
  quoted.notes = "\"big gun";
  LogEntry blankCall = trimmed;
  blankCall.callsign = "";
  const Case cases[] = {
      {"the frequency loses its leading blanks", w1awLine, {trimmed}},
      {"a call sign of blanks comes back empty", "   " + w1awLine.substr(4), {blankCall}},
      {"a quoted field reads back whole", logbookLine(quoted), {quoted}},
      {"an empty file", "", {}},
      {"no line end after the last record", w1awLine.substr(0, w1awLine.size() - 2), {trimmed}},
      {"a short line takes its missing fields from the next",
       "W1AW, 14.195.00,USB\r\n12-20-2026,21:05:09,599,\r\n", {trimmed}},
      {"a long line gives its extra fields to the next record",
       "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,,K1ABC\r\n",
       {trimmed, LogEntry{"K1ABC", "", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = readAll(c.text);
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(logbookLine(records[i]), logbookLine(c.records[i]));
  }
}

TEST(LogbookFile, AppendWritesTheSessionListEveryTimeAndFlushesIt) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch({altA}));  // an empty session list: the file is there, empty
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), "");
  EXPECT_EQ(r.pending(), "IF;");
  r.rig.files.files["logbook.lgb"] = "OLD1,  7.000.00,CW,01-01-2026,00:00:00,599,\r\n";
  const std::string before = r.rig.files.files["logbook.lgb"];
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  ASSERT_TRUE(r.dispatch({altA}));
  const std::string once = before + logbookLine(r.rig.cx.state.logbook.sessionLog[0]);
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), once);
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579", "second")));
  ASSERT_TRUE(r.dispatch({altA}));
  const auto& session = r.rig.cx.state.logbook.sessionLog;
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), once + logbookLine(session[0]) + logbookLine(session[1]));
  EXPECT_EQ(r.rig.files.flushed, (std::vector<std::string>(3, "logbook.lgb")));
  EXPECT_EQ(r.rig.files.openFiles(), 0u);
  EXPECT_EQ(r.rig.console.bells, 12);  // the questions only: an append shows nothing
}

// Whatever stops an append, the records already in the file stay as they
// were, no part of a record is left, and the operator sees the write-error
// message, then the database menu.
TEST(LogbookFile, AFailedAppendKeepsTheFileAndShowsTheWriteError) {
  const std::vector<std::pair<const char*, std::function<void(FakeFileSystem&)>>> faults = {
      {"disk full part way", [](FakeFileSystem& f) { f.failWrite = 61, f.writeBudget = 30; }},
      {"device error at once", [](FakeFileSystem& f) { f.failWrite = 57, f.writeBudget = 0; }},
      {"flush fails", [](FakeFileSystem& f) { f.failFlush = 57; }},
      {"cannot open (no permission)", [](FakeFileSystem& f) { f.failOpen = 70; }},
      {"the drive is not ready", [](FakeFileSystem& f) { f.failOpen = 71; }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    CommandTestRig r;
    r.rig.files.files["logbook.lgb"] = linesOf(3);
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
    fault(r.rig.files);
    r.rig.key(altA).key("x").then([&] {
      expectCells(r.rig, {{2, 1, writeError, 15, 4}});
    });
    r.rig.key(esc);
    EXPECT_FALSE(r.rig.run([](Context& cx) { dispatchKey(cx); }));  // at the menu
    EXPECT_EQ(r.rig.files.files, (std::map<std::string, std::string>{{"logbook.lgb", linesOf(3)}}));
    EXPECT_EQ(r.rig.files.openFiles(), 0u);
    expectCells(r.rig, {{18, 28, "(1) Load Memory File", 7}, {2, 1, std::string(80, ' '), -1, 3}});
    EXPECT_EQ(r.rig.cx.state.logbook.sessionCount, 2);  // the session list is kept for another try
  }
}

TEST(LogbookFile, DisplayListsTheFileWithoutTheFrequencysLeadingBlanks) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = w1awLine + "K1ABC,  7.050.00,CW,01-02-2027,03:04:05,579,QRP\r\n";
  r.rig.key(altD).then([&] {
    expectCells(r.rig, {{1, 1, " LOGBOOK 200 Entries Max.", 15, 4},
                        {1, 26, std::string(43, ' '), -1, 0},
                        {1, 69, " END OF LOG ", 15, 4},
                        {4, 37, "14.195.00", 11},
                        {4, 46, "     ", -1},
                        {4, 70, "W1AW", 13},
                        {6, 1, " 1 ", 11},
                        {6, 37, "7.050.00", 11},
                        {7, 1, "NOTES: QRP", 15},
                        {8, 1, std::string(80, ' '), -1, 0}});
    EXPECT_EQ(r.rig.files.openFiles(), 0u);
  });
  ASSERT_TRUE(r.dispatch({"x"}));
  EXPECT_EQ(r.rig.text(12, 28, 16), "KENWOOD VELTRANO");
  EXPECT_EQ(r.pending(), "IF;");
}

TEST(LogbookFile, TheCautionComesAfterTheRecordNumbered194AndStays) {
  struct Case {
    const char* name;
    int records;
    bool caution;
    std::string lastPageRow8;  // the third entry of the last page, if any
  };
  const Case cases[] = {
      {"194 records", 194, false, " 191 "},
      {"exactly 195", 195, true, " 191 "},
      {"past the table: the first 201 are listed", 230, true, " 200 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    r.rig.files.files["logbook.lgb"] = linesOf(c.records);
    r.rig.key(altD);
    for (int page = 0; page < 22; ++page) r.rig.key("C");
    r.rig.then([&] {
      EXPECT_EQ(r.rig.text(1, 69, 12), " END OF LOG ");
      EXPECT_EQ(r.rig.text(1, 30, 32), c.caution ? "CAUTION ! LOGBOOK IS ALMOST FULL" : std::string(32, ' '));
      if (c.caution) {
        EXPECT_EQ(r.rig.fg(1, 30), 31);
      }
      EXPECT_EQ(r.rig.text(8, 1, 5), c.lastPageRow8);
      EXPECT_EQ(r.rig.text(10, 1, 80), std::string(80, ' '));
    });
    ASSERT_TRUE(r.dispatch({"x"}));
    const auto& table = r.rig.cx.state.logbook.logbookTable;
    EXPECT_EQ(table[static_cast<std::size_t>(std::min(c.records, 201) - 1)].callsign,
              "K" + std::to_string(std::min(c.records, 201) - 1));
    if (c.records < 201) {
      EXPECT_EQ(table[static_cast<std::size_t>(c.records)].callsign, "");
    }
  }
}

TEST(LogbookFile, AnAbortBeforeTheRecordNumbered194ShowsNoCaution) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = linesOf(195);
  r.rig.key(altD);
  for (int page = 0; page < 21; ++page) r.rig.key(page < 20 ? "C" : "A");  // at the page ending with 188
  r.rig.then([&] {
    EXPECT_EQ(r.rig.text(1, 69, 12), " END OF LOG ");
    EXPECT_EQ(r.rig.text(1, 30, 32), std::string(32, ' '));
  });
  ASSERT_TRUE(r.dispatch({"x"}));
}

TEST(LogbookFile, EachDisplayHoldsOnlyTheRecordsOfItsOwnReading) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = linesOf(5);
  ASSERT_TRUE(r.dispatch({altD, "x"}));
  r.rig.files.files["logbook.lgb"] = linesOf(2);
  ASSERT_TRUE(r.dispatch({altD, "x"}));
  const auto& table = r.rig.cx.state.logbook.logbookTable;
  EXPECT_EQ(table[1].callsign, "K1");
  EXPECT_EQ(table[2].callsign, "");
  EXPECT_EQ(table[4].notes, "");
}

}  // namespace
}  // namespace veltrano::testing
