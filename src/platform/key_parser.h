// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes a terminal sends into PC key texts. It is fed bytes with the
// time they came and asked for keys; it never reads or waits itself, so the
// Esc-versus-Alt time-out is tested without sleeping.
//
// Every key text is one byte, or character 0 and a scan code. A terminal
// sequence that names no PC key is one key, scanCode::unnamed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrano {

class KeyParser {
 public:
  // A lone Esc is a key once this long has passed without a following byte.
  static constexpr std::int64_t escTimeoutMs = 50;
  // A sequence longer than this is one unnamed key; the rest of it is dropped.
  static constexpr std::size_t longestSequence = 32;

  void feed(std::string_view bytes, std::int64_t nowMs);
  // The next key: whole keys, and at the time-out what is left over.
  std::optional<std::string> next(std::int64_t nowMs);
  // The next key whose bytes have all come; never a key made by the time-out.
  std::optional<std::string> nextWhole() { return take(false); }
  // Milliseconds until the bytes left over time out (a lone Esc, a sequence
  // cut short), or -1 when none are left.
  int msUntilDue(std::int64_t nowMs) const;

 private:
  std::optional<std::string> take(bool timedOut);
  void dropRestOfLongSequence();

  std::string buffer_;
  std::size_t start_ = 0;  // bytes before it are read
  bool inLongSequence_ = false;
  std::int64_t lastByteMs_ = 0;
};

}  // namespace veltrano
