#include "platform/key_parser.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace veltrano {

namespace {

constexpr char esc = '\x1b';

// Alt with a letter: the PC scan code of the letter's key.
constexpr std::array<int, 26> altLetterCodes = {
    scanCode::altA, scanCode::altB, scanCode::altC, scanCode::altD, scanCode::altE, scanCode::altF,
    scanCode::altG, scanCode::altH, scanCode::altI, scanCode::altJ, scanCode::altK, scanCode::altL,
    scanCode::altM, scanCode::altN, scanCode::altO, scanCode::altP, scanCode::altQ, scanCode::altR,
    scanCode::altS, scanCode::altT, scanCode::altU, scanCode::altV, scanCode::altW, scanCode::altX,
    scanCode::altY, scanCode::altZ};

// "ESC [ n ~" keys, by n.
int tildeKeyCode(int n) {
  switch (n) {
    case 1: case 7: return scanCode::home;
    case 2: return scanCode::insert;
    case 3: return scanCode::del;
    case 4: case 8: return scanCode::end;
    case 5: return scanCode::pageUp;
    case 6: return scanCode::pageDown;
    case 11: return scanCode::f1;
    case 12: return scanCode::f2;
    case 13: return scanCode::f3;
    case 14: return scanCode::f4;
    case 15: return scanCode::f5;
    case 17: return scanCode::f6;
    case 18: return scanCode::f7;
    case 19: return scanCode::f8;
    case 20: return scanCode::f9;
    case 21: return scanCode::f10;
    case 23: return 133;  // F11
    case 24: return 134;  // F12
    default: return 0;
  }
}

// The final letter of "ESC [ ... X" or "ESC O X".
int letterKeyCode(char c) {
  switch (c) {
    case 'A': return scanCode::up;
    case 'B': return scanCode::down;
    case 'C': return scanCode::right;
    case 'D': return scanCode::left;
    case 'H': return scanCode::home;
    case 'F': return scanCode::end;
    case 'P': return scanCode::f1;
    case 'Q': return scanCode::f2;
    case 'R': return scanCode::f3;
    case 'S': return scanCode::f4;
    default: return 0;
  }
}

// A typed character outside ASCII, as its code page 437 byte (0 if it has none).
unsigned char unicodeToCp437(char32_t u) {
  for (int b = 128; b < 256; ++b)
    if (cp437ToUnicode(static_cast<unsigned char>(b)) == u) return static_cast<unsigned char>(b);
  return 0;
}

}  // namespace

void KeyParser::feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
}

int KeyParser::msUntilDue(std::int64_t nowMs) const {
  if (pending_.empty()) return -1;
  std::int64_t left = lastByteMs_ + escTimeoutMs - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}

std::optional<std::string> KeyParser::next(std::int64_t nowMs) {
  while (!pending_.empty()) {
    std::string key;
    std::size_t used = 0;
    Parse p = parseFront(key, used);
    if (p == Parse::incomplete) {
      if (nowMs - lastByteMs_ < escTimeoutMs) return std::nullopt;
      // Timed out: a lone Esc, or Esc followed by a byte that starts no known key.
      if (pending_[0] == esc) {
        pending_.erase(0, 1);
        return std::string(1, esc);
      }
      pending_.erase(0, 1);  // a broken UTF-8 sequence
      continue;
    }
    pending_.erase(0, used);
    if (p == Parse::key) return key;
  }
  return std::nullopt;
}

KeyParser::Parse KeyParser::parseFront(std::string& key, std::size_t& used) const {
  unsigned char c = static_cast<unsigned char>(pending_[0]);
  if (c == static_cast<unsigned char>(esc)) return parseEscape(key, used);
  if (c >= 0x80) return parseUtf8(key, used);
  used = 1;
  switch (c) {
    case '\n': key = "\r"; break;   // Enter
    case 0x7f: key = "\b"; break;   // Backspace
    default: key = std::string(1, static_cast<char>(c));
  }
  return Parse::key;
}

KeyParser::Parse KeyParser::parseEscape(std::string& key, std::size_t& used) const {
  if (pending_.size() < 2) return Parse::incomplete;
  char second = pending_[1];
  if (second == '[' || second == 'O') {
    if (pending_.size() < 3) return Parse::incomplete;
    std::size_t i = 2;
    if (second == '[' && pending_[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
      if (pending_.size() < 4) return Parse::incomplete;
      used = 4;
      char f = pending_[3];
      if (f >= 'A' && f <= 'E') {
        key = extendedKey(scanCode::f1 + (f - 'A'));
        return Parse::key;
      }
      return Parse::skip;
    }
    // Parameters and intermediates, then one final byte from '@' to '~'.
    while (i < pending_.size() && (pending_[i] < '@' || pending_[i] > '~')) {
      if (pending_[i] == esc || static_cast<unsigned char>(pending_[i]) < 0x20) {
        used = i;  // broken sequence: drop what came so far
        return Parse::skip;
      }
      ++i;
    }
    if (i >= pending_.size()) return Parse::incomplete;
    used = i + 1;
    char final = pending_[i];
    int code = 0;
    if (final == '~') {
      code = tildeKeyCode(std::atoi(pending_.substr(2, i - 2).c_str()));
    } else {
      code = letterKeyCode(final);
    }
    if (code == 0) return Parse::skip;  // a key the PC keyboard does not have
    key = extendedKey(code);
    return Parse::key;
  }
  used = 2;
  unsigned char a = static_cast<unsigned char>(second);
  if (std::isalpha(a)) {
    key = extendedKey(altLetterCodes[std::tolower(a) - 'a']);
    return Parse::key;
  }
  if (a >= '1' && a <= '9') {
    key = extendedKey(120 + (a - '1'));  // Alt-1 .. Alt-9
    return Parse::key;
  }
  if (a == '0') {
    key = extendedKey(129);
    return Parse::key;
  }
  // Esc followed by anything else: the Esc key, then that byte on its own.
  used = 1;
  key = std::string(1, esc);
  return Parse::key;
}

KeyParser::Parse KeyParser::parseUtf8(std::string& key, std::size_t& used) const {
  unsigned char c = static_cast<unsigned char>(pending_[0]);
  std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0) {
    used = 1;
    return Parse::skip;
  }
  if (pending_.size() < length) return Parse::incomplete;
  char32_t u = c & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>(pending_[i]);
    if ((b & 0xC0) != 0x80) {
      used = i;
      return Parse::skip;
    }
    u = (u << 6) | (b & 0x3F);
  }
  used = length;
  unsigned char mapped = unicodeToCp437(u);
  if (mapped == 0) return Parse::skip;
  key = std::string(1, static_cast<char>(mapped));
  return Parse::key;
}

}  // namespace veltrano
