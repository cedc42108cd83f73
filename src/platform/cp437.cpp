// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cp437.h"

#include <cstdio>

namespace veltrano {

namespace {
// Code page 437 as the PC text mode shows it, control bytes included
// (1 is the smiley, 16 the right-pointing triangle, 24-27 the arrows).
constexpr char32_t glyphs[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Sixteen rows of sixteen, indexed by the byte: the row is its high half, the column its low half.
// Byte 0x81 is row 8, column 1, "u". One character for each byte keeps screen columns aligned, so
// nothing here may be spelt with two letters; "*" fills in where no ASCII sign was chosen.
constexpr const char* plain =
    " ***************"
    "><*!****^v><**^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~*"
    "CueaaaaceeeiiiAA"
    "E**ooouuyOU*****"
    "aiounNao***11***"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++##**#"
    "****************"
    "*********..*n2# ";

// Letters with marks and a few signs, spelt in ASCII.
struct Spelling {
  char32_t character;
  const char* ascii;
};
// Searched from the front by asciiSpelling. Characters that code page 437 has are listed too,
// since asciiSpelling can be called for them directly; utf8ToCp437 gets here only for those it
// lacks, such as U+20AC.
constexpr Spelling spellings[] = {
    {0x00A0, " "},   {0x00A1, "!"},   {0x00A2, "c"},   {0x00A3, "GBP"}, {0x00A5, "JPY"}, {0x00AA, "a"},
    {0x00AB, "<<"},  {0x00AC, "-"},   {0x00B0, "deg"}, {0x00B1, "+-"},  {0x00B2, "2"},   {0x00B5, "u"},
    {0x00B7, "."},   {0x00BA, "o"},   {0x00BB, ">>"},  {0x00BC, "1/4"}, {0x00BD, "1/2"}, {0x00BF, "?"},
    {0x00C0, "A"},   {0x00C1, "A"},   {0x00C2, "A"},   {0x00C3, "A"},   {0x00C4, "Ae"},  {0x00C5, "A"},
    {0x00C6, "AE"},  {0x00C7, "C"},   {0x00C8, "E"},   {0x00C9, "E"},   {0x00CA, "E"},   {0x00CB, "E"},
    {0x00CC, "I"},   {0x00CD, "I"},   {0x00CE, "I"},   {0x00CF, "I"},   {0x00D0, "D"},   {0x00D1, "N"},
    {0x00D2, "O"},   {0x00D3, "O"},   {0x00D4, "O"},   {0x00D5, "O"},   {0x00D6, "Oe"},  {0x00D7, "x"},
    {0x00D8, "O"},   {0x00D9, "U"},   {0x00DA, "U"},   {0x00DB, "U"},   {0x00DC, "Ue"},  {0x00DD, "Y"},
    {0x00DE, "Th"},  {0x00DF, "ss"},  {0x00E0, "a"},   {0x00E1, "a"},   {0x00E2, "a"},   {0x00E3, "a"},
    {0x00E4, "ae"},  {0x00E5, "a"},   {0x00E6, "ae"},  {0x00E7, "c"},   {0x00E8, "e"},   {0x00E9, "e"},
    {0x00EA, "e"},   {0x00EB, "e"},   {0x00EC, "i"},   {0x00ED, "i"},   {0x00EE, "i"},   {0x00EF, "i"},
    {0x00F0, "d"},   {0x00F1, "n"},   {0x00F2, "o"},   {0x00F3, "o"},   {0x00F4, "o"},   {0x00F5, "o"},
    {0x00F6, "oe"},  {0x00F7, "/"},   {0x00F8, "o"},   {0x00F9, "u"},   {0x00FA, "u"},   {0x00FB, "u"},
    {0x00FC, "ue"},  {0x00FD, "y"},   {0x00FE, "th"},  {0x00FF, "y"},   {0x0192, "f"},   {0x0393, "G"},
    {0x0398, "Th"},  {0x03A3, "S"},   {0x03A6, "F"},   {0x03A9, "O"},   {0x03B1, "a"},   {0x03B4, "d"},
    {0x03B5, "e"},   {0x03C0, "pi"},  {0x03C3, "s"},   {0x03C4, "t"},   {0x03C6, "f"},   {0x2022, "*"},
    {0x20A7, "Pts"}, {0x20AC, "EUR"}, {0x2219, "."},   {0x221E, "inf"}, {0x2248, "~"},   {0x2261, "="},
    {0x2264, "<="},  {0x2265, ">="},  {0x207F, "n"},
};

// Takes the place of a byte that decodes to nothing. Text may also hold a real U+FFFD, so the
// character alone does not prove a bad byte.
constexpr char32_t notACharacter = 0xFFFD;
}  // namespace

// The unsigned parameter covers exactly the table's 256 entries; a plain char above 0x7F may be
// negative and is cast before it gets here.
char32_t cp437ToUnicode(unsigned char c) { return glyphs[c]; }

char cp437ToAscii(unsigned char c) { return plain[c]; }

unsigned char unicodeToCp437(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<unsigned char>(u);
  // The search starts at 0x80, so a glyph that only a control byte or 0x7F shows is not found:
  // U+2022, the glyph of byte 7, gives 0. U+00FC is found at 0x81. As 0 is outside the printable
  // range, it can mean "none".
  for (int b = 0x80; b < 0x100; ++b)
    if (glyphs[b] == u) return static_cast<unsigned char>(b);
  return 0;
}

std::string describe(const TextChange& change) {
  char text[48];
  // Tested first because character then holds the raw byte: 0xFC here is a byte, not the letter
  // U+00FC.
  if (change.invalidByte) {
    std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(change.character));
    return text;
  }
  std::snprintf(text, sizeof text, " (U+%04X)", static_cast<unsigned>(change.character));
  // A control character is named rather than printed, as it would act on the terminal instead of
  // showing.
  const bool control = change.character < 0x20 || change.character == 0x7F;
  return control ? std::string("control character") + text : "\"" + utf8Of(change.character) + "\"" + text;
}

std::string describeChanges(const std::vector<TextChange>& changes) {
  std::string text;
  for (const TextChange& c : changes) {
    if (!text.empty()) text += "; ";
    text += describe(c) + (c.replacement.empty() ? " left out" : " became \"" + c.replacement + "\"");
  }
  return text;
}

// The value is not checked for surrogates or the upper limit. U+20AC takes the three-byte branch:
// 2, 0x02 and 0x2C are its bit groups, giving E2 82 AC.
std::string utf8Of(char32_t u) {
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

std::u32string decodeUtf8(std::string_view in, std::vector<TextChange>* changes) {
  std::u32string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    // The lead byte tells the length; 0 marks a byte that can start no character, a continuation
    // byte or one from 0xF8 up.
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 82 AC goes 0x2, 0x82, 0x20AC.
    char32_t u = length == 1 ? c : c & (0x7F >> length);
    // Checked before the loop reads ahead, so a character cut off at the end of the text is
    // invalid and never read past.
    bool valid = length != 0 && i + length <= in.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      valid = (next & 0xC0) == 0x80;
      u = (u << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are no characters.
    constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (u < lowest[length] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)) valid = false;
    if (!valid) {
      if (changes) changes->push_back({c, true, "?"});
      out += notACharacter;
      // Only one byte is given up, and decoding starts afresh at the next: E2 41 gives U+FFFD and
      // then "A". A cut-off E2 82 therefore counts as two bad bytes.
      ++i;
      continue;
    }
    out += u;
    i += length;
  }
  return out;
}

bool holdsUtf8(std::string_view text) {
  std::vector<TextChange> invalid;
  const std::u32string characters = decodeUtf8(text, &invalid);
  // One bad byte decides for the whole text; a field is never read half in one encoding and half
  // in the other.
  if (!invalid.empty()) return false;
  for (char32_t u : characters)
    if (u >= 0x80) return true;
  return false;
}

std::string_view withoutByteOrderMark(std::string_view text) {
  // The result is a view into the caller's text, which must outlive it.
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F)
      out += c;
    else
      out += utf8Of(glyphs[b]);
  }
  return out;
}

