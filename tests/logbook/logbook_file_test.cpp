// SPDX-License-Identifier: GPL-3.0-or-later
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
// Open while the program runs: its locks say it is alive.
const std::string lockFile = "logbook.lck";

const LogEntry w1aw{"W1AW", " 14.195.00", "USB", "12-20-2026", "21:05:09", "599", ""};
const std::string w1awLine = "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,\r\n";

std::string linesOf(int records) {
  std::string text;
  for (int n = 0; n < records; ++n) text += logbookLine(contact(n));
  return text;
}

// The file listed with Alt-D, read in small chunks so that lines straddle
// the reads: the table's records, and the damage noted by slot.
struct Listed {
  std::vector<std::string> lines;  // a good record as its line, a damaged one as "damaged: ..."
};

// Runs a whole listing over the given text and turns two parallel arrays of the state back into
// lines. For each slot the damage note is looked at first, then the record; a slot with neither is
// skipped, so the result keeps the order of the file. The arrays are read after the listing has
// ended, as the records stay in the state.
Listed listed(const std::string& text) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = text;
  r.rig.files.readChunk = 7;
  EXPECT_TRUE(r.dispatch({altD, "C", "C", "x"}));
  Listed l;
  const LogbookState& log = *r.rig.cx.state.logbook;
  for (std::size_t i = 0; i < logSlots; ++i) {
    if (!log.logbookDamage[i].empty())
      l.lines.push_back("damaged: " + log.logbookDamage[i]);
    else if (!log.logbookTable[i].callsign.empty())
      l.lines.push_back(logbookLine(log.logbookTable[i]));
  }
  return l;
}

// The writer checks nothing: fields are joined by commas as they are, so a call sign of blanks is
// written although the reader calls such a line damaged. An empty entry still gives its six
// commas.
TEST(LogbookFile, ALineIsTheSevenFieldsAsStoredWithCrLf) {
  EXPECT_EQ(logbookLine(w1aw), w1awLine);
  EXPECT_EQ(logbookLine(LogEntry{"   ", "   .500.00", "CW", "01-02-2027", "03:04:05", "5nn", "a b"}),
            "   ,   .500.00,CW,01-02-2027,03:04:05,5nn,a b\r\n");
  EXPECT_EQ(logbookLine(LogEntry{}), ",,,,,,\r\n");
}

// Each line is read on its own: a damaged one is listed as such in its
// place, and every other record is read as if it were not there.
TEST(LogbookFile, ReadLineByLineADamagedLineSpoilsNoOther) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // In the file the frequency has leading blanks; the reader drops them, so the expected lines
  // differ from the written ones in that field alone. The expected lines end in CR LF whatever
  // ended them in the file, because the result is rebuilt with logbookLine.
  const std::string k1 = "K1ABC,  7.050.00,CW,01-02-2027,03:04:05,579,QRP\r\n";
  const std::string w1awRead = "W1AW,14.195.00,USB,12-20-2026,21:05:09,599,\r\n";
  const std::string k1Read = "K1ABC,7.050.00,CW,01-02-2027,03:04:05,579,QRP\r\n";
  // A record needs exactly seven fields, a call sign that is not blank and no unclosed quote; any
  // other line that is not blank is kept whole as damage, with its line number counted from 1. An
  // open quote must not reach past the line end, or the good record after it would be swallowed.
  // The DOS end-of-file mark (0x1A) ends a record but not the reading, since records can follow
  // it. Cutting two characters from k1 removes its CR LF.
  const Case cases[] = {
      {"the frequency loses its leading blanks", w1awLine + k1, {w1awRead, k1Read}},
      {"an empty file", "", {}},
      {"no line end after the last record", w1awLine + k1.substr(0, k1.size() - 2), {w1awRead, k1Read}},
      {"line feeds alone end the lines", "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,\n" + k1, {w1awRead, k1Read}},
      {"carriage returns alone end the lines",
       "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,\r" + k1,
       {w1awRead, k1Read}},
      {"a blank line is no record", w1awLine + "\r\n   \r\n" + k1, {w1awRead, k1Read}},
      {"six fields",
       "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599\r\n" + k1,
       {"damaged: LINE 1: W1AW, 14.195.00,USB,12-20-2026,21:05:09,599", k1Read}},
      {"eight fields",
       "W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,,K9X\r\n" + k1,
       {"damaged: LINE 1: W1AW, 14.195.00,USB,12-20-2026,21:05:09,599,,K9X", k1Read}},
      {"an unterminated quote stays on its line",
       w1awLine + "K2\"X, 1.0,CW,\"a,b\r\n" + k1,
       {w1awRead, "damaged: LINE 2: K2\"X, 1.0,CW,\"a,b", k1Read}},
      {"a quote that opens a field and never closes",
       "\"K2X, 14.195.00,USB,12-20-2026,21:05:09,599,\r\n" + k1,
       {"damaged: LINE 1: \"K2X, 14.195.00,USB,12-20-2026,21:05:09,599,", k1Read}},
      {"a call sign of blanks",
       w1awLine + "   " + w1awLine.substr(4) + k1,
       {w1awRead, "damaged: LINE 2:    , 14.195.00,USB,12-20-2026,21:05:09,599,", k1Read}},
      {"a DOS end-of-file mark at the end", w1awLine + "\x1a", {w1awRead}},
      {"a mark right after the last field", w1awLine + k1.substr(0, k1.size() - 2) + "\x1a", {w1awRead, k1Read}},
      {"an old append glued after the mark", w1awLine + "\x1a" + k1, {w1awRead, k1Read}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listed(c.text).lines, c.lines);
  }
}

