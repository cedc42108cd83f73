#include "platform/key_parser.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace veltrano {
namespace {

std::vector<std::string> keysOf(const std::string& bytes, std::int64_t laterMs = 1000) {
  KeyParser p;
  p.feed(bytes, 0);
  std::vector<std::string> out;
  while (auto k = p.next(0)) out.push_back(*k);
  while (auto k = p.next(laterMs)) out.push_back(*k);
  return out;
}

TEST(KeyParser, TerminalSequencesBecomePcKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const std::string esc = "\x1b";
  const std::vector<Case> cases = {
      {"letters", "aZ=", {"a", "Z", "="}},
      {"enter, cr and lf", "\r\n", {"\r", "\r"}},
      {"backspace", "\x7f\b", {"\b", "\b"}},
      {"F1-F4 (SS3)", esc + "OP" + esc + "OS", {extendedKey(59), extendedKey(62)}},
      {"F5-F10", esc + "[15~" + esc + "[17~" + esc + "[21~", {extendedKey(63), extendedKey(64), extendedKey(68)}},
      {"F1 (linux console)", esc + "[[A", {extendedKey(59)}},
      {"arrows", esc + "[A" + esc + "[B" + esc + "[D" + esc + "[C",
       {extendedKey(72), extendedKey(80), extendedKey(75), extendedKey(77)}},
      {"arrows in application mode", esc + "OA", {extendedKey(72)}},
      {"arrow with a modifier", esc + "[1;5A", {extendedKey(72)}},
      {"page keys", esc + "[5~" + esc + "[6~", {extendedKey(73), extendedKey(81)}},
      {"home end ins del", esc + "[H" + esc + "[4~" + esc + "[2~" + esc + "[3~",
       {extendedKey(71), extendedKey(79), extendedKey(82), extendedKey(83)}},
      {"alt letters", esc + "a" + esc + "S" + esc + "d" + esc + "e" + esc + "t" + esc + "v",
       {extendedKey(30), extendedKey(31), extendedKey(32), extendedKey(18), extendedKey(20), extendedKey(47)}},
      {"unknown sequence is dropped", esc + "[99~x", {"x"}},
      {"utf-8 typed character", "\xC3\xA9", {"\x82"}},
      {"lone esc after the time-out", esc, {esc}},
      {"esc then a blank", esc + " ", {esc, " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(c.bytes), c.keys);
  }
}

TEST(KeyParser, LoneEscWaitsForItsTimeOut) {
  KeyParser p;
  p.feed("\x1b", 0);
  EXPECT_FALSE(p.next(KeyParser::escTimeoutMs - 1));
  EXPECT_EQ(p.msUntilDue(10), KeyParser::escTimeoutMs - 10);
  EXPECT_EQ(p.next(KeyParser::escTimeoutMs), std::string("\x1b"));
  EXPECT_EQ(p.msUntilDue(100), -1);
}

TEST(KeyParser, SequenceSplitAcrossReadsIsOneKey) {
  KeyParser p;
  p.feed("\x1b[1", 0);
  EXPECT_FALSE(p.next(10));
  p.feed("5~", 20);
  EXPECT_EQ(p.next(20), extendedKey(63));
}

}  // namespace
}  // namespace veltrano
