// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_parser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/locales.h"

namespace veltrano {
namespace {

using Keys = std::vector<std::string>;

// Checks how the bytes a terminal sends become PC keys. The parser is given the time with each
// call, so time-outs are tested without sleeping. Most tests go through this helper: it feeds all
// bytes at time 0, takes the keys that are certain at once, then asks again at laterMs, when an
// unfinished sequence has timed out and is given as what it is by then. Other tests drive a parser
// directly to check the time-out itself, bytes arriving in pieces and a long paste.
Keys keysOf(const std::string& bytes, std::int64_t laterMs = 1000) {
  KeyParser p;
  p.feed(bytes, 0);
  Keys out;
  while (auto k = p.next(0)) out.push_back(*k);
  while (auto k = p.next(laterMs)) out.push_back(*k);
  return out;
}

// A string object and not a literal to paste in front: in "\x1ba" the "a" would be read as part of
// the hex escape.
const std::string esc = "\x1b";
std::string key(int code) { return extendedKey(code); }

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

// Each case gets a parser of its own through keysOf, so bytes left over from one case cannot leak
// into the next.
void expectKeys(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(c.bytes), c.keys);
  }
}

// Different sequences may name one key: Up is 72 both as Esc [ A and as Esc O A. Characters come
// out as code page 437 bytes, so the two UTF-8 bytes C3 A9 give the single byte 0x82. An Esc
// before a letter is Alt, but before a blank or a character outside ASCII it stays a key of its
// own.
TEST(KeyParser, TerminalSequencesBecomePcKeys) {
  expectKeys({
      {"letters", "aZ=", {"a", "Z", "="}},
      {"enter, cr and lf", "\r\n", {"\r", "\r"}},
      {"backspace", "\x7f\b", {"\b", "\b"}},
      {"F1-F4 (SS3)", esc + "OP" + esc + "OS", {key(59), key(62)}},
      {"F5-F10", esc + "[15~" + esc + "[17~" + esc + "[21~", {key(63), key(64), key(68)}},
      {"F11 F12", esc + "[23~" + esc + "[24~", {key(133), key(134)}},
      {"F1 (linux console)", esc + "[[A", {key(59)}},
      {"arrows", esc + "[A" + esc + "[B" + esc + "[D" + esc + "[C", {key(72), key(80), key(75), key(77)}},
      {"arrows in application mode", esc + "OA", {key(72)}},
      {"page keys", esc + "[5~" + esc + "[6~", {key(73), key(81)}},
      {"home end ins del", esc + "[H" + esc + "[4~" + esc + "[2~" + esc + "[3~", {key(71), key(79), key(82), key(83)}},
      {"alt letters",
       esc + "a" + esc + "S" + esc + "d" + esc + "e" + esc + "t" + esc + "v",
       {key(30), key(31), key(32), key(18), key(20), key(47)}},
      {"alt digits, minus, equals",
       esc + "1" + esc + "9" + esc + "0" + esc + "-" + esc + "=",
       {key(120), key(128), key(129), key(130), key(131)}},
      {"ctrl-2 sends a NUL", std::string(1, '\0'), {key(3)}},
      {"utf-8 typed character", "\xC3\xA9", {"\x82"}},
      {"lone esc after the time-out", esc, {esc}},
      {"esc then a blank", esc + " ", {esc, " "}},
      {"esc then a typed character", esc + "\xC3\xA9", {esc, "\x82"}},
  });
}