TEST(LogbookFile, ADamagedLineIsListedAsSuchInItsPlace) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = w1awLine + "junk\r\n" + w1awLine;
  r.rig.key(altD).then([&] {
    expectCells(r.rig, {{4, 70, "W1AW", 13},
                        {6, 1, " 1 ", 11},
                        {6, 10, "DAMAGED LINE - NOT READ AS A CONTACT", 12},
                        {7, 1, "LINE 2: junk" + std::string(68, ' '), -1},
                        {8, 1, " 2 ", 11},
                        {8, 70, "W1AW", 13}});
  });
  ASSERT_TRUE(r.dispatch({"x"}));
}

TEST(LogbookFile, AltAWritesEachContactOnceAndSaysHowMany) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch({altA}));  // an empty session list: the file is there, empty
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), "");
  expectCells(r.rig, {{13, 1, " NO CONTACTS LOGGED YET - NOTHING WRITTEN ", 15, 3}});
  EXPECT_EQ(r.pending(), "IF;");
  r.rig.files.files["logbook.lgb"] = "OLD1,  7.000.00,CW,01-01-2026,00:00:00,599,\r\n";
  const std::string before = r.rig.files.files["logbook.lgb"];
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579", "second")));
  // Logging the two contacts has already flushed the journal; the list is cleared so that the
  // check further down sees only what happens from the first append on.
  r.rig.files.flushed.clear();
  ASSERT_TRUE(r.dispatch({altA}));
  // This is a reference, so session[2] below is the contact logged later, while the text in "both"
  // is fixed here.
  const auto& session = r.rig.cx.state.logbook->sessionLog;
  const std::string both = before + logbookLine(session[0]) + logbookLine(session[1]);
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), both);
  expectCells(r.rig, {{13, 1, " 2 CONTACTS WRITTEN TO logbook.lgb ", 15, 3}});
  r.rig.report(vfoA());  // the radio reports: the message stands until the next key
  expectCells(r.rig, {{13, 1, " 2 CONTACTS WRITTEN TO logbook.lgb ", 15, 3}});

  ASSERT_TRUE(r.dispatch({altA}));  // nothing new: nothing written again
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), both);
  expectCells(r.rig, {{13, 1, " NO NEW CONTACTS - logbook.lgb HOLDS THEM ALL ", 15, 3}});

  ASSERT_TRUE(r.dispatch(logContact("K2X", "55")));
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), both + logbookLine(session[2]));
  expectCells(r.rig, {{13, 1, " 1 CONTACT WRITTEN TO logbook.lgb ", 15, 3}});
  EXPECT_EQ(r.rig.files.flushed,
            (std::vector<std::string>{"logbook.lgb", "logbook.lgb", "logbook.jnl", "logbook.lgb"}));
  EXPECT_EQ(r.rig.files.openNames(), std::vector<std::string>{lockFile});
  // The whole session list is still there to be viewed.
  EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 3);
  ASSERT_TRUE(r.dispatch({"x"}));  // the next key clears the message
  expectPlainMessageRow(r.rig);
}

