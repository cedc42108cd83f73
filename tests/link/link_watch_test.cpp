// SPDX-License-Identifier: GPL-3.0-or-later
// The radio link watched by the clock: a silent radio said and asked again,
// an idle one asked now and then, a refusing one said and left in peace, and
// a port that has gone opened again while the dialog in front stays.
#include "link/link_watch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "link/cycle_exchange.h"
#include "logbook/logbook_keys.h"
#include "platform/clear_to_send.h"
#include "platform/keyboard.h"
#include "rig_server/rig_server.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

const std::string statusReply = vfoA().text() + ";";

// What the radio answers to a write, command by command.
std::string radioAnswers(std::string_view written) {
  std::string answer;
  for (std::size_t from = 0; from < written.size();) {
    std::size_t end = written.find(';', from);
    if (end == std::string_view::npos) break;
    std::string command(written.substr(from, end - from));
    from = end + 1;
    while (!command.empty() && command.front() == ' ') command.erase(0, 1);
    if (command == "FL") answer += "FL002009;";
    if (command == "PT") answer += "PT04;";
    if (command == "SL") answer += "SL07;";
    if (command == "SH") answer += "SH07;";
    if (command == "IF" || command == "if") answer += statusReply;
  }
  return answer;
}

std::string refusals(std::string_view written) {
  std::string answer;
  for (char c : written)
    if (c == ';') answer += "?;";
  return answer;
}

// The program from its start on port 1 with the link's watch on, until a
// signal ends it at the time given: the radio answers while `radioOn` (what
// reaches it: the port holds what is written while clear-to-send is down),
// with `status` for its status, and `at` runs in every timed wait (time
// passing) with the clock's time.
struct WatchedRig {
  TestRig rig;
  bool radioOn = true;
  bool refuses = false;
  std::string status = statusReply;
  std::vector<std::int64_t> pollTimes;  // when each poll was written
  std::function<void(std::int64_t)> at;
  std::int64_t silentSince = -1;  // when the link was first found silent

  WatchedRig() {
    rig.cx.settings.watchLink = true;
    rig.waiter.stepsBeforeTimeOuts = true;
    rig.serial.answersAtNextWait = true;
    rig.serial.responder = [this](std::string_view w) {
      if (w.ends_with(pollString)) pollTimes.push_back(rig.clock.ms);
      if (!radioOn) return std::string();
      if (refuses) return refusals(w);
      std::string answer = radioAnswers(w);
      for (std::size_t i = answer.find(statusReply); i != std::string::npos; i = answer.find(statusReply, i + 1))
        answer.replace(i, statusReply.size(), status);
      return answer;
    };
    rig.clock.whileAsleep = [this] {
      const std::int64_t slept = rig.clock.sleeps.back();
      if (silentSince < 0 && rig.cx.state.link.condition == LinkCondition::silent) silentSince = rig.clock.ms - slept;
      if (at) at(rig.clock.ms);
    };
    rig.key("1");
  }
  int runUntil(std::int64_t ms) {
    rig.waiter.signalAt(ms, SIGTERM);
    return rig.runProgram();
  }
  std::string linkRow() const { return rig.screen().rowText(14); }
  // The adapter pulled out, at the program's step where this is called
  // (from a test's `then`), and put back.
  std::size_t writesWhenUnplugged = 0;
  std::int64_t unpluggedAt = -1;
  void unplug() {
    rig.serial.failWaiting = ErrorKind::deviceGone;
    rig.serial.failOpen = ErrorKind::noSuchDevice;
    writesWhenUnplugged = rig.serial.writes.size();
    unpluggedAt = rig.clock.ms;
  }
  void plugBackIn() {
    rig.serial.failWaiting = std::nullopt;
    rig.serial.failOpen = std::nullopt;
  }
  std::vector<std::string> writesSinceUnplugged() const {
    return {rig.serial.writes.begin() + static_cast<long>(writesWhenUnplugged), rig.serial.writes.end()};
  }
  int pollsBetween(std::int64_t from, std::int64_t to) const {
    int n = 0;
    for (std::int64_t t : pollTimes) n += t >= from && t < to;
    return n;
  }
};

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(LinkWatch, ARadioSilentFromTheStartIsSaidWithinTwoSecondsAndAskedEverySecond) {
  WatchedRig w;
  w.radioOn = false;
  EXPECT_EQ(w.runUntil(8000), 128 + SIGTERM);
  EXPECT_GE(w.silentSince, radioSilentAfterMs);
  EXPECT_LE(w.silentSince, radioSilentAfterMs + 100);
  EXPECT_EQ(w.linkRow(), trimmed(radioSilentText));
  EXPECT_EQ(w.rig.fg(14, 2), 15);
  EXPECT_EQ(w.rig.bg(14, 2), 4);
  // About once a second, never two at once, the status first and automatic
  // information again once it is said to be silent.
  EXPECT_GE(w.pollTimes.size(), 7u);
  EXPECT_LE(w.pollTimes.size(), 9u);
  for (std::size_t i = 1; i < w.pollTimes.size(); ++i) EXPECT_GE(w.pollTimes[i] - w.pollTimes[i - 1], 900);
  // The last ask before the end; the receive command closes the port.
  const std::vector<std::string>& writes = w.rig.serial.writes;
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes.back(), "RX;");
  EXPECT_EQ(writes[writes.size() - 2], std::string("IF;AI1;") + pollString);
}