std::u32string charactersOf(std::string_view fileText) {
  if (holdsUtf8(fileText)) return decodeUtf8(fileText);
  std::u32string out;
  for (char c : fileText) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes and 0x7F stay themselves here, a tab remaining a tab, whereas cp437ToUtf8
    // turns them into their glyphs.
    out += b < 0x80 ? char32_t{b} : glyphs[b];
  }
  return out;
}

std::string fieldAsUtf8(std::string_view fileText) {
  if (holdsUtf8(fileText)) return std::string(fileText);
  return cp437ToUtf8(fileText);
}

std::string fieldAsCp437(std::string_view fileText) {
  if (!holdsUtf8(fileText)) return std::string(fileText);
  // What could not be carried over is listed only to be dropped; a caller that must report it uses
  // utf8ToCp437 itself.
  std::vector<TextChange> lost;
  return utf8ToCp437(fileText, lost);
}

std::string utf8ToCp437(std::string_view utf8, std::vector<TextChange>& changes) {
  std::string out;
  std::vector<TextChange> invalid;
  const std::u32string characters = decodeUtf8(utf8, &invalid);
  std::size_t nextInvalid = 0;
  for (char32_t u : characters) {
    // decodeUtf8 adds one entry to invalid for each bad byte, in text order, so the next entry
    // gives back the byte's value. Once the entries are used up, U+FFFD is handled like any
    // character the page lacks and ends as "?".
    if (u == notACharacter && nextInvalid < invalid.size()) {
      changes.push_back(invalid[nextInvalid++]);
      out += '?';
      continue;
    }
    if (const unsigned char b = unicodeToCp437(u); b != 0) {
      out += static_cast<char>(b);
      continue;
    }
    std::string spelt = asciiSpelling(u);
    // asciiSpelling gives "" for a control character; a "?" in its place keeps the loss visible.
    if (spelt.empty()) spelt = "?";
    changes.push_back({u, false, spelt});
    // A spelling can be longer than the character it replaces, U+20AC becoming "EUR", so the
    // result may have more characters than the text had.
    out += spelt;
  }
  return out;
}

std::string asciiSpelling(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return std::string(1, static_cast<char>(u));
  // Empty rather than "?", so that a caller can tell a control character from one without a
  // spelling.
  if (u < 0x20 || u == 0x7F) return {};
  for (const Spelling& s : spellings)
    if (s.character == u) return s.ascii;
  if (u == 0x2500 || u == 0x2550) return "-";
  if (u == 0x2502 || u == 0x2551) return "|";
  // What remains of the box-drawing range, corners and crossings among them, after the straight
  // lines have been taken out above.
  if (u > 0x2500 && u < 0x2580) return "+";
  return "?";
}

}  // namespace veltrano
