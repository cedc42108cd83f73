// SPDX-License-Identifier: GPL-3.0-or-later
// The listing screen of Alt-V (and Alt-D): the rows of an entry, pages of
// nine with the continue-or-abort question, the end, the way back to the
// radio screen, and the radio's replies while the listing is shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

const std::string blankRow(80, ' ');
const std::string pageQuestion = " (C)ontinue   or   (A)bort   ?";

void logged(CommandTestRig& r, int entries) {
  LogbookState& log = *r.rig.cx.state.logbook;
  for (int n = 0; n < entries; ++n) log.sessionLog[static_cast<std::size_t>(n)] = contact(n);
  log.sessionCount = entries;
}

bool waitingAtTheEnd(const TestRig& rig, const std::string& endMarker) {
  return rig.text(1, 81 - static_cast<int>(endMarker.size()), static_cast<int>(endMarker.size())) == endMarker &&
         rig.text(2, 20, 40) == "PRESS ANY KEY TO RETURN TO RADIO DISPLAY";
}

TEST(LogListing, AnEmptySessionListShowsTheTitleAndAtOnceTheEnd) {
  CommandTestRig r;
  EXPECT_FALSE(r.dispatch({altV}));
  std::string promptRow = std::string(19, ' ') + "PRESS ANY KEY TO RETURN TO RADIO DISPLAY";
  promptRow.resize(80, ' ');
  expectCells(r.rig, {{1, 1, " SESSION LOG ", 15, 4},
                      {1, 14, std::string(51, ' '), -1, 0},
                      {1, 65, " END OF SESSION ", 15, 4},
                      {2, 1, promptRow, -1, 3},
                      {2, 20, "PRESS ANY KEY", 15, 3},
                      {4, 1, blankRow, -1, 0}});
  EXPECT_EQ(r.rig.console.bells, 2);
}

TEST(LogListing, AnEntryTakesTwoRowsInItsColours) {
  CommandTestRig r;
  r.rig.cx.state.logbook->sessionLog[0] = LogEntry{"W1AW", "  7.050.00", "CW", "12-20-2026", "21:05:09", "599", "QRP"};
  r.rig.cx.state.logbook->sessionCount = 1;
  EXPECT_FALSE(r.dispatch({altV}));
  expectCells(r.rig, {{4, 1, " 0 ", 11},
                      {4, 10, "12-20-2026", 10},
                      {4, 24, "21:05:09", 14},
                      {4, 37, "  7.050.00", 11},
                      {4, 51, "CW", 10},
                      {4, 60, "599", 12},
                      {4, 70, "W1AW", 13},
                      {5, 1, "NOTES: QRP", 15},
                      {6, 1, blankRow, -1, 0}});
}

// A field longer than its column is cut where the next column begins; the
// entry keeps it whole.
TEST(LogListing, LongFieldsStayInTheirColumns) {
  CommandTestRig r;
  const std::string call30(30, 'C'), note200(200, 'n');
  r.rig.cx.state.logbook->sessionLog[0] =
      LogEntry{"W1AW", "  7.050.00", std::string(20, 'M'), "12-20-2026", "21:05:09", "5999999999", note200};
  r.rig.cx.state.logbook->sessionLog[1] = LogEntry{call30, "  7.050.00", "CW", "12-20-2026", "21:05:09", "599", ""};
  r.rig.cx.state.logbook->sessionCount = 2;
  EXPECT_FALSE(r.dispatch({altV}));
  expectCells(r.rig, {{4, 51, std::string(9, 'M'), 10},
                      {4, 60, "5999999999", 12},
                      {4, 70, "W1AW", 13},
                      {5, 1, "NOTES: " + std::string(73, 'n'), 15},
                      {6, 1, " 1 ", 11},
                      {6, 70, std::string(11, 'C'), 13},
                      {7, 1, "NOTES: ", 15},
                      {7, 8, std::string(73, ' '), -1}});
  EXPECT_EQ(r.rig.cx.state.logbook->sessionLog[1].callsign, call30);
}

// The radio screen comes back with the step the arrows tune by.
TEST(LogListing, TheRadioScreenComesBackWithTheStepInForce) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch({extendedKey(scanCode::right)}));
  ASSERT_TRUE(r.dispatch({extendedKey(scanCode::right)}));
  ASSERT_TRUE(r.dispatch({altV, "x"}));
  EXPECT_EQ(r.rig.text(6, 26, 9), "[1   KHZ]");
}

