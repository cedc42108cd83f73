// SPDX-License-Identifier: GPL-3.0-or-later
// One main cycle's radio exchange: the key wait begins only once the
// pending command and the poll have left the port and the radio has answered.
#include "link/cycle_exchange.h"

#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "link/receive_handler.h"
#include "program/program.h"
#include "rig_server/rig_server.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

const std::string reported = vfoA("00007050000").text() + ";";
const std::string pollAnswer = "FL002009;PT04;SL07;SH07;" + reported;

std::string radioAnswer(std::string_view text) { return text.ends_with(pollString) ? pollAnswer : ""; }

// The main cycle on the radio screen, a status reply already kept unless
// told otherwise.
struct CycleTestRig {
  TestRig rig;
  explicit CycleTestRig(bool statusKept = true) {
    rig.startedOnPort1();
    if (statusKept) {
      rig.serial.input = vfoA().text() + ";";
      rig.cx.betweenSteps();
    }
    rig.serial.paced = true;
  }
  void runCycles() { rig.run(mainCycle); }
};

constexpr int pollLineMs = (16 * characterMicros + 999) / 1000;

struct ExchangeCase {
  const char* name;
  bool statusKept;
  bool radioAnswers;
  std::int64_t keyWaitAtMs;  // when the key wait begins
  long frequencyHz;          // of the status taken by then (0: none)
};

TEST(CycleExchange, KeyWaitBeginsOnceThePollHasLeftThePortAndBeenAnswered) {
  const ExchangeCase cases[] = {
      {"the radio answers", true, true, pollLineMs, 7'050'000},
      {"the radio stays silent", true, false, pollLineMs + pollAnswerTimeoutMs, 14'195'000},
      // The poll's replies are awaited as a set before the first status too.
      {"no status reply kept yet", false, false, pollLineMs + pollAnswerTimeoutMs, 0},
      {"no status reply kept yet, the radio answers", false, true, pollLineMs, 7'050'000},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CycleTestRig r(c.statusKept);
    if (c.radioAnswers) r.rig.serial.responder = radioAnswer;
    std::size_t unsent = 99, requests = 0;
    std::int64_t at = -1;
    long hz = 0;
    r.rig.then([&] {
      unsent = r.rig.serial.outputPending();
      at = r.rig.clock.ms;
      if (r.rig.cx.state.radio.status) hz = r.rig.cx.state.radio.status->frequencyHz;
      requests = r.rig.waiter.requests.size();
    });
    r.runCycles();
    EXPECT_EQ(unsent, 0u);
    EXPECT_EQ(at, c.keyWaitAtMs);
    EXPECT_EQ(hz, c.frequencyHz);
    // Until the key wait the program waited for the radio alone: keys typed
    // meanwhile stay waiting, and the key wait throws them away.
    ASSERT_GE(requests, 2u);
    for (std::size_t i = 0; i + 1 < requests; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r.rig.waiter.requests[i].keyboardFd, -1);
      EXPECT_GE(r.rig.waiter.requests[i].timeoutMs, 0);
    }
    EXPECT_EQ(r.rig.waiter.requests[requests - 1].timeoutMs, -1);
  }
}

// Only while split is on does the poll carry more: the VFO the status does
// not show.
TEST(CycleExchange, InSplitThePollAsksForTheVfoTheStatusDoesNotShow) {
  struct Row {
    const char* name;
    char function, split, transmit;
    const char* poll;
  } rows[] = {
      {"no split", '0', '0', '0', pollString},
      {"split, receiving on VFO A", '0', '1', '0', pollStringAskingVfoB},
      {"split, transmitting on VFO B", '0', '1', '1', pollStringAskingVfoA},
      {"split, receiving on VFO B", '1', '1', '0', pollStringAskingVfoA},
      {"a memory channel's own split", '2', '1', '0', pollString},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestRig rig;
    rig.startedOnPort1();
    IfReply status = vfoA("00014074000");
    status.function = row.function;
    status.split = row.split;
    status.transmit = row.transmit;
    rig.report(status);
    sendPendingCommandAndPoll(rig.cx);
    EXPECT_EQ(row.poll, rig.serial.wire);
  }
}

