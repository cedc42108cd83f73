// SPDX-License-Identifier: GPL-3.0-or-later
// The one place text crosses between code page 437 and UTF-8 or ASCII.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

// Checks the crossing between code page 437 bytes, UTF-8 and ASCII. utf8ToCp437 gives back the
// converted bytes and adds what it had to replace to a list the caller owns, which describeChanges
// turns into text, so a conversion is judged by both results. The last test hands file text in
// either encoding to the readers and expects the same characters from both.
TEST(Cp437, EveryPrintableByteCrossesToUtf8AndBackUnchanged) {
  std::string bytes;
  for (int b = 0x20; b < 0x100; ++b)
    if (b != 0x7F) bytes += static_cast<char>(b);
  std::vector<TextChange> changes;
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(bytes), changes), bytes);
  EXPECT_TRUE(changes.empty()) << describeChanges(changes);
  EXPECT_TRUE(holdsUtf8(cp437ToUtf8(bytes)));
  // Here 0x80 follows 0x7E, a continuation byte without a lead byte, so the raw bytes cannot pass
  // for UTF-8.
  EXPECT_FALSE(holdsUtf8(bytes));
}

TEST(Cp437, WhatTheCodePageLacksIsReplacedAndNamed) {
  const struct {
    const char* utf8;
    const char* cp437;
    const char* said;  // a part of what describeChanges says
  } cases[] = {
      {"5 \xE2\x82\xAC", "5 EUR", "\"\xE2\x82\xAC\" (U+20AC) became \"EUR\""},
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "?\xA2"
       "d?",
       "(U+0141) became \"?\""},
      {"a\x01"
       "b",
       "a?b", "control character (U+0001)"},
      {"x\xC0\x80y", "x??y", "byte 0xC0"},       // an overlong form
      {"x\xED\xA0\x80y", "x???y", "byte 0xED"},  // a surrogate
      {"x\x9Fy", "x?y", "byte 0x9F"},            // a lone continuation byte
      {"\xE2\x98\xBA", "?", "(U+263A)"},         // the smiley is control byte 1 on screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    // A new list for each case, so that a change named by an earlier case cannot satisfy the
    // search below.
    std::vector<TextChange> changes;
    EXPECT_EQ(utf8ToCp437(c.utf8, changes), c.cp437);
    EXPECT_NE(describeChanges(changes).find(c.said), std::string::npos) << describeChanges(changes);
  }
}

// One character may spell as two letters (U+00FC gives "ue") or as nothing (a control character);
// a box corner becomes "+" and a character with no spelling "?".
TEST(Cp437, AsciiSpellsLettersOut) {
  const struct {
    char32_t character;
    const char* ascii;
  } cases[] = {{U'\u00FC', "ue"}, {U'\u00DF', "ss"}, {U'\u00E9', "e"}, {U'\u00D6', "Oe"}, {U'\u00F1', "n"},
               {U'a', "a"},       {U'\u0001', ""},   {U'\u2554', "+"}, {U'\u4E2D', "?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(asciiSpelling(c.character), c.ascii);
  }
}

TEST(Cp437, FileTextIsReadAsUtf8OnlyWhereItIsUtf8) {
  // 0x81 cannot begin a UTF-8 character, so this text is read as code page 437, where 0x81 and
  // 0xE1 are the two letters expected. The literal is split because the "e" would otherwise count
  // as a further hex digit of \xE1.
  EXPECT_EQ(charactersOf("Gr\x81\xE1"
                         "e"),
            U"Gr\u00FC\u00DFe");
  EXPECT_EQ(charactersOf("Gr\xC3\xBC\xC3\x9F"
                         "e"),
            U"Gr\u00FC\u00DFe");
  EXPECT_EQ(fieldAsUtf8("Gr\x81\xE1"
                        "e"),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBFLocation"), "Location");
  EXPECT_EQ(withoutByteOrderMark("Location"), "Location");
}

}  // namespace
}  // namespace veltrano