// In xterm's form the second number is 1 plus the modifiers held: Shift 1, Alt 2, Ctrl 4. So Esc [
// 15 ; 2 ~ is F5 with Shift, code 88, and Esc [ 1 ; 5 P is F1 with Ctrl, code 94. A 6 is Ctrl and
// Shift together, which has no code of its own and gives 255. rxvt puts the modifier in the last
// byte instead: $ for Shift, ^ for Ctrl, @ for both.
TEST(KeyParser, ModifiedKeysHaveCodesOfTheirOwn) {
  expectKeys({
      {"Shift-F5 (xterm)", esc + "[15;2~", {key(88)}},
      {"Shift-F1 (xterm)", esc + "[1;2P", {key(84)}},
      {"Shift-F1 (older xterm)", esc + "O2P", {key(84)}},
      {"Shift-F4 (SS3 with both numbers)", esc + "O1;2S", {key(87)}},
      {"Ctrl-F1 Ctrl-F10", esc + "[1;5P" + esc + "[21;5~", {key(94), key(103)}},
      {"Alt-F1 Alt-F10", esc + "[1;3P" + esc + "[21;3~", {key(104), key(113)}},
      {"Shift/Ctrl/Alt-F11 and F12", esc + "[23;2~" + esc + "[24;5~" + esc + "[24;3~", {key(135), key(138), key(140)}},
      {"Ctrl-Up Ctrl-Down", esc + "[1;5A" + esc + "[1;5B", {key(141), key(145)}},
      {"Ctrl-Left Ctrl-Right", esc + "[1;5D" + esc + "[1;5C", {key(115), key(116)}},
      {"Ctrl-Home Ctrl-End", esc + "[1;5H" + esc + "[1;5F", {key(119), key(117)}},
      {"Ctrl-PageUp Ctrl-PageDown", esc + "[5;5~" + esc + "[6;5~", {key(132), key(118)}},
      {"Ctrl-Insert Ctrl-Delete", esc + "[2;5~" + esc + "[3;5~", {key(146), key(147)}},
      {"Alt-Up Alt-Left", esc + "[1;3A" + esc + "[1;3D", {key(152), key(155)}},
      {"Shift-Tab", esc + "[Z", {key(15)}},
      {"Shift-Tab with its modifier", esc + "[1;2Z", {key(15)}},
      {"rxvt Ctrl-F5 and Ctrl-PageUp", esc + "[15^" + esc + "[5^", {key(98), key(132)}},
      {"rxvt Shift-F2 is a key of its own", esc + "[12$", {key(85)}},
      {"rxvt Ctrl-Up", esc + "Oa", {key(141)}},
      {"rxvt Alt-Up (Esc before the sequence)", esc + esc + "[A", {key(152)}},
      {"Esc before an Alt sequence is still Alt", esc + esc + "[1;3A", {key(152)}},
      {"Shift-Up has no PC code", esc + "[1;2A", {key(255)}},
      {"rxvt Shift-Up", esc + "[a", {key(255)}},
      {"Ctrl-Shift-F5", esc + "[15;6~", {key(255)}},
      {"rxvt Ctrl-Shift-F5", esc + "[15@", {key(255)}},
      {"Meta-F5", esc + "[15;9~", {key(255)}},
      {"Alt-Shift-Tab", esc + "[1;4Z", {key(255)}},
  });
}

// An unknown or broken sequence must come out as one key, or its tail would be taken for typing:
// Esc [ 99 ~ x gives the unnamed key and "x", not "9", "9", "~". The byte that breaks a sequence
// is not lost: in Esc [ 12 CR x the CR is still Enter, and an Esc begins the next sequence. Esc [
// or Esc O with nothing after it is read as an Alt key instead.
TEST(KeyParser, SequencesThatNameNoKeyAreOneUnnamedKey) {
  const std::string unnamed = key(scanCode::unnamed);
  expectKeys({
      {"unknown number", esc + "[99~x", {unnamed, "x"}},
      {"F13 and up", esc + "[25~" + esc + "[34~", {unnamed, unnamed}},
      {"keypad centre", esc + "[E" + esc + "OE", {unnamed, unnamed}},
      {"three numbers", esc + "[1;2;3A", {unnamed}},
      {"private marker", esc + "[?1;2c", {unnamed}},
      {"mouse report", esc + "[<0;12;5M", {unnamed}},
      {"paste brackets", esc + "[200~ab" + esc + "[201~", {unnamed, "a", "b", unnamed}},
      {"unknown SS3 final", esc + "Oz", {unnamed}},
      {"linux console, unknown", esc + "[[Z", {unnamed}},
      {"broken by an Esc", esc + "[1;5" + esc + "[A", {unnamed, key(72)}},
      {"broken by a control byte", esc + "[12\rx", {unnamed, "\r", "x"}},
      {"cut short at the time-out", esc + "[1;5", {unnamed}},
      {"Esc Esc and a broken sequence", esc + esc + "[1\r", {unnamed, "\r"}},
      {"too long", esc + "[" + std::string(200, '1') + "~x", {unnamed, "x"}},
      {"too long and cut short", esc + "[" + std::string(200, ';'), {unnamed}},
      {"Esc [ alone is Alt-[", esc + "[", {key(26)}},
      {"Esc O alone is Alt-O", esc + "O", {key(24)}},
      {"Alt-[ then a key", esc + "[" + esc + "[A", {key(26), key(72)}},
      {"Esc then Alt-[", esc + esc + "[", {esc, key(26)}},
      {"Esc Esc", esc + esc, {esc, esc}},
      {"Esc then Alt-X", esc + esc + "x", {esc, key(45)}},
  });
}

TEST(KeyParser, LoneEscWaitsForItsTimeOut) {
  KeyParser p;
  p.feed("\x1b", 0);
  // One millisecond short of the time-out, the Esc may still turn out to begin a sequence, so
  // nothing is given yet.
  EXPECT_FALSE(p.next(KeyParser::escTimeoutMs - 1));
  // The wait counts from when the Esc was fed, at 0, so at 10 ms it is 10 ms shorter. Once the Esc
  // has been taken, -1 says that nothing is due.
  EXPECT_EQ(p.msUntilDue(10), KeyParser::escTimeoutMs - 10);
  EXPECT_EQ(p.next(KeyParser::escTimeoutMs), std::string("\x1b"));
  EXPECT_EQ(p.msUntilDue(100), -1);
}

