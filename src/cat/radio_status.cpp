// SPDX-License-Identifier: GPL-3.0-or-later
#include "cat/radio_status.h"

#include <cstddef>

#include "cat/digit_field.h"
#include "cat/radio_facts.h"

namespace veltrano {

namespace {

// Where each field stands in the kept reply, 1-based: 1-2 "IF", 3-13 the
// frequency in Hz, 14-18 blanks, 19 the offset's sign, 20-23 the offset in
// Hz, 24 RIT, 25 XIT, 26 a blank, 27-28 the memory channel, 29 transmit, 30
// the mode, 31 the function, 32 scan, 33 split, 34 tone, 35-36 the tone
// number, 37 a blank. The blanks are not read.
struct Place {
  std::size_t position, length;
};
constexpr Place frequencyPlace{3, 11};
constexpr std::size_t offsetSignPosition = 19;
constexpr Place offsetPlace{20, 4};
constexpr std::size_t ritPosition = 24;
constexpr std::size_t xitPosition = 25;
constexpr Place channelPlace{27, 2};
constexpr std::size_t transmitPosition = 29;
constexpr std::size_t modePosition = 30;
constexpr std::size_t functionPosition = 31;
constexpr std::size_t scanPosition = 32;
constexpr std::size_t splitPosition = 33;
constexpr std::size_t tonePosition = 34;
constexpr Place toneNumberPlace{35, 2};

// Ties the places to the reply's length at compile time: 35 + 2 = 37.
static_assert(toneNumberPlace.position + toneNumberPlace.length == statusReplyLength,
              "the tone number is the last field before the closing blank");

// Turns the 1-based position into an index without a bounds check, so the reply's length has to be
// tested beforehand.
char at(std::string_view reply, std::size_t position) { return reply[position - 1]; }

std::optional<long> number(std::string_view reply, Place p) {
  return digitsValue(reply.substr(p.position - 1, p.length), p.length);
}

std::optional<bool> flag(std::string_view reply, std::size_t position) {
  const char c = at(reply, position);
  if (c == '0') return false;
  if (c == '1') return true;
  return std::nullopt;
}

std::optional<RadioFunction> functionOf(char c) {
  if (c == '0') return RadioFunction::vfoA;
  if (c == '1') return RadioFunction::vfoB;
  if (c == '2') return RadioFunction::memory;
  return std::nullopt;
}

}  // namespace

std::optional<RadioStatus> radioStatusOf(std::string_view reply) {
  // This test has to stay first: the reads below rely on a reply of full length.
  if (reply.size() != statusReplyLength || !reply.starts_with("IF")) return std::nullopt;
  // All fields are read before they are judged; a malformed one is merely an empty optional until
  // the tests below, which also guard each dereference.
  const std::optional<long> hz = number(reply, frequencyPlace);
  const char sign = at(reply, offsetSignPosition);
  const std::optional<long> offset = number(reply, offsetPlace);
  const std::optional<long> channel = number(reply, channelPlace);
  const std::optional<long> toneNumber = number(reply, toneNumberPlace);
  const std::optional<bool> rit = flag(reply, ritPosition);
  const std::optional<bool> xit = flag(reply, xitPosition);
  const std::optional<bool> transmit = flag(reply, transmitPosition);
  const std::optional<bool> scan = flag(reply, scanPosition);
  const std::optional<bool> split = flag(reply, splitPosition);
  const std::optional<bool> tone = flag(reply, tonePosition);
  const std::optional<RadioFunction> function = functionOf(at(reply, functionPosition));
  const char mode = at(reply, modePosition);
  if (!hz || !radioReportsHz(*hz)) return std::nullopt;
  // Four digits could hold up to 9999, so the offset's limit of 9990 needs its own test.
  if ((sign != '+' && sign != '-') || !offset || *offset > radioOffsetLimitHz) return std::nullopt;
  if (!channel || *channel >= radioMemoryChannels) return std::nullopt;
  // Tone number 00 is let through here, although toneFrequency has no tone for it and
  // memoryWriteFault refuses it.
  if (!toneNumber || *toneNumber > radioToneCount) return std::nullopt;
  if (!rit || !xit || !transmit || !scan || !split || !tone || !function || !radioMode(mode)) return std::nullopt;
  // The status is filled only after every test has passed, so a caller gets a complete one or
  // nothing.
  RadioStatus s;
  s.frequencyHz = *hz;
  // The sign stands apart from the digits: "-" with "0100" gives -100.
  s.offsetHz = static_cast<int>(sign == '-' ? -*offset : *offset);
  s.rit = *rit;
  s.xit = *xit;
  s.memoryChannel = static_cast<int>(*channel);
  s.transmit = *transmit;
  s.mode = mode;
  s.function = *function;
  s.scan = *scan;
  s.split = *split;
  s.tone = *tone;
  s.toneNumber = static_cast<int>(*toneNumber);
  return s;
}

RadioFunction shownFunction(const RadioStatus& s) {
  // Only a split transmission between the VFOs changes the answer: it shows the VFO that the
  // status does not name. A memory channel stays a memory channel.
  if (!s.transmit || !s.split || s.function == RadioFunction::memory) return s.function;
  return s.function == RadioFunction::vfoA ? RadioFunction::vfoB : RadioFunction::vfoA;
}

long unshiftedHz(const RadioStatus& s) {
  // The one offset counts for XIT while transmitting and for RIT while receiving. Receiving at
  // 14200100 with RIT on and an offset of 100 gives 14200000; with RIT off the frequency is
  // returned unchanged, even if XIT is on.
  const bool shifted = s.transmit ? s.xit : s.rit;
  return s.frequencyHz - (shifted ? s.offsetHz : 0);
}

}  // namespace veltrano