TEST(LogListing, NineEntriesAPageThenContinueOrAbort) {
  struct Case {
    const char* name;
    int entries;
    Keys answers;          // at the page questions, before the end
    std::string lastRow4;  // row 4 when the listing has ended: the first entry of the last page
  };
  const Case cases[] = {
      {"exactly nine: after C an empty page", 9, {"C"}, blankRow},
      {"ten: the second page begins with entry 9", 10, {"c"}, " 9 "},
      {"other keys are ignored at the question", 10, {"x", extendedKey(scanCode::f1), "C"}, " 9 "},
      {"A ends at once", 20, {"a"}, blankRow},
      {"two pages, then A", 30, {"C", "A"}, blankRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    logged(r, c.entries);
    r.rig.key(altV).then([&] {  // at the first page question
      expectCells(r.rig, {{2, 27, pageQuestion.substr(0, 26), 15, 3},
                          {2, 53, "   ?", 31, 3},
                          {4, 1, " 0 ", 11},
                          {20, 1, " 8 ", 11},
                          {21, 1, "NOTES: note 8", 15},
                          {22, 1, blankRow, -1, 0}});
    });
    typeKeys(r.rig, c.answers);
    r.rig.then([&] {
      EXPECT_TRUE(waitingAtTheEnd(r.rig, " END OF SESSION "));
      EXPECT_EQ(r.rig.text(4, 1, static_cast<int>(c.lastRow4.size())), c.lastRow4);
    });
    ASSERT_TRUE(r.dispatch({"x"}));
    EXPECT_FALSE(r.rig.cx.state.logbook->abortRequested);
  }
}

TEST(LogListing, AfterAnAbortTheNextListingStartsAtEntryZero) {
  CommandTestRig r;
  logged(r, 12);
  ASSERT_TRUE(r.dispatch({altV, "A", "x"}));
  EXPECT_FALSE(r.dispatch({altV}));
  expectCells(r.rig, {{4, 1, " 0 ", 11}, {2, 27, " (C)ontinue", 15, 3}});
}

TEST(LogListing, AnyKeyBringsBackTheRadioScreenWithHelpScreenOne) {
  CommandTestRig r;
  logged(r, 1);
  ASSERT_TRUE(r.dispatch({altV, extendedKey(scanCode::pageDown)}));  // an extended key ends the wait too
  expectCells(r.rig, {{12, 28, "KENWOOD VELTRANO", 15, 1},
                      {10, 26, "KENWOOD HF TRANSCEIVER TS-850S", 1, 7},
                      {15, 2, "F1:  RCVE SOURCE", 7},
                      {6, 26, "[10   HZ]", -1, 0}});
  EXPECT_EQ(r.pending(), "IF;");
  EXPECT_FALSE(r.rig.cx.state.display.radioScreenHidden);
}

// Replies go on arriving while a listing is shown: they are taken and kept,
// nothing is drawn over the listing, no reply cuts it short, and the radio
// screen shows the latest state as soon as it is back.
TEST(LogListing, RepliesMeanwhileAreKeptAndShownWhenTheRadioScreenIsBack) {
  CommandTestRig r;
  r.rig.report(vfoA("00014195000", '2'));
  logged(r, 1);
  const std::string newStatus = vfoA("00007050000", '3').text();
  r.rig.key(altV).radio("FL002009;SM0015;" + newStatus + ";").then([&] {
    std::string kept = newStatus;
    std::replace(kept.begin(), kept.end(), ' ', '*');
    EXPECT_EQ(r.rig.cx.state.replies.statusReply, kept);
    EXPECT_EQ(r.rig.cx.state.replies.filterReply, "FL002009");
    ASSERT_TRUE(r.rig.cx.state.radio.status);  // decoded all the same
    EXPECT_EQ(r.rig.cx.state.radio.status->frequencyHz, 7'050'000);
    EXPECT_EQ(r.rig.cx.state.radio.status->mode, '3');
    expectCells(r.rig, {{4, 1, " 0 ", 11},
                        {4, 37, " 14.195.00", 11},
                        {4, 51, "USB", 10},
                        {4, 54, "      ", -1},
                        {4, 70, "K0", 13},
                        {6, 1, blankRow, -1, 0},
                        {13, 1, blankRow, -1, 0}});
    EXPECT_TRUE(r.rig.clock.sleeps.empty());  // no S-meter pause over the listing
    EXPECT_TRUE(waitingAtTheEnd(r.rig, " END OF SESSION "));
  });
  ASSERT_TRUE(r.dispatch({"x"}));
  expectCells(r.rig, {{4, 39, "VFO ", 15}, {4, 48, "  7.050.00", 15}, {4, 72, "CW   ", 13}});
}

TEST(LogListing, BeforeAnyStatusReplyAReplyMeanwhileDoesNotEndTheListing) {
  CommandTestRig r;
  const std::size_t writes = r.rig.serial.writes.size();
  r.rig.key(altV).radio("FL002009;").then([&] {
    EXPECT_TRUE(waitingAtTheEnd(r.rig, " END OF SESSION "));
    EXPECT_EQ(r.rig.serial.writes.size(), writes);  // no "if;" asked for
  });
  ASSERT_TRUE(r.dispatch({"x"}));
  expectCells(r.rig, {{4, 39, std::string(31, ' '), -1, 0}});  // nothing to draw yet
}

TEST(LogListing, AStatusReplyStillArrivingIsDrawnWhenItsEndComes) {
  CommandTestRig r;
  r.rig.report(vfoA("00014195000", '2'));
  const std::string newStatus = vfoA("00007050000", '3').text();
  r.rig.key(altV).radio(newStatus.substr(0, 20));
  ASSERT_TRUE(r.dispatch({"x"}));
  std::string assembling = newStatus.substr(0, 20);
  std::replace(assembling.begin(), assembling.end(), ' ', '*');
  EXPECT_EQ(r.rig.cx.state.replies.replyBuffer, assembling);  // still being assembled
  const CommandTestRig bareFrame;
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(r.rig.text(row, 1, 80), bareFrame.rig.text(row, 1, 80)) << row;
  r.rig.serial.input += newStatus.substr(20) + ";";
  r.rig.cx.betweenSteps();
  expectCells(r.rig, {{4, 48, "  7.050.00", 15}, {4, 72, "CW   ", 13}});
}

}  // namespace
}  // namespace veltrano::testing
