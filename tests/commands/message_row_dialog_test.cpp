// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog that asks on the message row keeps it while the radio reports:
// the status replies that come in are decoded, but neither the clearing of
// the row nor a memory channel's notes line takes the question or what was
// typed away. Once the dialog has ended, the replies have the row again.
#include <gtest/gtest.h>

#include "commands/command_rig.h"
#include "logbook/logbook_keys.h"
#include "memory_db/memory_db_state.h"

namespace veltrano::testing {
namespace {

IfReply memoryChannel5() {
  IfReply r = vfoA("00007050000", '1');
  r.function = '2';
  r.channel = "05";
  return r;
}

TEST(MessageRowDialog, TheQuestionAndTheEchoStayWhileTheRadioReports) {
  struct Case {
    const char* name;
    Keys opening;              // the key, and what is typed before the radio reports again
    std::vector<Cells> shown;  // on row 13 while the dialog waits
  };
  const Case cases[] = {
      {"F1 receive source", {fKey(1)}, {{13, 1, " FUNCTION:  (1) VFO-A      (2) VFO-B      (3) MEMORY     ?", 15, 3}}},
      {"F3 memory channel, one digit typed", {fKey(3), "4"}, {{13, 2, "MEMORY CHANNEL (Enter 2 Digits) ? :4", 15, 3}}},
      {"F4 mode",
       {fKey(4)},
       {{13, 1, " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?", 15, 3}}},
      {"A frequency, partly typed",
       {"A", "14.1"},
       {{13, 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :", 15, 3}, {13, 47, "14.1", 15, 3}}},
      {"C memory programming", {"C"}, {{13, 2, "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?", 15, 3}}},
      {"F filters", {"F"}, {{13, 2, "8.83 I.F. : (1) NONE   (2) 2.7K   (3) 500 HZ   (4) 270 HZ  ?", 15, 3}}},
      {"P CW pitch",
       {"P"},
       {{13, 2, "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?", 15, 3}}},
      {"W passband", {"W"}, {{13, 2, " (D)isplay  or  (S)et  Passband ?", 15, 3}}},
      {"Alt-E call sign, partly typed", {altE, "W1A"}, {{13, 1, " ENTER CALLSIGN : W1A", 15, 3}}},
      {"Alt-E notes", {altE, "W1AW\r", "599\r", "good"}, {{13, 1, " NOTES (60 chars max): good", 15, 3}}},
  };
  const std::pair<const char*, IfReply> reports[] = {{"a VFO, no notes", vfoA()},
                                                     {"a memory channel with notes", memoryChannel5()}};
  for (const Case& c : cases) {
    for (const auto& [reportName, report] : reports) {
      SCOPED_TRACE(std::string(c.name) + ", " + reportName);
      CommandTestRig r;
      ChannelRecord& channel = r.rig.cx.state.memoryDb->channelTable[5];
      channel.channel = "05";
      channel.notes = "club net";
      const std::string status = report.text() + ";";
      // The radio reports while the question waits, and again after each key.
      typeKeys(r.rig, {c.opening[0]});
      r.rig.radio(status);
      for (std::size_t k = 1; k < c.opening.size(); ++k) {
        typeKeys(r.rig, {c.opening[k]});
        r.rig.radio(status + status);
      }
      bool checked = false;
      r.rig.then([&] {
        expectCells(r.rig, c.shown);
        checked = true;
      });
      EXPECT_FALSE(r.dispatch({}));
      EXPECT_TRUE(checked);
      ASSERT_TRUE(r.rig.cx.state.radio.status);  // decoded all the same
      EXPECT_EQ(r.rig.cx.state.radio.status->function,
                report.function == '2' ? RadioFunction::memory : RadioFunction::vfoA);
    }
  }
}

// The messages that wait for a key hold the row the same way: the full
// session list, and the question before quitting with contacts unsaved.
TEST(MessageRowDialog, AMessageThatWaitsForAKeyStaysWhileTheRadioReports) {
  struct Case {
    const char* name;
    std::string key;
    std::string message;
  };
  const Case cases[] = {
      {"Alt-E with the list full", altE, " SESSION LOG FULL: 201 CONTACTS - SAVE IT WITH ALT-A - PRESS ANY KEY "},
      {"Q with contacts unsaved", "Q", " 201 CONTACTS NOT YET IN logbook.lgb - QUIT AND LOSE THEM (Y/N) ? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    LogbookState& log = *r.rig.cx.state.logbook;
    for (std::size_t n = 0; n < logSlots; ++n) log.sessionLog[n] = contact(static_cast<int>(n));
    log.sessionCount = static_cast<int>(logSlots);
    typeKeys(r.rig, {c.key});
    r.rig.radio(vfoA().text() + ";" + vfoA().text() + ";");
    bool checked = false;
    r.rig.then([&] {
      expectCells(r.rig, {{13, 1, c.message, 15, 4}});
      checked = true;
    });
    EXPECT_FALSE(r.dispatch({}));
    EXPECT_TRUE(checked);
  }
}

TEST(MessageRowDialog, OnceTheDialogHasEndedTheNotesComeBack) {
  CommandTestRig r;
  ChannelRecord& channel = r.rig.cx.state.memoryDb->channelTable[5];
  channel.channel = "05";
  channel.notes = "club net";
  typeKeys(r.rig, {fKey(4)});
  r.rig.radio(memoryChannel5().text() + ";");
  ASSERT_TRUE(r.dispatch({"2"}));
  expectPlainMessageRow(r.rig);  // the dialog cleared its row
  r.rig.report(memoryChannel5());
  expectCells(r.rig, {{13, 2, "MCHL 05: club net", 15, 3}});
}

}  // namespace
}  // namespace veltrano::testing
