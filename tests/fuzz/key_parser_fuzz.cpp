// SPDX-License-Identifier: GPL-3.0-or-later
// The key parser on any bytes a terminal could send, in any pieces, at any
// pace. The first byte picks the locale; then each control byte gives the
// length of the next piece (0-15 bytes), the time that passes before it comes,
// and how the keys are taken afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/key_parser.h"
#include "support/locales.h"

namespace {

using veltrano::KeyParser;

constexpr std::int64_t pauses[8] = {
    0, 1, 10, KeyParser::escTimeoutMs - 1, KeyParser::escTimeoutMs, KeyParser::escTimeoutMs + 1, 200, 5000};

void checkKey(const std::string& key) {
  // One byte, or character 0 and a scan code; never empty, never a bare NUL.
  FUZZ_CHECK(key.size() == 1 || key.size() == 2);
  if (key.size() == 1) FUZZ_CHECK(key[0] != '\0');
  if (key.size() == 2) FUZZ_CHECK(key[0] == '\0' && key[1] != '\0');
}

void checkDue(const KeyParser& parser, std::int64_t now) {
  const int due = parser.msUntilDue(now);
  FUZZ_CHECK(due >= -1 && due <= KeyParser::escTimeoutMs);
}

void run(std::string_view in) {
  KeyParser parser;
  std::vector<std::string> keys;
  std::string fed;
  std::int64_t now = 0, lastFed = 0;
  bool timeOutTaken = false;  // a key may have come from a time-out
  std::size_t at = 0;
  while (at < in.size()) {
    const auto control = static_cast<unsigned char>(in[at++]);
    const std::string_view piece = in.substr(at, control & 0x0F);
    at += piece.size();
    now += pauses[control >> 5];
    parser.feed(piece, now);
    fed += piece;
    if (!piece.empty()) lastFed = now;
    checkDue(parser, now);
    if (control & 0x10) {
      while (auto key = parser.nextWhole()) keys.push_back(*key);
    } else {
      timeOutTaken = timeOutTaken || now - lastFed >= KeyParser::escTimeoutMs;
      while (auto key = parser.next(now)) keys.push_back(*key);
      // Nothing left that is due now: a wait for the rest must not spin.
      const int due = parser.msUntilDue(now);
      FUZZ_CHECK(due == -1 || due > 0);
    }
    checkDue(parser, now);
  }
  now += KeyParser::escTimeoutMs;
  while (auto key = parser.next(now)) keys.push_back(*key);
  FUZZ_CHECK(parser.msUntilDue(now) == -1);  // everything is taken or dropped in the end
  for (const std::string& key : keys) checkKey(key);
  FUZZ_CHECK(keys.size() <= fed.size());

  // Without a time-out in between, how the bytes were cut does not matter.
  if (!timeOutTaken) {
    KeyParser whole;
    whole.feed(fed, 0);
    std::vector<std::string> expected;
    while (auto key = whole.nextWhole()) expected.push_back(*key);
    while (auto key = whole.next(KeyParser::escTimeoutMs)) expected.push_back(*key);
    FUZZ_CHECK(keys == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const char* eightBit = veltrano::testing::eightBitLocale();
  veltrano::testing::LocaleScope locale((in[0] & 1) && eightBit ? eightBit : "C");
  run(in.substr(1));
  return 0;
}