TEST(KeyParser, WholeKeysComeWithoutTheTimeOut) {
  KeyParser p;
  p.feed("a\x1b", 0);
  // nextWhole takes no time, so it can give only what further bytes cannot change: the "a", but
  // not the Esc behind it. The Esc stays in the parser and next still delivers it.
  EXPECT_EQ(p.nextWhole(), std::string("a"));
  EXPECT_FALSE(p.nextWhole());
  EXPECT_FALSE(p.nextWhole());  // not even long after: the Esc may still be a sequence's start
  EXPECT_EQ(p.next(1000), std::string("\x1b"));
}

TEST(KeyParser, EverySplitOfTheBytesGivesTheSameKeys) {
  const std::string bytes = "a" + esc + "[15;2~" + esc + "OP\xC3\xA9" + esc + esc + "[A" + esc + "[[B" + esc + "x" +
                            esc + "[" + std::string(40, '1') + "~b";
  const Keys whole = keysOf(bytes);
  // The nine are "a", Shift-F5, F1, the typed character, Alt-Up, F2, Alt-X, one unnamed key for
  // the overlong sequence, and "b". A wrong count here would make the comparisons below worthless,
  // so the test stops.
  ASSERT_EQ(whole.size(), 9u);
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    KeyParser p;
    Keys keys;
    // The first part is drained at 10 ms and the rest arrives at 20 ms, early enough that an Esc
    // or half a sequence at the split is kept and joined to what follows. The split also falls
    // between the two bytes of the typed character and inside the overlong sequence.
    p.feed(std::string_view(bytes).substr(0, split), 0);
    while (auto k = p.next(10)) keys.push_back(*k);
    p.feed(std::string_view(bytes).substr(split), 20);
    while (auto k = p.next(20)) keys.push_back(*k);
    while (auto k = p.next(1000)) keys.push_back(*k);
    EXPECT_EQ(keys, whole);
  }
}

// Alt letters are ASCII letters whatever the locale says a letter is.
void expectNoAltKeyOutsideAscii(const char* locale) {
  testing::LocaleScope scope(locale);
  // b is an int so that it can pass 0xFF and end the loop. In an 8-bit locale isalpha accepts many
  // of these bytes, so a parser relying on it would report Alt keys here.
  for (int b = 0x80; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(keysOf(esc + static_cast<char>(b)), Keys{esc});  // the byte alone is no character
  }
  EXPECT_EQ(keysOf(esc + "\xC3\x86"), (Keys{esc, "\x92"}));  // a typed capital AE
}

TEST(KeyParser, EscBeforeAByteOutsideAsciiIsNoAltKey) { expectNoAltKeyOutsideAscii("C"); }

TEST(KeyParser, EscBeforeAByteOutsideAsciiIsNoAltKeyInAnEightBitLocale) {
  const char* locale = testing::eightBitLocale();
  // Which locales exist depends on the machine, so a missing one skips the test and does not fail
  // it.
  if (!locale) GTEST_SKIP() << "no 8-bit locale installed";
  expectNoAltKeyOutsideAscii(locale);
}

TEST(KeyParser, AMegabyteOfKeysIsParsedInOnePass) {
  // A paste: letters, cursor keys and a typed character, in reads of 4096 bytes.
  const std::string unit = "abc" + esc + "[A" + esc + "[15;2~\xC3\xA9\r";
  std::string bytes;
  while (bytes.size() < 1'000'000) bytes += unit;
  // A unit is 16 bytes and seven keys, so the text is 62,500 units, or 437,500 keys, and a full
  // read holds 256 units.
  const std::size_t units = bytes.size() / unit.size();
  KeyParser p;
  std::size_t keys = 0;
  bool inOrder = true;
  const Keys expected = {"a", "b", "c", key(72), key(88), "\x82", "\r"};
  for (std::size_t at = 0; at < bytes.size(); at += 4096) {
    p.feed(std::string_view(bytes).substr(at, 4096), 0);
    // Discarding keys typed ahead: read whole keys until none is left.
    while (auto k = p.nextWhole()) {
      // The seven keys repeat, so the running count modulo seven gives the key due next. One flag
      // collects the result, as a lost key would otherwise report a failure for nearly every key
      // after it.
      inOrder = inOrder && *k == expected[keys % expected.size()];
      ++keys;
    }
  }
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(keys, units * expected.size());
  EXPECT_EQ(p.msUntilDue(0), -1);
}

}  // namespace
}  // namespace veltrano