TEST(LogbookFile, AnAppendStartsOnALineOfItsOwn) {
  struct Case {
    const char* name;
    std::string before, after;  // the file, and what comes before the new record
  };
  const std::string old = "OLD1,  7.000.00,CW,01-01-2026,00:00:00,599,note";
  // A record glued to an unfinished last line would give one line of 13 fields, and both contacts
  // would be lost in one damaged line. So a missing line end is supplied, and a lone CR becomes CR
  // LF, not CR CR LF. End-of-file marks at the end are taken away, even two of them. A line feed
  // alone already ends the line and is left.
  const Case cases[] = {
      {"a last line with its end", old + "\r\n", old + "\r\n"},
      {"a last line without its end", old, old + "\r\n"},
      {"a last line ended by a line feed alone", old + "\n", old + "\n"},
      {"a last line ended by a carriage return alone", old + "\r", old + "\r\n"},
      {"a DOS end-of-file mark after the last line", old + "\r\n\x1a", old + "\r\n"},
      {"a mark right after the last record", old + "\x1a\x1a", old + "\r\n"},
      {"an empty file", "", ""},
      {"no file yet", "(none)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    if (c.before != "(none)") r.rig.files.files["logbook.lgb"] = c.before;
    ASSERT_TRUE(r.dispatch(logContact("NEW1", "59")));
    ASSERT_TRUE(r.dispatch({altA}));
    EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), c.after + logbookLine(r.rig.cx.state.logbook->sessionLog[0]));
  }
}

// Whatever stops an append, the records already in the file stay as they
// were, no part of a record is left, and the operator sees the write-error
// message, then the radio screen; the contacts wait for another Alt-A.
TEST(LogbookFile, AFailedAppendKeepsTheFileAndShowsTheWriteError) {
  // The faults strike at different stages. Opening fails before anything is written; 30 characters
  // are fewer than one new record, so that failure comes inside a line; a failed flush or close
  // comes when all the text has been handed over and must be taken back.
  const std::vector<std::pair<const char*, std::function<void(FakeFileSystem&)>>> faults = {
      {"disk full part way", [](FakeFileSystem& f) { f.failWrite = ErrorKind::diskFull, f.writeBudget = 30; }},
      {"device error at once", [](FakeFileSystem& f) { f.failWrite = ErrorKind::ioError, f.writeBudget = 0; }},
      {"flush fails", [](FakeFileSystem& f) { f.failFlush = ErrorKind::ioError; }},
      {"close reports a device error after the flush", [](FakeFileSystem& f) { f.failClose = ErrorKind::ioError; }},
      {"close reports a full disk after the flush", [](FakeFileSystem& f) { f.failClose = ErrorKind::diskFull; }},
      {"cannot open (no permission)", [](FakeFileSystem& f) { f.failOpen = ErrorKind::permissionDenied; }},
      {"the drive is not ready", [](FakeFileSystem& f) { f.failOpen = ErrorKind::diskNotReady; }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    CommandTestRig r;
    r.rig.files.files["logbook.lgb"] = linesOf(3);
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
    // Copied before the fault is set: a failed append must not empty the journal, which is then
    // the only file holding both contacts.
    const std::string journal = r.rig.files.files.at("logbook.jnl");
    fault(r.rig.files);
    // "x" is not Esc, so the message must outlast it; the check runs after that key.
    r.rig.key(altA).key("x").then([&] { expectCells(r.rig, {{2, 1, writeError, 15, 4}}); });
    r.rig.key(esc);
    ASSERT_TRUE(r.rig.run([](Context& cx) { dispatchKey(cx); }));  // back at the radio screen
    // Comparing the whole file map also shows that the failure leaves no extra file behind.
    EXPECT_EQ(r.rig.files.files, (std::map<std::string, std::string>{
                                     {"logbook.lgb", linesOf(3)}, {"logbook.jnl", journal}, {lockFile, ""}}));
    EXPECT_EQ(r.rig.files.openNames(), std::vector<std::string>{lockFile});
    EXPECT_EQ(r.rig.text(12, 28, 16), "KENWOOD VELTRANO");
    EXPECT_EQ(r.rig.text(2, 4, 74), std::string(74, ' '));
    EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 2);
    EXPECT_EQ(r.rig.cx.state.logbook->appendedCount, 0);  // the next Alt-A writes both
  }
}