TEST(LinkWatch, TheScreenComesBackByItselfOnceTheRadioAnswers) {
  WatchedRig w;
  w.radioOn = false;
  w.at = [&w](std::int64_t now) { w.radioOn = now >= 3500; };
  EXPECT_EQ(w.runUntil(9000), 128 + SIGTERM);
  EXPECT_EQ(w.rig.text(4, 48, 10), " 14.195.00");
  EXPECT_EQ(w.linkRow(), "");
  EXPECT_EQ(w.rig.cx.state.link.condition, LinkCondition::answering);
  // Once it answers, the radio is not asked again until it has been idle a while.
  EXPECT_EQ(w.pollsBetween(5000, 9000), 0);
}

TEST(LinkWatch, AnIdleRadioIsAskedNowAndThenSoThatOneSwitchedOffIsNoticed) {
  WatchedRig w;
  w.at = [&w](std::int64_t now) { w.radioOn = now < 15000; };
  EXPECT_EQ(w.runUntil(26000), 128 + SIGTERM);
  // The start's poll, then one after ten idle seconds, then one more ten
  // seconds later, which goes unanswered (and is asked again from then on).
  ASSERT_GE(w.pollTimes.size(), 3u);
  EXPECT_EQ(w.pollsBetween(0, w.silentSince), 3);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_GE(w.pollTimes[i] - w.pollTimes[i - 1], idleAskMs);
    EXPECT_LE(w.pollTimes[i] - w.pollTimes[i - 1], idleAskMs + pollAnswerTimeoutMs + 100);
  }
  EXPECT_GE(w.silentSince, w.pollTimes[2] + radioSilentAfterMs);
  EXPECT_LE(w.silentSince, w.pollTimes[2] + radioSilentAfterMs + 100);
  // An idle program sleeps: a handful of waits in all, none of them short.
  int shortWaits = 0;
  for (const WaitRequest& r : w.rig.waiter.requests) shortWaits += r.timeoutMs >= 0 && r.timeoutMs < 500;
  EXPECT_LE(w.rig.waiter.requests.size(), 20u);
  EXPECT_LE(shortWaits, 4);
}

TEST(LinkWatch, ARadioThatRefusesEverythingIsSaidAndAskedAtACalmPace) {
  WatchedRig w;
  w.refuses = true;
  EXPECT_EQ(w.runUntil(10000), 128 + SIGTERM);
  EXPECT_EQ(w.linkRow(), trimmed(radioRefusesText));
  EXPECT_EQ(w.rig.cx.state.link.condition, LinkCondition::refusing);
  // Once a second or so, and never the recovery's own request.
  EXPECT_LE(w.rig.serial.writes.size(), 4u + 11u);
  EXPECT_GE(w.pollTimes.size(), 5u);
  EXPECT_EQ(w.rig.serial.wire.find("if;"), std::string::npos);
}

