// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_parser.h"

#include "platform/cp437.h"
#include "platform/key_sequences.h"
#include "platform/keyboard.h"

namespace veltrano {

namespace {

// The front of the unread bytes, read as one key.
struct Found {
  enum class Kind { key, incomplete, drop } kind = Kind::drop;
  std::size_t used = 0;
  std::string text;
  bool longSequence = false;  // the sequence went on past KeyParser::longestSequence
};
using Kind = Found::Kind;

constexpr char esc = '\x1b';

Found keyOf(std::string text, std::size_t used) { return {Kind::key, used, std::move(text)}; }
Found extended(int code, std::size_t used) { return keyOf(extendedKey(code), used); }
Found dropped(std::size_t used) { return {Kind::drop, used, {}}; }
const Found incomplete{Kind::incomplete, 0, {}};

bool isFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool isCsiParameter(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool isSs3Parameter(unsigned char c) { return (c >= '0' && c <= '9') || c == ';'; }

// "ESC [ ..." or "ESC O ..." from in[0]; `extra` modifiers are held besides.
// With nothing of a sequence after the two bytes they are Alt-[ or Alt-O
// (`bare` tells so).
Found parseSequence(std::string_view in, int extra, bool timedOut, bool& bare) {
  const bool csi = in[1] == '[';
  bare = false;
  std::size_t i = 2;
  while (i < in.size()) {
    auto c = static_cast<unsigned char>(in[i]);
    // rxvt ends its Shift keys with "$", elsewhere an intermediate byte.
    if (csi ? !isCsiParameter(c) || c == '$' : !isSs3Parameter(c)) break;
    if (++i >= KeyParser::longestSequence) {
      Found f = extended(scanCode::unnamed, i);
      f.longSequence = true;
      return f;
    }
  }
  if (i == in.size() && !timedOut) return incomplete;
  unsigned char final = i < in.size() ? static_cast<unsigned char>(in[i]) : 0;
  if (i == in.size() || !(isFinalByte(final) || (csi && final == '$'))) {
    if (i > 2) return extended(scanCode::unnamed, i);  // a broken sequence
    bare = true;
    return extended(csi ? scanCode::altLeftBracket : scanCode::altO, 2);
  }
  std::string_view params = in.substr(2, i - 2);
  char f = static_cast<char>(final);
  if (csi && f == '[' && params.empty()) {  // the Linux console's "ESC [ [ A"
    if (in.size() < 4) return timedOut ? extended(scanCode::unnamed, 3) : incomplete;
    auto c = static_cast<unsigned char>(in[3]);
    if (!isFinalByte(c)) return extended(scanCode::unnamed, 3);
    return extended(linuxConsoleKeyCode(static_cast<char>(c), extra), 4);
  }
  return extended(csi ? csiKeyCode(params, f, extra) : ss3KeyCode(params, f, extra), i + 1);
}

Found parseEscape(std::string_view in, bool timedOut) {
  if (in.size() < 2) return timedOut ? keyOf(std::string(1, esc), 1) : incomplete;
  auto second = static_cast<unsigned char>(in[1]);
  bool bare = false;
  if (second == '[' || second == 'O') return parseSequence(in, 0, timedOut, bare);
  if (second == esc) {
    // Esc before a sequence: the key with Alt (rxvt, and xterm's Meta sending Esc).
    if (in.size() < 3) return timedOut ? keyOf(std::string(1, esc), 1) : incomplete;
    if (in[2] == '[' || in[2] == 'O') {
      Found f = parseSequence(in.substr(1), keyModifier::alt, timedOut, bare);
      if (f.kind == Kind::incomplete) return f;
      if (!bare) {
        ++f.used;
        return f;
      }
    }
    return keyOf(std::string(1, esc), 1);
  }
  if (int code = altKeyCode(second); code != 0) return extended(code, 2);
  // Esc followed by anything else: the Esc key, then that byte on its own.
  return keyOf(std::string(1, esc), 1);
}

Found parseUtf8(std::string_view in, bool timedOut) {
  auto c = static_cast<unsigned char>(in[0]);
  std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0) return dropped(1);
  char32_t u = c & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == in.size()) return timedOut ? dropped(i) : incomplete;
    auto b = static_cast<unsigned char>(in[i]);
    if ((b & 0xC0) != 0x80) return dropped(i);
    u = (u << 6) | (b & 0x3F);
  }
  unsigned char mapped = unicodeToCp437(u);
  if (mapped == 0) return dropped(length);
  return keyOf(std::string(1, static_cast<char>(mapped)), length);
}

Found parseFront(std::string_view in, bool timedOut) {
  auto c = static_cast<unsigned char>(in[0]);
  if (c == static_cast<unsigned char>(esc)) return parseEscape(in, timedOut);
  if (c >= 0x80) return parseUtf8(in, timedOut);
  switch (c) {
    case '\n':
      return keyOf("\r", 1);  // Enter
    case 0x7f:
      return keyOf("\b", 1);  // Backspace
    case 0:
      return extended(scanCode::ctrl2, 1);
    default:
      return keyOf(std::string(1, static_cast<char>(c)), 1);
  }
}

}  // namespace

void KeyParser::feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  // The read part goes once it is the larger half, so each byte moves at most once.
  if (start_ > 0 && start_ >= buffer_.size() - start_) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
  lastByteMs_ = nowMs;
}

int KeyParser::msUntilDue(std::int64_t nowMs) const {
  if (start_ == buffer_.size()) return -1;
  std::int64_t left = lastByteMs_ + escTimeoutMs - nowMs;
  return left < 0 ? 0 : static_cast<int>(left);
}

std::optional<std::string> KeyParser::next(std::int64_t nowMs) { return take(nowMs - lastByteMs_ >= escTimeoutMs); }

void KeyParser::dropRestOfLongSequence() {
  while (start_ < buffer_.size()) {
    auto c = static_cast<unsigned char>(buffer_[start_]);
    if (isCsiParameter(c) && c != '$') {
      ++start_;
      continue;
    }
    if (isFinalByte(c) || c == '$') ++start_;
    inLongSequence_ = false;
    return;
  }
}

std::optional<std::string> KeyParser::take(bool timedOut) {
  for (;;) {
    if (inLongSequence_) dropRestOfLongSequence();
    if (start_ == buffer_.size()) {
      buffer_.clear();
      start_ = 0;
      return std::nullopt;
    }
    Found f = parseFront(std::string_view(buffer_).substr(start_), timedOut);
    if (f.kind == Kind::incomplete) return std::nullopt;
    start_ += f.used;
    inLongSequence_ = f.longSequence;
    if (f.kind == Kind::key) return std::move(f.text);
  }
}

}  // namespace veltrano
