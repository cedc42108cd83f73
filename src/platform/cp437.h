// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 437, the PC text mode's character set: the screen and the
// program's own files (memory files, logbook.lgb) hold it. Other programs'
// files and the terminal speak UTF-8 or ASCII; every conversion between the
// two is here, so the CSV, the ADIF and the messages on standard error all
// carry a character the same way.
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// The Unicode glyph a PC screen shows for the byte, control bytes included.
char32_t cp437ToUnicode(unsigned char c);
// A printable ASCII stand-in, for terminals that cannot show UTF-8.
char cp437ToAscii(unsigned char c);
// The printable code page 437 byte (0x20-0x7E, 0x80-0xFF) that shows the
// character; 0 when it has none. Control bytes are never produced.
unsigned char unicodeToCp437(char32_t u);

// A character that could not be carried over as it was, and what took its
// place ("" when it was left out).
struct TextChange {
  char32_t character;
  bool invalidByte;  // a byte that is not part of any UTF-8 character
  std::string replacement;
};
// "€" (U+20AC), or byte 0xFC, for a message.
std::string describe(const TextChange& change);
// "\"€\" (U+20AC) became \"?\"; byte 0xFC became \"?\"" for a message.
std::string describeChanges(const std::vector<TextChange>& changes);

// UTF-8 of one character.
std::string utf8Of(char32_t u);
// The characters of UTF-8 text; a byte that is no part of a character is
// taken as U+FFFD and listed in `changes` when given.
std::u32string decodeUtf8(std::string_view utf8, std::vector<TextChange>* changes = nullptr);
// True when the text is valid UTF-8 and holds at least one character beyond
// ASCII: a hand-edited line of a code page 437 file typed in UTF-8. Text in
// code page 437 practically never reads so (its letters are lone bytes of
// 0x80-0xA5, which UTF-8 never starts a character with).
bool holdsUtf8(std::string_view text);
// Text without the UTF-8 byte-order mark that some editors put at its start.
std::string_view withoutByteOrderMark(std::string_view text);

// Code page 437 to UTF-8; control bytes become the glyphs the screen shows
// for them.
std::string cp437ToUtf8(std::string_view cp437);
// A field of one of our files (a channel's notes, a logbook field) as
// characters: UTF-8 when holdsUtf8 says so (a line edited on a modern
// system), otherwise code page 437. Decided field by field, here alone, for
// every reader: the screen's listings, the CSV, the ADIF and the messages.
std::u32string charactersOf(std::string_view fileText);
// The same field in UTF-8: for other programs' files and for standard error.
std::string fieldAsUtf8(std::string_view fileText);
// The same field in code page 437, for the screen; a character the code
// page lacks shows as "?".
std::string fieldAsCp437(std::string_view fileText);
// UTF-8 to code page 437. A character the code page lacks, a control
// character and an invalid byte become "?" and are listed in `changes`.
std::string utf8ToCp437(std::string_view utf8, std::vector<TextChange>& changes);

// ASCII for a character: itself when it is printable ASCII; a letter with a
// mark spelt as its letters ("ü" as "ue", "ß" as "ss", "é" as "e"); a few
// signs as their ASCII spelling ("½" as "1/2"); "?" for anything else.
// Control characters give "".
std::string asciiSpelling(char32_t u);

}  // namespace veltrano
