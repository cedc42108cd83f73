// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program in one directory (two radios on one computer, or
// a second login): each keeps its contacts in a journal of its own, a copy
// that starts takes back only the journals of copies that are gone, and
// their Alt-A never interleave, so that logbook.lgb ends with every contact
// exactly once whatever the order.
#include <gtest/gtest.h>

#include "core/transfers.h"
#include "display/radio_frame.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_journal.h"
#include "logbook/logbook_keys.h"
#include "program/program.h"

namespace veltrano::testing {
namespace {

// A copy of the program on fakes of its own but the files it shares with the
// others, at the radio screen after its start.
class Copy {
 public:
  explicit Copy(FakeFileSystem& files)
      : files_(files), platform_{own_.console, own_.keyboard, own_.serial, own_.clock, own_.waiter, files, own_.shell} {
    cx.state.link.comPortChoice = "1";
    setStartValues(cx.state);
    cx.openRadioPort();
    cx.armReception();
    drawRadioFrame(cx);
    takeBackJournal(cx);
  }
  // One key dispatched with its dialogs answered.
  void dispatch(const Keys& keys) {
    typeKeys(own_, keys);
    try {
      dispatchKey(cx);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the copy waits for more keys";
    }
  }
  void log(const std::string& callsign) { dispatch(logContact(callsign, "59")); }
  // The process ends however it ends (a kill, a hang-up): its locks go, its
  // files stay as they are.
  void killed() { files_.close(cx.state.logbook->journals.lockFile); }
  const LogbookState& logbook() const { return *cx.state.logbook; }
  std::string messageRow() const { return own_.text(13, 1, 80); }

 private:
  FakeFileSystem& files_;
  TestRig own_;
  Platform platform_;

 public:
  Context cx{platform_, Settings{}, programHooks()};
};

// How often each call sign stands in logbook.lgb.
int timesInLogbook(const FakeFileSystem& files, const std::string& callsign) {
  const auto it = files.files.find(logbookFileName);
  if (it == files.files.end()) return 0;
  int n = 0;
  for (std::size_t at = 0; (at = it->second.find("\n" + callsign + ",", at)) != std::string::npos; ++at) ++n;
  return n + (it->second.starts_with(callsign + ",") ? 1 : 0);
}

TEST(TwoCopies, EachKeepsItsOwnJournalAndOnlyAGoneCopysIsTakenBack) {
  FakeFileSystem files;
  Copy first(files), second(files);
  first.log("K1");
  second.log("K2");
  EXPECT_EQ(files.files.at("logbook.jnl"), logbookLine(first.logbook().sessionLog[0]));
  EXPECT_EQ(files.files.at("logbook.2.jnl"), logbookLine(second.logbook().sessionLog[0]));

  // A third copy started meanwhile takes nothing of theirs.
  Copy third(files);
  EXPECT_EQ(third.logbook().sessionCount, 0);

  // The first saves its contact and quits; the second's stays in its journal.
  first.dispatch({altA});
  EXPECT_THROW(first.dispatch({"Q"}), ProgramEnd);
  first.killed();
  EXPECT_EQ(files.files.at("logbook.2.jnl"), logbookLine(second.logbook().sessionLog[0]));

  // The second is killed before its Alt-A: the next copy to start takes its
  // contact back, and logbook.lgb ends with each contact once.
  second.killed();
  Copy fourth(files);
  ASSERT_EQ(fourth.logbook().sessionCount, 1);
  EXPECT_EQ(fourth.logbook().sessionLog[0].callsign, "K2");
  EXPECT_NE(fourth.messageRow().find(" 1 CONTACT OF AN EARLIER RUN TAKEN BACK FROM logbook.2.jnl"), std::string::npos)
      << fourth.messageRow();
  fourth.dispatch({altA});
  EXPECT_EQ(timesInLogbook(files, "K1"), 1);
  EXPECT_EQ(timesInLogbook(files, "K2"), 1);
  EXPECT_FALSE(files.files.contains("logbook.2.jnl"));
  EXPECT_EQ(third.logbook().sessionCount, 0);
}

// The second copy logs a contact and presses Alt-A while the first's Alt-A
// is half way through writing logbook.lgb: the second is held off (and says
// so), its contact waits in its own journal, and nothing is lost or doubled.
TEST(TwoCopies, AnAltAThatComesDuringTheOthersAppendLosesAndDoublesNothing) {
  FakeFileSystem files;
  Copy first(files), second(files);
  first.log("K1");
  second.log("K2");
  bool meanwhile = false;
  files.onWrite = [&](const std::string& name) {
    if (name != logbookFileName || meanwhile) return;
    meanwhile = true;
    second.log("K3");
    second.dispatch({altA});
  };
  first.dispatch({altA});
  EXPECT_TRUE(meanwhile);
  EXPECT_NE(second.messageRow().find("ANOTHER COPY OF THE PROGRAM IS WRITING logbook.lgb"), std::string::npos)
      << second.messageRow();
  EXPECT_EQ(timesInLogbook(files, "K2"), 0);
  files.onWrite = {};
  second.dispatch({altA});
  second.killed();  // a hang-up after it loses nothing
  first.killed();
  Copy next(files);
  EXPECT_EQ(next.logbook().sessionCount, 0);
  for (const char* call : {"K1", "K2", "K3"}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(timesInLogbook(files, call), 1);
  }
}

}  // namespace
}  // namespace veltrano::testing
