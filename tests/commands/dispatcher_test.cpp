// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "command_rig.h"
#include "display/help_screens.h"
#include "link/cycle_exchange.h"
#include "platform/key_parser.h"
#include "program/program.h"

namespace veltrano::testing {
namespace {

// The key texts a help text names: "F4:  MODE SELECT", "A KEY: ...",
// arrow glyphs, "PAGE DN", "ALT-E KEY"; letters in both cases.
Keys keysNamedBy(std::string_view text) {
  struct Named {
    std::string_view start;
    int code;
  };
  constexpr Named extendedNames[] = {
      {"\x18", scanCode::up},    {"\x19", scanCode::down},        {"\x1A", scanCode::right},
      {"\x1B", scanCode::left},  {"PAGE DN", scanCode::pageDown}, {"  PAGE UP", scanCode::pageUp},
      {"ALT-A", scanCode::altA}, {"ALT-D", scanCode::altD},       {"ALT-E", scanCode::altE},
      {"ALT-S", scanCode::altS}, {"ALT-T", scanCode::altT},       {"ALT-V", scanCode::altV},
  };
  for (const Named& n : extendedNames)
    if (text.starts_with(n.start)) return {extendedKey(n.code)};
  if (text[0] == 'F' && text[1] >= '1' && text[1] <= '9') return {fKey(std::stoi(std::string(text.substr(1, 2))))};
  const char k = text[0];
  if (k >= 'A' && k <= 'Z') return {std::string(1, k), std::string(1, static_cast<char>(k - 'A' + 'a'))};
  return {std::string(1, k)};
}

TEST(KeyTable, EveryKeyTheHelpScreensNameIsHandled) {
  std::vector<HelpText> texts(std::begin(helpScreen1Texts), std::end(helpScreen1Texts));
  texts.insert(texts.end(), std::begin(helpScreen2Texts), std::end(helpScreen2Texts));
  for (const HelpText& t : texts) {
    for (const std::string& key : keysNamedBy(t.text)) {
      SCOPED_TRACE(t.text);
      EXPECT_NE(findKeyRow(key), nullptr);
    }
  }
}

TEST(KeyTable, NoKeyHasTwoRows) {
  // Every key text a row is for must find that row and no earlier one.
  for (const KeyRow& row : keyTable()) {
    SCOPED_TRACE(row.name);
    Keys texts;
    if (row.match == KeyRow::Match::extended) {
      texts = {extendedKey(row.key)};
    } else {
      texts = {std::string(1, static_cast<char>(row.key))};
      if (row.match == KeyRow::Match::ordinary && row.key >= 'A' && row.key <= 'Z')
        texts.push_back(std::string(1, static_cast<char>(row.key - 'A' + 'a')));
    }
    for (const std::string& key : texts) EXPECT_EQ(findKeyRow(key), &row);
  }
}

TEST(Dispatcher, KeysWithReadyCommandsAndUnassignedKeys) {
  struct Case {
    const char* name;
    Keys keys;
    std::string pending;
  };
  const Case cases[] = {
      {"F6 alone", {fKey(6)}, "rd;"},
      {"F7 alone", {fKey(7)}, "ru;"},
      {"F8 alone", {fKey(8)}, "rc;"},
      {"M alone", {"M"}, "sm;"},
      {"m as M", {"m"}, "sm;"},
      {"V alone", {"V"}, "vr;"},
      {"Z with the status request", {"Z"}, "id;IF;"},
      {"z as Z", {"z"}, "id;IF;"},
      {"unassigned G: only the status request", {"G"}, "IF;"},
      {"unassigned g", {"g"}, "IF;"},
      {"Home: unassigned", {extendedKey(scanCode::home)}, "IF;"},
      {"D after the database menu", {"D", "4"}, "IF;"},
      {"U queues only the status request", {"U", "4"}, "IF;"},
      {"Page Down", {extendedKey(scanCode::pageDown)}, "IF;"},
      {"Page Up", {extendedKey(scanCode::pageUp)}, "IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
  }
}

TEST(Dispatcher, ModifiedKeysAreNotTheKeysTheyModify) {
  // What the terminal sends, one key each; the plain key would toggle RIT, tune,
  // shrink the step or be lost.
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"Shift-F5", "\x1b[15;2~", scanCode::shiftF1 + 4},
      {"Ctrl-Up", "\x1b[1;5A", scanCode::ctrlUp},
      {"Ctrl-Left", "\x1b[1;5D", scanCode::ctrlLeft},
      {"Shift-Tab", "\x1b[Z", scanCode::shiftTab},
      {"Shift-Up, which has no PC code", "\x1b[1;2A", scanCode::unnamed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyParser parser;
    parser.feed(c.bytes, 0);
    const std::optional<std::string> key = parser.next(0);
    ASSERT_EQ(key, extendedKey(c.code));
    EXPECT_FALSE(parser.next(1000));
    CommandTestRig r;
    r.rig.report(vfoA());
    const TextScreen before = r.rig.screen();
    ASSERT_TRUE(r.dispatch({*key}));
    EXPECT_EQ(r.pending(), "IF;");  // an unassigned key: its text is not sent
    EXPECT_EQ(changedCells(before, r.rig.screen()), (std::vector<std::pair<int, int>>{}));
  }
}

TEST(Dispatcher, KeysTypedBeforeTheWaitAreDiscarded) {
  CommandTestRig r;
  r.rig.keyboard.typed = {"M", extendedKey(scanCode::f6)};  // typed while the last command went out
  ASSERT_TRUE(r.dispatch({"V"}));
  EXPECT_EQ(r.pending(), "vr;");
}

TEST(Dispatcher, PressesOfTheSteppingKeyTypedBeforeTheWaitMakeItsNextStep) {
  struct Case {
    const char* name;
    std::string steppingKey;  // whose step the last cycle sent
    Keys typedAhead;
    Keys keys;  // typed at the wait, if it waits
    std::string pending;
  };
  const std::string f6 = fKey(6);
  const Case cases[] = {
      {"F6 twice: both in one write", f6, {f6, f6}, {}, "AI0;rd;rd;AI1;"},
      {"F6 after another key: thrown away", "", {f6, f6}, {"V"}, "vr;"},
      {"F6 after Up: thrown away", extendedKey(scanCode::up), {f6}, {"V"}, "vr;"},
      {"another key first ends the count", f6, {"M", f6}, {"V"}, "vr;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    r.rig.cx.state.commands.steppingKey = c.steppingKey;
    r.rig.keyboard.typed.assign(c.typedAhead.begin(), c.typedAhead.end());
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
    EXPECT_TRUE(r.rig.keyboard.typed.empty());
  }
}

TEST(Dispatcher, PageKeysSwitchTheHelpScreens) {
  CommandTestRig r;
  showHelpScreen1(r.rig.cx);
  ASSERT_TRUE(r.dispatch({extendedKey(scanCode::pageDown)}));
  expectCells(r.rig, {{15, 1, "U KEY: DATABASE UTILITIES", 7}, {21, 55, "  PAGE UP: FIRST SCREEN", 7}});
  ASSERT_TRUE(r.dispatch({extendedKey(scanCode::pageUp)}));
  expectCells(r.rig, {{15, 2, "F1:  RCVE SOURCE", 7}, {14, 1, std::string(80, ' '), 0}});
}

// What the program writes to the radio: the start-up, the first poll, then
// the command each key leaves followed by the poll.
std::string wireAfter(const Keys& keys) {
  TestRig rig;
  typeKeys(rig, Keys{"1"});  // the port question
  typeKeys(rig, keys);
  rig.runProgram();
  return rig.serial.wire;
}

const std::string startUp = std::string("AI1;") + pollString;

TEST(Dispatcher, NextCycleWritesTheCommandThenThePoll) {
  struct Case {
    const char* name;
    Keys keys;
    std::string wire;
  };
  const Case cases[] = {
      {"F4 then 2", {fKey(4), "2"}, "md2;IF;FL;PT;SL; SH;IF;"},
      {"F6", {fKey(6)}, "rd;FL;PT;SL; SH;IF;"},
      {"F1 then 1", {fKey(1), "1"}, "fr0;IF;FL;PT;SL; SH;IF;"},
      {"M", {"M"}, "sm;FL;PT;SL; SH;IF;"},
      {"A then 14.2 and Enter", {"A", "14.2\r"}, "FA00014200000;IF;FL;PT;SL; SH;IF;"},
      {"I then L", {"I", "L"}, "mx1;IF;FL;PT;SL; SH;IF;lk0;IF;FL;PT;SL; SH;IF;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wireAfter(c.keys), startUp + c.wire);
  }
}

TEST(Dispatcher, ReplyBeforeTheFirstStatusReplyDuringTheKeyWaitSendsNoCommandTwice) {
  // A reply completes while nothing is known of the radio's status: "if;"
  // asks for one, and the cycle starts again with the poll alone, since the
  // key wait had emptied the pending command. (The radio's refusal, "?;",
  // asks for nothing: see the next test.)
  struct Case {
    const char* name;
    Keys keys;
    std::string wire;  // after the start-up
  };
  const std::string again = std::string("if;") + pollString;
  const Case cases[] = {
      {"at the first wait", {}, again},
      {"after F7", {fKey(7)}, std::string("ru;") + pollString + again},
      {"after M", {"M"}, std::string("sm;") + pollString + again},
      {"after F4 and 2", {fKey(4), "2"}, std::string("md2;IF;") + pollString + again},
      {"after an unassigned key", {"G"}, std::string("IF;") + pollString + again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRig rig;
    typeKeys(rig, Keys{"1"});
    typeKeys(rig, c.keys);
    rig.radio("FL002009;");
    rig.runProgram();
    EXPECT_EQ(rig.serial.wire, startUp + c.wire);
  }
}

TEST(Dispatcher, ARefusalBeforeTheFirstStatusReplyAsksForNothing) {
  // Answered with two more commands, every refusal would bring two more
  // refusals: a radio that refuses everything would be a write storm.
  for (const char* answer : {"?;", "E;", "O;"}) {
    SCOPED_TRACE(answer);
    TestRig rig;
    rig.key("1").radio(answer).radio(answer);
    rig.runProgram();
    EXPECT_EQ(rig.serial.wire, startUp);
  }
}

// Quit sends only the receive command, so that the radio is never left
// transmitting, and closes the port.
TEST(Dispatcher, QuitSendsOnlyTheReceiveCommandAndLeavesABlackScreen) {
  TestRig rig;
  rig.keys("1q");
  EXPECT_EQ(rig.runProgram(), 0);
  EXPECT_EQ(rig.serial.wire, startUp + "RX;");
  EXPECT_FALSE(rig.serial.isOpen());
  EXPECT_EQ(rig.screen().rowText(12), "");
  EXPECT_EQ(rig.fg(1, 1), 7);
  EXPECT_EQ(rig.bg(1, 1), 0);
}

TEST(Dispatcher, ResetStartsAgainWithEveryCommandValueAtItsStart) {
  const Keys beforeAndAfter = {fKey(5), "S", extendedKey(scanCode::right)};
  Keys keys = beforeAndAfter;
  keys.insert(keys.end(), {"!", "1"});  // reset, then the port question again
  keys.insert(keys.end(), beforeAndAfter.begin(), beforeAndAfter.end());
  TestRig rig;
  typeKeys(rig, Keys{"1"});
  typeKeys(rig, keys);
  rig.runProgram();
  const std::string cycles = std::string("rt1;IF;") + pollString + "rm1;IF;" + pollString + "IF;" + pollString;
  // The port is closed behind the receive command, and opened again.
  EXPECT_EQ(rig.serial.wire, startUp + cycles + "RX;" + startUp + cycles);
  expectCells(rig, {{6, 27, "100  HZ", 7}});  // one step up from 10 Hz again
}

}  // namespace
}  // namespace veltrano::testing