TEST(LinkWatch, APortThatGoesAwayKeepsTheDialogAndWhatWasTypedAndComesBack) {
  WatchedRig w;
  const std::string callsignRow = " ENTER CALLSIGN : W1AW";
  std::string rowsWhileDown;
  std::int64_t reopenedAt = -1;
  // The adapter is pulled out, and comes back two and a half seconds later.
  w.rig.key(altE).keys("W1AW").then([&] { w.unplug(); });
  w.at = [&](std::int64_t now) {
    if (w.unpluggedAt < 0 || reopenedAt >= 0) return;
    if (now >= w.unpluggedAt + 1500 && rowsWhileDown.empty())
      rowsWhileDown = w.rig.screen().rowText(13) + "|" + w.rig.screen().rowText(14);
    if (now >= w.unpluggedAt + 2500) {
      w.plugBackIn();
      reopenedAt = now;
      for (char c : std::string("\r599\r\r")) w.rig.keyboard.typed.push_back(std::string(1, c));
    }
  };
  EXPECT_EQ(w.runUntil(20000), 128 + SIGTERM);
  EXPECT_EQ(rowsWhileDown, callsignRow + "|" + " /dev/ttyS0 HAS GONE - OPENING IT AGAIN EVERY SECOND");
  // Opened again by itself, the screen asked for; the contact was logged.
  // (The port is given up with the receive command, should the radio have
  // been transmitting; the end closes it with another.)
  const std::vector<std::string> after = w.writesSinceUnplugged();
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[0], "RX;");
  EXPECT_EQ(after[1], "AI1;if;");
  EXPECT_GE(w.rig.serial.opened.size(), 3u);
  EXPECT_EQ(w.rig.serial.opened.back(), "/dev/ttyS0");
  EXPECT_EQ(w.linkRow(), "");
  EXPECT_EQ(w.rig.cx.state.logbook->sessionCount, 1);
  EXPECT_EQ(w.rig.cx.state.logbook->sessionLog[0].callsign, "W1AW");
  EXPECT_EQ(w.rig.cx.state.link.condition, LinkCondition::answering);
}

TEST(LinkWatch, KeysWhileThePortIsAwaySendNothingThenOrLater) {
  WatchedRig w;
  w.rig.then([&] { w.unplug(); });
  // Keys pressed while it is away (the tuning key, the S-meter key).
  bool typed = false;
  w.at = [&](std::int64_t now) {
    if (w.unpluggedAt >= 0 && now >= w.unpluggedAt + 1000 && !typed) {
      w.rig.keyboard.typed = {extendedKey(scanCode::up), "M"};
      typed = true;
    }
    if (w.unpluggedAt >= 0 && now >= w.unpluggedAt + 3000) w.plugBackIn();
  };
  EXPECT_EQ(w.runUntil(8000), 128 + SIGTERM);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(w.rig.keyboard.typed.empty());
  const std::vector<std::string> after = w.writesSinceUnplugged();
  // The receive command as the port is given up and at the end; between
  // them only the ask when it is back.
  EXPECT_EQ(after, (std::vector<std::string>{"RX;", "AI1;if;", "RX;"}));
}

// Nobody could unkey a radio while its port was away: one last seen
// transmitting is put on receive as soon as the port is back, and told.
TEST(LinkWatch, ARadioTransmittingWhenThePortWentIsPutOnReceiveWhenItComesBack) {
  WatchedRig w;
  IfReply keyed = vfoA();
  keyed.transmit = '1';
  w.status = keyed.text() + ";";
  w.rig.then([&] { w.unplug(); });
  bool shown = false;
  w.at = [&](std::int64_t now) {
    if (w.unpluggedAt >= 0 && now >= w.unpluggedAt + 2000) w.plugBackIn();
    shown =
        shown || w.rig.screen().rowText(13).find("THE LINK CAME BACK WITH THE RADIO TRANSMITTING") != std::string::npos;
  };
  EXPECT_EQ(w.runUntil(6000), 128 + SIGTERM);
  const std::vector<std::string> after = w.writesSinceUnplugged();
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[1], "RX;AI1;if;");
  EXPECT_TRUE(shown);
}

TEST(LinkWatch, TheFirstPollsRepliesComingSlowlyAreTakenAsASet) {
  // The answer to the start's poll comes in three pieces, far apart: no
  // piece brings the recovery, and the poll is counted as answered.
  TestRig rig;
  std::vector<std::string> pieces{"FL002009;PT0", "4;SL07;SH07;" + statusReply.substr(0, 10), statusReply.substr(10)};
  rig.waiter.duringTimedWait = [&] {
    if (!pieces.empty() && rig.serial.wire.ends_with(pollString)) {
      rig.serial.input += pieces.front();
      pieces.erase(pieces.begin());
    }
  };
  rig.key("1");
  rig.runProgram();
  EXPECT_EQ(rig.serial.wire, std::string("AI1;") + pollString);
  EXPECT_EQ(rig.text(4, 48, 10), " 14.195.00");
  EXPECT_EQ(rig.cx.state.replies.pollsAnswered, 1u);
}

