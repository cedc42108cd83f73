// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/error_recovery.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/transfers.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

// The leading blank is part of the text: comparison starts in column 3, so the first letter stands
// in column 4.
const char* const portErrorLine = " An I/O ERROR was detected in trying to initialize the Comport you selected.";

// Compares the prompt by fixed position. The widths 60 and 35 include the blank at each end, so
// new wording needs new widths as well.
void expectPortErrorPrompt(const TestRig& rig) {
  EXPECT_EQ(rig.text(12, 3, static_cast<int>(std::string(portErrorLine).size())), portErrorLine);
  EXPECT_EQ(rig.text(14, 11, 60), " Choose alternate Comport and/or check wiring from IF-232C. ");
  EXPECT_EQ(rig.text(16, 23, 35), " Press C to continue or Q to quit. ");
  EXPECT_EQ(rig.fg(12, 3), 15);
  EXPECT_EQ(rig.bg(12, 3), 0);
}

TEST(PortErrorPrompt, PortThatCannotBeOpened) {
  // A missing device, and one this user has no permission for, alike.
  for (ErrorKind failure : {ErrorKind::noSuchDevice, ErrorKind::permissionDenied}) {
    SCOPED_TRACE(errorNumber(failure));
    TestRig rig;
    rig.serial.failOpen = failure;
    rig.key("2");
    rig.runProgram();
    expectPortErrorPrompt(rig);
  }
}

TEST(PortErrorPrompt, RadioSwitchedOffTimesOutAtTheFirstWrite) {
  TestRig rig;
  rig.serial.failWrite = ErrorKind::deviceTimeout;
  rig.key("1");
  rig.runProgram();
  expectPortErrorPrompt(rig);
  EXPECT_FALSE(rig.serial.isOpen());
}

TEST(PortErrorPrompt, OtherKeysAreSwallowedCRestartsQEnds) {
  {
    TestRig rig;
    rig.serial.failOpen = ErrorKind::noSuchDevice;
    rig.key("1").key("x").key(extendedKey(scanCode::f1)).key("c");
    rig.runProgram();
    EXPECT_EQ(rig.text(22, 3, 22), " Which Comport is your");
  }
  {
    TestRig rig;
    rig.serial.failOpen = ErrorKind::noSuchDevice;
    rig.key("1").key("x").key("Q");
    EXPECT_EQ(rig.runProgram(), 0);
    EXPECT_EQ(rig.screen().rowText(12), "");
    EXPECT_EQ(rig.fg(12, 3), 7);
    EXPECT_EQ(rig.bg(12, 3), 0);
  }
}

TEST(PortErrorPrompt, APortThatGoesAwayAfterStartUpIsNoPromptButOpenedAgain) {
  TestRig rig;
  rig.key("1").radio(IfReply{}.text() + ";").then([&rig] {
    rig.serial.failWaiting = ErrorKind::deviceGone;  // the adapter is unplugged
  });
  rig.runProgram();
  EXPECT_NE(rig.text(12, 3, static_cast<int>(std::string(portErrorLine).size())), portErrorLine);
  EXPECT_EQ(rig.text(12, 28, 16), "KENWOOD VELTRANO");  // the radio screen stays
  EXPECT_EQ(rig.cx.state.link.condition, LinkCondition::portDown);
  EXPECT_FALSE(rig.serial.isOpen());
}

// A link that fails while the radio transmits (F10): before the port is
// given up, the receive command goes, and Q ends the program with nothing
// more sent.
TEST(PortErrorPrompt, ALinkThatFailsSendsTheReceiveCommandBeforeThePortIsClosed) {
  TestRig rig;
  IfReply transmitting;
  transmitting.transmit = '1';
  rig.key("1").radio(IfReply{}.text() + ";").key(extendedKey(scanCode::f10)).radio(transmitting.text() + ";");
  rig.then([&rig] { rig.serial.failWaiting = ErrorKind::deviceGone; });
  rig.key("Q");
  EXPECT_EQ(rig.runProgram(), 0);
  EXPECT_TRUE(rig.serial.wire.ends_with("tx;IF;FL;PT;SL; SH;IF;RX;")) << rig.serial.wire;
  EXPECT_FALSE(rig.serial.isOpen());
}

