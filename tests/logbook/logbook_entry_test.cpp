// SPDX-License-Identifier: GPL-3.0-or-later
// Alt-E on the radio screen: the three questions, what is refused and asked
// again, what is stored, and the full session list.
#include <gtest/gtest.h>

#include <algorithm>

#include "logbook/logbook_file.h"
#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

// Slot 0 can be read even when no contact is logged; its fields are then empty strings. The
// reference points into the rig's state and must not outlive the rig.
const LogEntry& firstEntry(const CommandTestRig& r) { return r.rig.cx.state.logbook->sessionLog[0]; }

TEST(LogbookEntry, AnswersRefusedAskedAgainOrTaken) {
  struct Case {
    const char* name;
    Keys keys;
    std::string callsign, report, notes;
    int bells;  // two before each question, three for each refusal
  };
  // Seventy-five characters: five of "a,b,c", 55 of x and a tail of fifteen. The cut at sixty
  // falls exactly before the tail, so a limit off by one shows at once.
  const std::string note75 = "a,b,c" + std::string(55, 'x') + "TAIL-BEYOND-60!";
  // The bell counts follow from the dialog: three questions ring 3 x 2 = 6, and each refusal adds
  // its own three and two more for the question put again, so one refusal gives 11 and two give
  // 16. What is refused differs by field: a call sign of blanks is, a report of blanks is not, and
  // empty notes are accepted. A comma is refused in the call sign and in the first ten characters
  // of the report, but becomes a blank in the notes.
  const Case cases[] = {
      {"all taken at once", logContact("W1AW", "599", "nice signal"), "W1AW", "599", "nice signal", 6},
      {"an empty call sign is asked again", {altE, "\r", "W1AW\r", "599\r", "\r"}, "W1AW", "599", "", 11},
      {"a comma in the call sign", {altE, "W1,AW\r", ",\r", "W1AW\r", "599\r", "\r"}, "W1AW", "599", "", 16},
      {"a call sign of blanks is asked again", {altE, "   \r", "W1AW\r", "599\r", "\r"}, "W1AW", "599", "", 11},
      {"a report of blanks is taken, as ever", logContact("W1AW", "  "), "W1AW", "  ", "", 6},
      {"double quotes become apostrophes", logContact("\"W1AW", "\"599\"", "\"big\" gun"), "'W1AW", "'599'",
       "'big' gun", 6},
      {"an empty report is asked again", {altE, "W1AW\r", "\r", "57\r", "\r"}, "W1AW", "57", "", 11},
      {"a comma within the report's ten", {altE, "W1AW\r", "59,9\r", "599\r", "\r"}, "W1AW", "599", "", 11},
      {"the report is cut at ten, a comma after that never counts", logContact("W1AW", "5995995995,9"), "W1AW",
       "5995995995", "", 6},
      {"notes cut at sixty with commas as blanks", logContact("W1AW", "599", note75), "W1AW", "599",
       "a b c" + std::string(55, 'x'), 6},
      {"Backspace takes back, control keys are not taken",
       {altE, "W1AX\bW\r",
        "5\x01"
        "99\r",
        "\r"},
       "W1AW",
       "599",
       "",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 1);
    EXPECT_EQ(firstEntry(r).callsign, c.callsign);
    EXPECT_EQ(firstEntry(r).report, c.report);
    EXPECT_EQ(firstEntry(r).notes, c.notes);
    EXPECT_EQ(r.rig.console.bells, c.bells);
    EXPECT_EQ(r.pending(), "IF;");
    expectPlainMessageRow(r.rig);
  }
}

TEST(LogbookEntry, NothingIsStoredUntilTheLastAnswer) {
  CommandTestRig r;
  // No Enter follows the last text, so the keys run out inside the third question and dispatch
  // returns false. Two answers are complete by then, yet slot 0 must still be empty.
  EXPECT_FALSE(r.dispatch({altE, "W1AW\r", "599\r", "half a no"}));
  EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 0);
  EXPECT_EQ(firstEntry(r).callsign, "");
}