TEST(LinkWatch, RowFourteenFitsTheScreenAndNamesTheDevice) {
  struct Case {
    const char* name;
    LinkCondition condition;
    std::string trouble, shared, text;
    bool fault;
  };
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  const Case cases[] = {
      {"answering", LinkCondition::answering, "", "", "", false},
      {"silent", LinkCondition::silent, "", "", radioSilentText, true},
      {"refusing", LinkCondition::refusing, "", "", radioRefusesText, true},
      {"gone", LinkCondition::portDown, "/dev/ttyUSB0 HAS GONE", "",
       " /dev/ttyUSB0 HAS GONE - OPENING IT AGAIN EVERY SECOND ", true},
      {"gone, a long name", LinkCondition::portDown, byId + " HAS GONE", "",
       " ...T232R_USB_UART_A50285BI-if00-port0 HAS GONE - OPENING IT AGAIN EVERY SECOND ", true},
      {"taken meanwhile", LinkCondition::portDown, "/dev/ttyUSB0: in use by process 42 (minicom)", "",
       " /dev/ttyUSB0: in use by process 42 (minicom) - OPENING IT AGAIN EVERY SECOND ", true},
      {"shared", LinkCondition::answering, "", "process 42 (rigctld)",
       " PORT ALSO OPEN IN process 42 (rigctld) - IT MAY TAKE THE RADIO'S REPLIES ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkState link;
    link.condition = c.condition;
    link.portTrouble = c.trouble;
    link.portSharedWith = c.shared;
    bool fault = !c.fault;
    const std::string text = linkLineText(link, fault);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), 80u);
    if (!text.empty()) {
      EXPECT_EQ(fault, c.fault);
    }
  }
}

// Whether a text of the radio's commands holds a keying command, in either case.
bool keys(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text.find("TX") != std::string::npos;
}