TEST(PortErrorPrompt, SaysWhatThePortSaidAndWhatToDo) {
  struct Case {
    const char* name;
    ErrorKind failure;
    std::string hint;
  };
  const Case cases[] = {
      {"in use", ErrorKind::deviceInUse, " Quit the program that has it, or choose another Comport."},
      {"no clear-to-send", ErrorKind::deviceTimeout, " Is the radio on? A cable without RTS/CTS needs --no-handshake."},
      {"missing", ErrorKind::noSuchDevice, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    if (c.failure == ErrorKind::deviceTimeout)
      rig.serial.failWrite = c.failure;
    else
      rig.serial.failOpen = c.failure;
    rig.key("1");
    rig.runProgram();
    expectPortErrorPrompt(rig);
    const std::string said = c.failure == ErrorKind::deviceTimeout ? " write failed" : " /dev/ttyS0: cannot open";
    EXPECT_EQ(rig.text(10, 3, static_cast<int>(said.size()) + 1), said + " ");
    EXPECT_EQ(rig.fg(10, 4), 14);
    EXPECT_EQ(rig.text(18, 3, 70), c.hint + std::string(70 - c.hint.size(), ' '));
  }
}

TEST(PortErrorPrompt, ReceptionWaitsWhileThePromptIsShown) {
  TestRig rig;
  rig.key("1").radio(IfReply{}.text() + ";");
  rig.runProgram();
  rig.serial.failWrite = ErrorKind::deviceTimeout;
  rig.step(Step{{}, "FL002009;"});
  rig.run([](Context& cx) { cx.writeToRadio("x"); });
  EXPECT_EQ(rig.text(12, 3, static_cast<int>(std::string(portErrorLine).size())), portErrorLine);
  EXPECT_TRUE(rig.cx.state.replies.filterReply.empty());
  EXPECT_EQ(rig.waiter.requests.back().serialFd, -1);  // the prompt does not wake for the radio
}

// A filter reply comes before any status reply has been kept. The recovery sends its own request
// and the cycle then polls again; the lower-case "if;" tells that request apart from the "IF;"
// that closes each poll.
TEST(GeneralHandling, FirstReplyNotAStatusReplyAsksForOneAndResumes) {
  TestRig rig;
  rig.key("1").radio("FL002009;").radio(IfReply{}.text() + ";");
  rig.runProgram();
  EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;if;FL;PT;SL; SH;IF;");
  EXPECT_EQ(rig.cx.state.replies.replyBuffer, "");
  EXPECT_EQ(rig.text(4, 48, 10), " 14.250.00");  // filled in once the IF reply came
}

TEST(GeneralHandling, OtherFailuresClearTheMessageRowAndContinue) {
  TestRig rig;
  rig.startedOnPort1();
  rig.cx.state.link.handlingInForce = ErrorHandling::general;
  rig.cx.put(13, 2, 15, 3, "MESSAGE");
  bool continued = rig.run([](Context& cx) {
    cx.raiseRunTimeError(ErrorKind::otherFailure);
    cx.print("next");
  });
  EXPECT_TRUE(continued);
  EXPECT_EQ(rig.text(13, 1, 7), std::string(1, ' ') + "next  ");
  EXPECT_EQ(rig.fg(13, 2), 15);
  EXPECT_EQ(rig.bg(13, 2), 3);
}

TEST(GeneralHandling, EachKindGoesOnWhereItsBranchSays) {
  enum class Then { fileNameAgain, databaseMenuAgain, portPrompt, statusAsked, carriedOn, portOpenedAgain };
  struct Case {
    const char* name;
    ErrorKind failure;
    Then then;
  };
  const Case cases[] = {
      {"file not found", ErrorKind::fileNotFound, Then::fileNameAgain},
      {"I/O error", ErrorKind::ioError, Then::databaseMenuAgain},
      {"disk full", ErrorKind::diskFull, Then::databaseMenuAgain},
      {"disk not ready", ErrorKind::diskNotReady, Then::databaseMenuAgain},
      {"device time-out", ErrorKind::deviceTimeout, Then::portPrompt},
      {"device gone", ErrorKind::deviceGone, Then::portOpenedAgain},
      {"no status yet", ErrorKind::noStatusYet, Then::statusAsked},
      {"other failure", ErrorKind::otherFailure, Then::carriedOn},
      {"no such device", ErrorKind::noSuchDevice, Then::carriedOn},
      {"device in use", ErrorKind::deviceInUse, Then::carriedOn},
      {"permission denied", ErrorKind::permissionDenied, Then::carriedOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    rig.startedOnPort1();
    rig.cx.state.link.handlingInForce = ErrorHandling::general;
    rig.key("\x1b");  // answers the file messages
    std::optional<Then> seen;
    const bool returned = rig.run([&](Context& cx) {
      try {
        cx.raiseRunTimeError(c.failure);
        seen = Then::carriedOn;
      } catch (const FileNotFoundShown&) {
        seen = Then::fileNameAgain;
      } catch (const WriteErrorShown&) {
        seen = Then::databaseMenuAgain;
      } catch (const ResumeMainCycle&) {
        seen = Then::statusAsked;
        EXPECT_EQ(rig.serial.wire, "if;");
      }
    });
    if (c.then == Then::portPrompt) {
      EXPECT_FALSE(returned);  // waits for C or Q; Escape is swallowed
      expectPortErrorPrompt(rig);
    } else if (c.then == Then::portOpenedAgain) {
      // The routine goes on; the port is closed and opened again later.
      EXPECT_TRUE(returned);
      EXPECT_EQ(seen, Then::carriedOn);
      EXPECT_FALSE(rig.serial.isOpen());
      EXPECT_EQ(rig.cx.state.link.condition, LinkCondition::portDown);
    } else {
      EXPECT_TRUE(returned);
      EXPECT_EQ(seen, c.then);
    }
  }
}

// A radio that answers everything with an error, and takes its time: every
// answer completes a reply before any status reply. A refusal asks for no
// status (which the radio would refuse again), so nothing more goes out
// until the link asks again; the quit and reset keys count.
TEST(GeneralHandling, QuitAndResetKeysCountWhileTheRadioAnswersOnlyErrors) {
  struct Case {
    const char* name;
    std::string key;
    int end;  // -1: stopped by the rig at the title screen
  };
  for (const Case& c : {Case{"Q quits", "Q", 0}, Case{"! resets", "!", -1}}) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    rig.serial.answersAtNextWait = true;
    rig.serial.responder = [](std::string_view) { return std::string("?;"); };
    rig.key("1").key(c.key);
    EXPECT_EQ(rig.runProgram(), c.end);
    // The refusals ask for nothing more (a radio that refuses everything
    // would otherwise be a write storm); the receive command goes before
    // the port is closed.
    EXPECT_EQ(rig.serial.wire, "AI1;FL;PT;SL; SH;IF;RX;");
    EXPECT_FALSE(rig.serial.isOpen());
    if (c.key == "!") {
      EXPECT_EQ(rig.text(22, 3, 22), " Which Comport is your");
    }
  }
}

TEST(GeneralHandling, TimeOutWhileAskingForAStatusReplyGoesToThePortPrompt) {
  TestRig rig;
  rig.key("1").radio("FL002009;");
  rig.serial.responder = [&rig](std::string_view w) {
    if (w == "FL;PT;SL; SH;IF;") rig.serial.failWrite = ErrorKind::deviceTimeout;
    return std::string();
  };
  rig.runProgram();
  EXPECT_EQ(rig.text(12, 3, static_cast<int>(std::string(portErrorLine).size())), portErrorLine);
}

}  // namespace
}  // namespace veltrano::testing
