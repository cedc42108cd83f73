// SPDX-License-Identifier: GPL-3.0-or-later
// The journal beside logbook.lgb: every completed contact is on disk there
// before the entry dialog ends, Alt-A empties it, the next start takes back
// what it holds, and quit and reset lose contacts only when told to.
#include "logbook/logbook_journal.h"

#include <gtest/gtest.h>

#include "core/transfers.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_keys.h"

namespace veltrano::testing {
namespace {

const std::string journal = "logbook.jnl";

// Runs the numbered contacts through logbookLine, so {1, 2} gives the line of K1 followed by that
// of K2. Journals, logbooks and expected results built here share one format, and a mismatch then
// means a contact lost, doubled or out of order.
std::string linesOf(std::initializer_list<int> numbers) {
  std::string text;
  for (int n : numbers) text += logbookLine(contact(n));
  return text;
}

TEST(LogbookJournal, EachContactIsOnDiskBeforeTheDialogEndsAndAltAEmptiesIt) {
  CommandTestRig r;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  const auto& session = r.rig.cx.state.logbook->sessionLog;
  EXPECT_EQ(r.rig.files.files.at(journal), logbookLine(session[0]));
  EXPECT_EQ(r.rig.files.flushed, std::vector<std::string>{journal});
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
  EXPECT_EQ(r.rig.files.files.at(journal), logbookLine(session[0]) + logbookLine(session[1]));
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_FALSE(r.rig.files.files.contains(journal));
  ASSERT_TRUE(r.dispatch(logContact("K2X", "55")));
  EXPECT_EQ(r.rig.files.files.at(journal), logbookLine(session[2]));            // only what Alt-A has not written
  EXPECT_EQ(r.rig.files.openNames(), std::vector<std::string>{"logbook.lck"});  // held while the program runs
}

TEST(LogbookJournal, AContactThatCannotBeKeptThereIsStillLoggedAndTheOperatorTold) {
  CommandTestRig r;
  r.rig.files.failFlush = ErrorKind::diskFull;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  EXPECT_EQ(r.rig.cx.state.logbook->sessionCount, 1);
  EXPECT_EQ(r.rig.files.files.at(journal), "");  // what the failed append wrote is taken back
  expectCells(r.rig, {{13, 1, " CONTACT LOGGED BUT NOT KEPT IN logbook.jnl - SAVE IT WITH ALT-A ", 15, 4}});
  r.rig.files.failFlush = std::nullopt;
  ASSERT_TRUE(r.dispatch({altA}));
  EXPECT_EQ(r.rig.files.files.at("logbook.lgb"), logbookLine(r.rig.cx.state.logbook->sessionLog[0]));
}

// Once space is freed, the next contact journalled brings the one that could
// not be kept with it: a hang-up then loses neither.
TEST(LogbookJournal, AContactThatCouldNotBeJournalledIsWrittenWithTheNext) {
  CommandTestRig r;
  r.rig.files.failFlush = ErrorKind::diskFull;
  ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
  r.rig.files.failFlush = std::nullopt;
  ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
  const auto& session = r.rig.cx.state.logbook->sessionLog;
  EXPECT_EQ(r.rig.files.files.at(journal), logbookLine(session[0]) + logbookLine(session[1]));
  expectPlainMessageRow(r.rig);
}

// The program started over the fakes, answered at the port question; then
// whatever the case types at the radio screen.
struct Started {
  TestRig rig;
  explicit Started(const std::map<std::string, std::string>& files) {
    // The files have to be in place before runProgram, since the journal is read back during
    // start-up.
    rig.files.files = files;
    typeKeys(rig, {"1"});
  }
};

TEST(LogbookJournal, AfterARestartOfTheSameRunTheContactsAreThisRunsNotAnEarliersOnes) {
  Started s(std::map<std::string, std::string>{{journal, linesOf({1})}});
  s.rig.then([&] { s.rig.serial.failWrite = ErrorKind::deviceTimeout; }).key("M");
  s.rig.then([&] { s.rig.serial.failWrite = std::nullopt; }).key("c").key("1");
  s.rig.runProgram();
  std::string row = " 1 CONTACT NOT YET SAVED TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ";
  row.resize(80, ' ');
  expectCells(s.rig, {{13, 1, row, -1, 3}});
  EXPECT_EQ(s.rig.cx.state.logbook->sessionCount, 1);
}

TEST(LogbookJournal, TheNextStartTakesTheContactsBackAndAltAWritesThemOnce) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> takenBack;  // call signs
    std::string message;
    std::string logbookAfter, journalAfter;  // "(none)": no such file
  };
  const std::string old = linesOf({90});
  const Case cases[] = {
      {"three contacts",
       {{journal, linesOf({1, 2, 3})}},
       {"K1", "K2", "K3"},
       " 3 CONTACTS OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ",
       linesOf({1, 2, 3}),
       "(none)"},
      {"one already appended when the run ended",
       {{journal, linesOf({1, 2})}, {"logbook.lgb", old + linesOf({1})}},
       {"K2"},
       " 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ",
       old + linesOf({1, 2}),
       "(none)"},
      {"all appended already",
       {{journal, linesOf({1})}, {"logbook.lgb", linesOf({1})}},
       {},
       "",
       linesOf({1}),
       "(none)"},
      {"a damaged line stays in the journal",
       {{journal, "junk\r\n" + linesOf({4})}},
       {"K4"},
       " 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ",
       linesOf({4}),
       "junk\r\n"},
      {"a line made by hand with a comma inside quotes stays there too",
       {{journal, "\"K,9\", 14.195.00,USB,12-20-2026,21:05:09,59,\r\n" + linesOf({5})}},
       {"K5"},
       " 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ",
       linesOf({5}),
       "\"K,9\", 14.195.00,USB,12-20-2026,21:05:09,59,\r\n"},
      {"a contact logged before the radio had reported comes back as it was",
       {{journal, "K6,,?,12-20-2026,21:05:09,59,\r\n"}},
       {"K6"},
       " 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.jnl - ALT-A SAVES THEM ",
       "K6,,?,12-20-2026,21:05:09,59,\r\n",
       "(none)"},
      {"an empty journal", {{journal, ""}}, {}, "", "", "(none)"},
      {"no journal", {}, {}, "", "", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Started s(c.files);
    s.rig.then([&] {
      const LogbookState& log = *s.rig.cx.state.logbook;
      ASSERT_EQ(log.sessionCount, static_cast<int>(c.takenBack.size()));
      for (std::size_t i = 0; i < c.takenBack.size(); ++i) {
        EXPECT_EQ(log.sessionLog[i].callsign, c.takenBack[i]);
        if (c.takenBack[i] != "K6") {
          EXPECT_EQ(log.sessionLog[i].frequency, " 14.195.00");  // as the display wrote it
        }
      }
      std::string row = c.message;
      row.resize(80, ' ');
      expectCells(s.rig, {{13, 1, row, -1, 3}});
    });
    s.rig.key(altA);
    EXPECT_EQ(s.rig.runProgram(), -1);
    const auto& files = s.rig.files.files;
    EXPECT_EQ(files.contains("logbook.lgb") ? files.at("logbook.lgb") : "(none)", c.logbookAfter);
    EXPECT_EQ(files.contains(journal) ? files.at(journal) : "(none)", c.journalAfter);
  }
}

// A second copy of the program working in the same folder (on a second
// radio) logs into the same journal: neither Alt-A nor a quit that loses this
// run's contacts takes the other copy's waiting contacts away.
TEST(LogbookJournal, AnotherCopysWaitingContactsStayInTheJournal) {
  const std::string other = linesOf({7});
  for (const char* end : {"Alt-A", "quit and lose"}) {
    SCOPED_TRACE(end);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    // The other copy's line lands between this run's two: W1AW, K7, K1ABC. Taking out this run's
    // lines therefore has to pick them one by one; cutting the end off or deleting the file would
    // lose K7.
    r.rig.files.files[journal] += other;
    ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
    if (std::string(end) == "Alt-A") {
      ASSERT_TRUE(r.dispatch({altA}));
    } else {
      r.rig.key("Q").key("y");
      EXPECT_THROW(r.rig.run([](Context& cx) { dispatchKey(cx); }), ProgramEnd);
    }
    EXPECT_EQ(r.rig.files.files.at(journal), other);
  }
}

// A journal that cannot be read is left as it is, and this run's contacts go
// to a journal of their own.
TEST(LogbookJournal, AJournalThatCannotBeReadIsLeftAsItIs) {
  Started s(std::map<std::string, std::string>{{journal, linesOf({1})}});
  s.rig.files.failRead = ErrorKind::permissionDenied;
  s.rig.then([&] {
    expectCells(s.rig, {{13, 1, " logbook.jnl CANNOT BE READ - IT IS LEFT AS IT IS ", 15, 4}});
    s.rig.files.failRead = std::nullopt;
  });
  typeKeys(s.rig, logContact("W1AW", "599"));
  s.rig.then(
      [&] { EXPECT_EQ(s.rig.files.files.at("logbook.2.jnl"), logbookLine(s.rig.cx.state.logbook->sessionLog[0])); });
  s.rig.key(altA);
  EXPECT_EQ(s.rig.runProgram(), -1);
  EXPECT_EQ(s.rig.files.files.at(journal), linesOf({1}));
  EXPECT_FALSE(s.rig.files.files.contains("logbook.2.jnl"));
  EXPECT_EQ(s.rig.files.files.at("logbook.lgb"), logbookLine(s.rig.cx.state.logbook->sessionLog[0]));
}

// Quit and reset with contacts not yet appended ask once; "N" leaves
// everything as it was, "Y" goes on and the journal no longer holds them.
TEST(LogbookJournal, QuitAndResetAskBeforeTheyLoseContacts) {
  struct Case {
    const char* name;
    std::string key, answer;
    const char* question;
    bool goesOn;
  };
  const Case cases[] = {
      {"quit, no", "Q", "n", " 2 CONTACTS NOT YET IN logbook.lgb - QUIT AND LOSE THEM (Y/N) ? ", false},
      {"quit, yes", "q", "Y", " 2 CONTACTS NOT YET IN logbook.lgb - QUIT AND LOSE THEM (Y/N) ? ", true},
      {"reset, no", "!", "N", " 2 CONTACTS NOT YET IN logbook.lgb - RESET AND LOSE THEM (Y/N) ? ", false},
      {"reset, yes", "!", "y", " 2 CONTACTS NOT YET IN logbook.lgb - RESET AND LOSE THEM (Y/N) ? ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    ASSERT_TRUE(r.dispatch(logContact("K1ABC", "579")));
    const std::string journalBefore = r.rig.files.files.at(journal);
    // "x" is neither answer, and the question must still stand after it; the real answer is queued
    // behind this check.
    r.rig.key(c.key).key("x").then([&] { expectCells(r.rig, {{13, 1, c.question, 15, 4}}); });
    r.rig.key(c.answer);
    bool wentOn = false;
    try {
      // After "N" the dispatcher returns true. After "Y" an exception leaves before the
      // expectation is evaluated, and either of the two caught below counts as going on.
      EXPECT_TRUE(r.rig.run([](Context& cx) { dispatchKey(cx); }));
    } catch (const ProgramEnd&) {
      wentOn = true;
    } catch (const RestartProgram&) {
      wentOn = true;
    }
    EXPECT_EQ(wentOn, c.goesOn);
    if (c.goesOn) {
      EXPECT_FALSE(r.rig.files.files.contains(journal));
    } else {
      EXPECT_EQ(r.pending(), "");  // nothing for the radio but the poll
      EXPECT_EQ(r.rig.files.files.at(journal), journalBefore);
      expectPlainMessageRow(r.rig);
    }
  }
}

TEST(LogbookJournal, QuitAndResetAskNothingWhenEveryContactIsAppended) {
  for (const char* key : {"Q", "!"}) {
    SCOPED_TRACE(key);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(logContact("W1AW", "599")));
    ASSERT_TRUE(r.dispatch({altA}));
    // No answer is queued behind the key. If a question were asked, the script would run out there
    // and wentOn would stay false.
    r.rig.key(key);
    bool wentOn = false;
    try {
      r.rig.run([](Context& cx) { dispatchKey(cx); });
    } catch (const ProgramEnd&) {
      wentOn = true;
    } catch (const RestartProgram&) {
      wentOn = true;
    }
    EXPECT_TRUE(wentOn);
  }
}

}  // namespace
}  // namespace veltrano::testing