// A logbook that is missing or cannot be read is reported on the prompt row;
// after Esc the radio screen is back (no memory-file question).
TEST(LogbookFile, AMissingOrUnreadableLogbookIsReportedThenTheRadioScreen) {
  struct Case {
    const char* name;
    std::function<void(FakeFileSystem&)> fault;
    std::string message;
  };
  const Case cases[] = {
      {"no logbook yet", [](FakeFileSystem&) {}, " FILE NOT FOUND ERROR - PRESS ESC KEY TO RESUME "},
      {"no permission",
       [](FakeFileSystem& f) { f.files["logbook.lgb"] = w1awLine, f.failOpen = ErrorKind::permissionDenied; },
       " logbook.lgb CANNOT BE READ - PRESS ESC KEY TO RESUME "},
      {"a directory",
       [](FakeFileSystem& f) { f.files["logbook.lgb"] = w1awLine, f.failOpen = ErrorKind::otherFailure; },
       " logbook.lgb CANNOT BE READ - PRESS ESC KEY TO RESUME "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    c.fault(r.rig.files);
    r.rig.key(altD).key("x").then([&] { expectCells(r.rig, {{2, 1, c.message, 15, 4}}); });
    r.rig.key(esc);
    ASSERT_TRUE(r.rig.run([](Context& cx) { dispatchKey(cx); }));
    EXPECT_EQ(r.rig.text(12, 28, 16), "KENWOOD VELTRANO");
    EXPECT_NE(r.rig.text(1, 1, 80).find_first_not_of(' '), std::string::npos);
    EXPECT_FALSE(r.rig.cx.state.display.radioScreenHidden);
    // No contact has been logged in this run, so not even the lock file is open.
    EXPECT_EQ(r.rig.files.openFiles(), 0u);
  }
}

// A file far past any logbook (a sparse file of zeros, say) is read up to
// the bound and no further, and the listing comes.
TEST(LogbookFile, ListingReadsNoFurtherThanTheBound) {
  CommandTestRig r;
  // The zeros alone are twice the bound, so the exact byte count below shows that reading stopped
  // at the bound and not at the end of the file; the three records in front must still be read.
  r.rig.files.files["logbook.lgb"] = linesOf(3) + std::string(2 * logbookReadBound, '\0');
  ASSERT_TRUE(r.dispatch({altD, "C", "C", "x"}));
  EXPECT_EQ(r.rig.files.bytesRead, logbookReadBound);
  EXPECT_EQ(r.rig.cx.state.logbook->logbookTable[2].callsign, contact(2).callsign);
  EXPECT_EQ(r.rig.files.openFiles(), 0u);
}

TEST(LogbookFile, DisplayListsTheFileWithoutTheFrequencysLeadingBlanks) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = w1awLine + "K1ABC,  7.050.00,CW,01-02-2027,03:04:05,579,QRP\r\n";
  r.rig.key(altD).then([&] {
    // "14.195.00" takes columns 37 to 45. With its leading blank it would reach column 46, which
    // is why blanks are expected from there. The second entry starts at row 6 with its notes on
    // row 7, and row 8 must be empty as there is no third.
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
    // Checked while the listing waits for a key: the file is closed once read, not when the
    // operator leaves the screen.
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
    std::string row23;         // below the page: the records left out
  };
  // Numbers start at 0, so 194 records end at 193 and raise no caution, while 195 reach number
  // 194. With 230 the table keeps the newest 201 and leaves out 230 - 201 = 29. At nine entries a
  // page, 22 pages hold 0 to 197 and the last one holds 198, 199 and 200, the third on row 8.
  const Case cases[] = {
      {"194 records", 194, false, " 191 ", ""},
      {"exactly 195", 195, true, " 191 ", ""},
      {"past the table: the newest 201 are listed", 230, true, " 200 ",
       " 29 EARLIER RECORDS NOT SHOWN - THE NEWEST 201 ARE LISTED "},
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
      std::string row23 = c.row23;
      row23.resize(80, ' ');
      EXPECT_EQ(r.rig.text(23, 1, 80), row23);
    });
    ASSERT_TRUE(r.dispatch({"x"}));
    const auto& table = r.rig.cx.state.logbook->logbookTable;
    // For 230 records slot 0 holds K29 and slot 200 holds K229. For 194 the subtraction would be
    // negative, so it is held at 0 and slot 0 is K0.
    EXPECT_EQ(table[0].callsign, "K" + std::to_string(std::max(c.records - 201, 0)));
    EXPECT_EQ(table[static_cast<std::size_t>(std::min(c.records, 201) - 1)].callsign,
              "K" + std::to_string(c.records - 1));
    if (c.records < 201) {
      EXPECT_EQ(table[static_cast<std::size_t>(c.records)].callsign, "");
    }
  }
}

TEST(LogbookFile, AnAbortBeforeTheRecordNumbered194ShowsNoCaution) {
  CommandTestRig r;
  r.rig.files.files["logbook.lgb"] = linesOf(195);
  r.rig.key(altD);
  // Twenty "C" keys lead to the 21st page, and 21 x 9 = 189 entries end at number 188. "A" stops
  // there, so number 194 is never listed and the caution stays away although the file holds 195
  // records.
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
  // The first reading filled slots 0 to 4, this one fills only 0 and 1. The slots behind them must
  // be emptied, notes included, or contacts no longer in the file would still be listed.
  r.rig.files.files["logbook.lgb"] = linesOf(2);
  ASSERT_TRUE(r.dispatch({altD, "x"}));
  const auto& table = r.rig.cx.state.logbook->logbookTable;
  EXPECT_EQ(table[1].callsign, "K1");
  EXPECT_EQ(table[2].callsign, "");
  EXPECT_EQ(table[4].notes, "");
}

}  // namespace
}  // namespace veltrano::testing