TEST(LogbookEntry, EachQuestionStandsOnTheMessageRowWithTheAnswerEchoed) {
  struct Case {
    const char* name;
    Keys keys;
    std::string row;
  };
  const Case cases[] = {
      {"call sign", {altE, "W1"}, " ENTER CALLSIGN : W1"},
      {"report", {altE, "W1AW\r", "5"}, " Signal Report (RST): 5"},
      {"notes", {altE, "W1AW\r", "599\r", "hi"}, " NOTES (60 chars max): hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    r.rig.cx.put(13, 2, 15, 3, std::string(79, 'n'));  // cleared before each question
    EXPECT_FALSE(r.dispatch(c.keys));
    std::string row = c.row;
    // Padding the expected text to 80 columns makes the check cover the rest of the row, where any
    // n left over from the filler would show.
    row.resize(80, ' ');
    expectCells(r.rig, {{13, 1, row, 15, 3}});
  }
}

TEST(LogbookEntry, FrequencyAndModeFromTheDisplayDateAndTimeFromTheClock) {
  struct Case {
    const char* name;
    std::optional<IfReply> status;
    std::string frequency, mode;
  };
  // The reply carries the frequency as eleven digits in hertz and the display drops the last:
  // 00007050000 becomes 7, 050 and 00, with the megahertz padded to three places. Below one
  // megahertz that part is blank, not zero, as in the 500 kHz case. Without a reply the contact is
  // still logged, with an empty frequency and "?" as mode.
  const Case cases[] = {
      {"LSB", vfoA("00007050000", '1'), "  7.050.00", "LSB"},
      {"USB", vfoA("00014195000", '2'), " 14.195.00", "USB"},
      {"CW", vfoA("00000500000", '3'), "   .500.00", "CW"},
      {"FM", vfoA("00029600000", '4'), " 29.600.00", "FM"},
      {"AM", vfoA("00003750000", '5'), "  3.750.00", "AM"},
      {"FSK", vfoA("00014080000", '6'), " 14.080.00", "FSK"},
      {"CW-R", vfoA("00014020000", '7'), " 14.020.00", "CWR"},
      {"TUNE", vfoA("00014020000", '8'), " 14.020.00", "TUNE"},
      {"FSK-R", vfoA("00014080000", '9'), " 14.080.00", "FSKR"},
      {"no status reply yet", std::nullopt, "", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    if (c.status) r.rig.report(*c.status);
    // Month, day, hour, minute and second all differ, so two swapped parts cannot pass unseen; the
    // month comes first in the date.
    r.rig.clock.now = LocalDateTime{2027, 1, 2, 3, 4, 5};
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    const LogEntry& e = firstEntry(r);
    EXPECT_EQ(e.frequency, c.frequency);
    EXPECT_EQ(e.mode, c.mode);
    EXPECT_EQ(e.date, "01-02-2027");
    EXPECT_EQ(e.time, "03:04:05");
  }
}

TEST(LogbookEntry, TheTwoHundredAndSecondContactIsRefusedAndNothingIsLost) {
  CommandTestRig r;
  // Contacts K0 to K200 fill slots 0 to 200, the whole list.
  for (int n = 0; n < 201; ++n) ASSERT_TRUE(r.dispatch(logContact("K" + std::to_string(n), "59")));
  const LogbookState& log = *r.rig.cx.state.logbook;
  EXPECT_EQ(log.sessionCount, 201);
  EXPECT_EQ(log.sessionLog[200].callsign, "K200");
  const int bells = r.rig.console.bells;

  EXPECT_FALSE(r.dispatch({altE}));  // waits for a key under the message
  expectCells(r.rig, {{13, 1, " SESSION LOG FULL: 201 CONTACTS - SAVE IT WITH ALT-A - PRESS ANY KEY ", 15, 4}});
  EXPECT_EQ(r.rig.console.bells, bells + 3);
  ASSERT_TRUE(r.dispatch({altE, "W1AW\r"}));  // the key ends it; typing is not taken as a contact
  EXPECT_EQ(log.sessionCount, 201);
  EXPECT_EQ(log.sessionLog[200].callsign, "K200");
  expectPlainMessageRow(r.rig);
}

// Once every contact of a full list is in logbook.lgb, Alt-E begins a new
// list (and says so); nothing past slot 200 is ever written.
TEST(LogbookEntry, AFullListThatIsSavedMakesRoomForANewOne) {
  CommandTestRig r;
  for (int n = 0; n < 201; ++n) ASSERT_TRUE(r.dispatch(logContact("K" + std::to_string(n), "59")));
  ASSERT_TRUE(r.dispatch({altA}));
  const LogbookState& log = *r.rig.cx.state.logbook;
  r.rig.key(altE).then([&] {
    expectCells(r.rig,
                {{13, 1, " ALL 201 CONTACTS ARE IN logbook.lgb - A NEW SESSION LOG BEGINS - PRESS ANY KEY ", 15, 3}});
  });
  // The "x" only dismisses the message; the call sign question follows without a second Alt-E.
  ASSERT_TRUE(r.dispatch({"x", "W1AW\r", "599\r", "\r"}));
  EXPECT_EQ(log.sessionCount, 1);
  // The count of appended contacts starts again with the list; left at 201, it would no longer fit
  // the one contact there.
  EXPECT_EQ(log.appendedCount, 0);
  EXPECT_EQ(log.sessionLog[0].callsign, "W1AW");
  EXPECT_EQ(log.sessionLog[1].callsign, "");
  ASSERT_TRUE(r.dispatch({altA}));
  const std::string& file = r.rig.files.files.at("logbook.lgb");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 202);
  // The last "W1AW," starts exactly one record before the end of the file, so the new contact was
  // added behind the 201 older ones.
  EXPECT_EQ(file.rfind("W1AW,"), file.size() - logbookLine(log.sessionLog[0]).size());
}

TEST(LogbookEntry, ResetEmptiesTheSessionList) {
  TestRig rig;
  typeKeys(rig, {"1"});  // the port question
  typeKeys(rig, logContact("W1AW", "599"));
  typeKeys(rig, logContact("K1ABC", "579"));
  // The reset finds two unsaved contacts and asks, "y" agrees, and the program starts over, which
  // is why the port question needs its "1" again before Alt-V.
  typeKeys(rig, {"!", "y", "1", altV});
  EXPECT_EQ(rig.runProgram(), -1);  // stopped at the listing's key wait
  EXPECT_EQ(rig.cx.state.logbook->sessionCount, 0);
  expectCells(rig, {{1, 1, " SESSION LOG ", 15, 4},
                    {1, 65, " END OF SESSION ", 15, 4},
                    {4, 1, std::string(80, ' '), -1, 0},
                    {5, 1, std::string(80, ' '), -1, 0}});
}

}  // namespace
}  // namespace veltrano::testing