TEST(CycleExchange, KeysTypedDuringTheExchangeAreThrownAway) {
  CycleTestRig r;
  r.rig.serial.responder = radioAnswer;
  // A repeat of the held key comes in with the first two answers, after the
  // poll has left.
  int repeats = 2;
  r.rig.serial.onArrival = [&] {
    if (repeats-- > 0) r.rig.keyboard.typed.push_back("m");
  };
  r.rig.key("z");
  r.runCycles();
  EXPECT_EQ(r.rig.serial.wire, "FL;PT;SL; SH;IF;id;IF;FL;PT;SL; SH;IF;");
}

// Keys pressed while a client's set had its cycle are the operator's own:
// the first is taken; more behind it are a held key's repeats, thrown away
// once that key's cycle has run.
TEST(CycleExchange, KeysTypedWhileAClientsSetRunsAreTaken) {
  struct Row {
    const char* name;
    int typed;              // "z" keys typed as the answers to the client's cycle arrive
    const char* keyCycles;  // what follows the client's cycle
  } rows[] = {
      {"one key", 1, "id;IF;FL;PT;SL; SH;IF;"},
      {"a held key", 3, "id;IF;FL;PT;SL; SH;IF;"},
      {"no key", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CycleTestRig r;
    r.rig.serial.responder = radioAnswer;
    FakeTcpListener port;
    RigServer server{port, r.rig.clock};
    r.rig.cx.attachClients(&server);
    ClientId client = 0;
    r.rig.then([&] {
      client = port.connect();
      port.sendFrom(client, "F 7000000\n");
    });
    int typed = row.typed;
    r.rig.serial.onArrival = [&] {
      if (r.rig.serial.wire.find("FA") != std::string::npos && typed-- > 0) r.rig.keyboard.typed.push_back("z");
    };
    r.runCycles();
    EXPECT_EQ(r.rig.serial.wire, "FL;PT;SL; SH;IF;FA00007000000;FL;PT;SL; SH;IF;" + std::string(row.keyCycles));
    EXPECT_EQ(port.answers[client], "RPRT 0\n");
  }
}

// The network rig server reads the status the cycle's poll brought: a
// reading asked after the answer is in is answered at once, from it.
TEST(CycleExchange, TheRigServerCountsTheAnswerThatCameBeforeTheKeyWait) {
  CycleTestRig r;
  r.rig.serial.paced = false;
  r.rig.serial.responder = radioAnswer;
  FakeTcpListener port;
  RigServer server{port, r.rig.clock};
  r.rig.cx.attachClients(&server);
  sendPendingCommandAndPoll(r.rig.cx);
  awaitPollAnswer(r.rig.cx);
  server.radioScreenWaitBegins(r.rig.cx);
  const ClientId client = port.connect();
  port.sendFrom(client, "f\n");
  server.serve(r.rig.cx);
  EXPECT_EQ(port.answers[client], "7050000\n");
}

struct AnswerCase {
  const char* name;
  std::string replies;
  bool answered;
};

TEST(CycleExchange, ThePollIsAnsweredByTheIfReplyAfterTheShReply) {
  const AnswerCase cases[] = {
      {"the whole answer", pollAnswer, true},
      {"the whole answer after a report of the radio's own", reported + pollAnswer, true},
      {"a report alone", reported, false},
      {"up to the SH reply", "FL002009;PT04;SL07;SH07;", false},
      {"an error answer between SH and IF", "SH07;?;" + reported, true},
      {"the IF reply still arriving", "SH07;" + reported.substr(0, 20), false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    CycleTestRig r;
    r.rig.serial.paced = false;
    sendPendingCommandAndPoll(r.rig.cx);
    const unsigned before = r.rig.cx.state.link.pollsAnsweredBeforeCycle;
    EXPECT_FALSE(pollAnsweredSince(r.rig.cx.state.replies, before));
    r.rig.serial.input = c.replies;
    r.rig.cx.betweenSteps();
    EXPECT_EQ(pollAnsweredSince(r.rig.cx.state.replies, before), c.answered);
  }
}

}  // namespace
}  // namespace veltrano::testing