// The radio switched off with a full RS-232 cable: its interface drops
// clear-to-send. Row 14 says so a second after the first write it holds
// back, with no prompt and no key needed; F10 pressed meanwhile reaches the
// radio neither then nor once it is back; the port is emptied when the
// fault is found and again before the radio is asked anew, and the screen
// follows the radio by itself once it raises clear-to-send.
TEST(LinkWatch, ARadioThatDropsClearToSendIsSaidAndNothingPressedMeanwhileReachesIt) {
  struct Case {
    const char* name;
    int f10AfterMs;  // F10 this long after clear-to-send went down; -1 for none
  };
  const Case cases[] = {
      {"nothing pressed: the idle ask finds it", -1},
      {"F10 in the second before it is said", 0},
      {"F10 once it is said", 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedRig w;
    FakeSerial& port = w.rig.serial;
    // Each at() comes as a wait ends: what it finds changed, changed as that wait began.
    std::int64_t downAt = -1, heldSince = -1, saidAt = -1, upAt = -1, backAt = -1;
    std::size_t reachedWhenDown = 0, writesWhenSaid = 0;
    int discardsWhenSaid = -1;
    bool pressed = false;
    std::string rowsWhileDown;
    w.at = [&](std::int64_t now) {
      const std::int64_t waitBegan = now - w.rig.clock.sleeps.back();
      if (downAt < 0 && now >= 5000) {
        port.setCts(false);
        downAt = now;
        reachedWhenDown = port.toRadio.size();
      }
      if (downAt < 0) return;
      if (c.f10AfterMs >= 0 && !pressed && now >= downAt + c.f10AfterMs) {
        w.rig.keyboard.typed.push_back(extendedKey(scanCode::f10));
        pressed = true;
      }
      if (heldSince < 0) heldSince = w.rig.cx.state.link.clearToSendDownSinceMs;
      if (saidAt < 0 && w.rig.cx.state.link.condition == LinkCondition::noClearToSend) {
        saidAt = waitBegan;
        discardsWhenSaid = port.discards;
        writesWhenSaid = port.writes.size();
      }
      if (saidAt >= 0 && upAt < 0 && now >= saidAt + 4000) {
        rowsWhileDown = w.rig.text(12, 3, 14) + "|" + w.linkRow();
        w.status = vfoA("00007050000").text() + ";";  // tuned by hand while it was off
        port.setCts(true);
        upAt = now;
      }
    };
    const auto answers = port.responder;
    port.responder = [&, answers](std::string_view written) {
      if (upAt >= 0 && backAt < 0 && written == "AI1;if;") backAt = w.rig.clock.ms;
      return answers(written);
    };
    EXPECT_EQ(w.runUntil(30000), 128 + SIGTERM);
    ASSERT_GE(heldSince, 0);
    ASSERT_GE(saidAt, 0);
    EXPECT_LE(saidAt - heldSince, clearToSendWaitMs + 100);
    // The radio screen, not the port error prompt.
    EXPECT_EQ(rowsWhileDown, std::string(14, ' ') + "|" + trimmed(noClearToSendText));
    EXPECT_GE(discardsWhenSaid, 1);
    ASSERT_GE(backAt, 0);
    EXPECT_LE(backAt - upAt, askAgainMs + 200);
    EXPECT_EQ(w.linkRow(), "");
    EXPECT_EQ(w.rig.text(4, 48, 10), "  7.050.00");
    EXPECT_TRUE(pressed || c.f10AfterMs < 0);
    EXPECT_TRUE(w.rig.keyboard.typed.empty());
    // Thrown away once more as it rose, and then the radio asked afresh.
    EXPECT_GE(port.discards, discardsWhenSaid + 1);
    const std::string reached = port.toRadio.substr(reachedWhenDown);
    EXPECT_FALSE(keys(reached)) << reached;
    EXPECT_TRUE(reached.starts_with("AI1;if;")) << reached;
    // Once it is said, nothing is written at all until it rises.
    std::string writtenWhileSaid;
    for (std::size_t i = writesWhenSaid; i < port.writes.size() && port.writes[i] != "AI1;if;"; ++i)
      writtenWhileSaid += port.writes[i];
    EXPECT_EQ(writtenWhileSaid, "");
  }
}

// A radio busy for a moment holds clear-to-send down as the handshake has
// it: what waited in the port goes once it rises, nothing is thrown away
// and row 14 stays empty.
TEST(LinkWatch, ClearToSendDownForAMomentIsTheHandshakeAtWork) {
  WatchedRig w;
  FakeSerial& port = w.rig.serial;
  std::int64_t downAt = -1;
  w.rig.then([&] {
    port.setCts(false);
    downAt = w.rig.clock.ms;
  });
  w.rig.key(extendedKey(scanCode::f10));
  w.rig.waiter.duringTimedWait = [&] {
    if (downAt >= 0 && w.rig.clock.ms >= downAt + 300) port.setCts(true);
  };
  std::string rowWhileHeld;
  w.at = [&](std::int64_t) {
    if (!port.heldByCts.empty()) rowWhileHeld = w.linkRow() + "|";
  };
  EXPECT_EQ(w.runUntil(5000), 128 + SIGTERM);
  EXPECT_EQ(rowWhileHeld, "|");
  EXPECT_NE(port.toRadio.find("tx;"), std::string::npos) << port.toRadio;
  EXPECT_EQ(port.discards, 0);
  EXPECT_EQ(w.rig.cx.state.link.condition, LinkCondition::answering);
  EXPECT_EQ(w.linkRow(), "");
}

// While clear-to-send is down the program sleeps: it looks about once a
// second, and nothing else wakes it.
TEST(LinkWatch, WhileClearToSendIsDownTheProgramLooksOnceASecondAndSleeps) {
  WatchedRig w;
  std::int64_t saidAt = -1;
  std::size_t waitsWhenSaid = 0;
  int looksWhenSaid = 0;
  w.rig.then([&] { w.rig.serial.setCts(false); }).key(extendedKey(scanCode::up));
  w.at = [&](std::int64_t now) {
    if (saidAt < 0 && w.rig.cx.state.link.condition == LinkCondition::noClearToSend) {
      saidAt = now;
      waitsWhenSaid = w.rig.waiter.requests.size();
      looksWhenSaid = w.rig.serial.ctsLooks;
    }
  };
  EXPECT_EQ(w.runUntil(25000), 128 + SIGTERM);
  ASSERT_GE(saidAt, 0);
  const double seconds = static_cast<double>(25000 - saidAt) / 1000;
  ASSERT_GE(seconds, 20);
  // The key waits until the end (whose second for the receive command is
  // not counted), nearly all a second long.
  std::size_t waits = 0, short_ = 0;
  for (std::size_t i = waitsWhenSaid; i < w.rig.waiter.requests.size(); ++i) {
    const WaitRequest& r = w.rig.waiter.requests[i];
    if (r.keyboardFd < 0) continue;
    ++waits;
    short_ += r.timeoutMs < askAgainMs - 100;
  }
  EXPECT_LE(static_cast<double>(waits), seconds + 2);
  EXPECT_LE(short_, 2u);
  EXPECT_LE(w.rig.serial.ctsLooks - looksWhenSaid, seconds + 2);
  EXPECT_GE(w.rig.serial.ctsLooks - looksWhenSaid, seconds - 2);
}

// A network client while the radio holds clear-to-send down: readings,
// settings and the unkey are answered at once with the error a silent radio
// gets, and a keying never reaches the radio, then or once it is back.
TEST(LinkWatch, AClientsKeyingWhileClearToSendIsDownNeverReachesTheRadio) {
  WatchedRig w;
  FakeTcpListener listener;
  RigServer server{listener, w.rig.clock};
  w.rig.cx.attachClients(&server);
  FakeSerial& port = w.rig.serial;
  ClientId client = 0;
  std::int64_t downAt = -1, upAt = -1;
  std::size_t reachedWhenDown = 0;
  std::string answeredWhileDown;
  w.at = [&](std::int64_t now) {
    if (downAt < 0 && now >= 3000) {
      port.setCts(false);
      downAt = now;
      reachedWhenDown = port.toRadio.size();
      client = listener.connect();
      listener.sendFrom(client, "T 1\n");  // in the second before it is found
    }
    if (downAt < 0 || upAt >= 0) return;
    if (w.rig.cx.state.link.condition == LinkCondition::noClearToSend && listener.answers[client] == "RPRT -5\n") {
      listener.sendFrom(client, "T 1\nF 7050000\nf\nT 0\n");
      upAt = now + 1;  // rises once these are answered
    }
  };
  w.rig.waiter.duringTimedWait = [&] {
    if (upAt >= 0 && w.rig.clock.ms >= upAt && answeredWhileDown.empty()) {
      answeredWhileDown = listener.answers[client];
      port.setCts(true);
    }
  };
  EXPECT_EQ(w.runUntil(20000), 128 + SIGTERM);
  EXPECT_EQ(answeredWhileDown, "RPRT -5\nRPRT -5\nRPRT -5\nRPRT -5\nRPRT -5\n");
  const std::string reached = port.toRadio.substr(reachedWhenDown);
  EXPECT_FALSE(keys(reached)) << reached;
  EXPECT_EQ(reached.find("FA"), std::string::npos) << reached;
  EXPECT_EQ(w.rig.cx.state.link.condition, LinkCondition::answering);
}

// Every orderly end while the radio holds clear-to-send down: the receive
// command is tried for no longer than a second, and then thrown away with
// whatever else waits, so that nothing of this run reaches the radio when
// it is switched on again.
TEST(LinkWatch, EveryEndWhileClearToSendIsDownLeavesNothingForTheRadiosReturn) {
  struct Case {
    const char* name;
    std::string key;  // empty: a termination signal
    int exit;
  };
  const Case cases[] = {{"Q", "Q", 0}, {"!", "!", -1}, {"SIGTERM", "", 128 + SIGTERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedRig w;
    FakeSerial& port = w.rig.serial;
    std::size_t reachedWhenDown = 0;
    std::int64_t endAt = -1;
    w.rig.then([&] {
      port.setCts(false);
      reachedWhenDown = port.toRadio.size();
    });
    w.rig.key(extendedKey(scanCode::f10));
    w.at = [&](std::int64_t now) {
      if (endAt >= 0 || w.rig.cx.state.link.condition != LinkCondition::noClearToSend) return;
      endAt = now;
      if (!c.key.empty()) w.rig.keyboard.typed.push_back(c.key);
    };
    if (c.key.empty()) w.rig.waiter.signalAt(4000, SIGTERM);
    EXPECT_EQ(w.rig.runProgram(), c.exit);
    ASSERT_GE(endAt, 0);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.wire.ends_with("RX;")) << port.wire;
    EXPECT_EQ(port.toRadio.substr(reachedWhenDown), "");
    EXPECT_EQ(port.outputPending(), 0u);
    // The key is read as the wait it came in ends, a second at most; the
    // receive command is given a second more.
    EXPECT_LE(w.rig.clock.ms - (c.key.empty() ? 4000 : endAt), (c.key.empty() ? 0 : askAgainMs) + 1000 + 100);
    port.setCts(true);
    EXPECT_EQ(port.toRadio.substr(reachedWhenDown), "");
  }
}

}  // namespace
}  // namespace veltrano::testing
