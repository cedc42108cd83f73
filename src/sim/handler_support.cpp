// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/handler_support.h"

#include "sim/cat_text.h"

namespace veltrano::sim::handlers {

// Parses command parameters and stores them in the radio's state. The parsers return an empty
// optional for bad input, and the setters write their target only after a successful parse, so a
// refused parameter changes nothing. receiveHz and receiveMode return references into RadioState,
// so assigning through them retunes the selected source directly.
std::optional<bool> parseSwitch(std::string_view p) {
  if (p == "0") {
    return false;
  }
  if (p == "1") {
    return true;
  }
  return std::nullopt;
}

bool setSwitch(bool& target, std::string_view p) {
  const std::optional<bool> on = parseSwitch(p);
  if (!on) {
    return false;
  }
  target = *on;
  return true;
}

std::string switchReply(std::string_view name, bool on) { return std::string(name) + (on ? '1' : '0'); }

std::optional<int> parseInRange(std::string_view p, int low, int high) {
  const std::optional<long> value = parseDigits(p);
  // Compared as a long, before the cast, so a number too large for int is refused instead of being
  // altered.
  if (!value || *value < low || *value > high) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

bool setInRange(int& target, std::string_view p, int low, int high) {
  const std::optional<int> value = parseInRange(p, low, high);
  if (!value) {
    return false;
  }
  target = *value;
  return true;
}

std::optional<Mode> parseSelectableMode(char c) {
  if (c < '1' || c > '9' || c == '8') {
    return std::nullopt;
  }
  return static_cast<Mode>(c - '0');
}

bool frequencyInRange(long hz) { return hz >= lowestHz && hz <= highestHz; }

namespace {

// Holds references, so returning it by value still gives access to the radio's own fields; it must
// not outlive the RadioState.
struct ReceiveTuning {
  long& hz;
  Mode& mode;
};

ReceiveTuning receiveTuning(RadioState& radio) {
  switch (radio.receive) {
    case Source::vfoA:
      return {radio.vfoA.hz, radio.vfoA.mode};
    case Source::vfoB:
      return {radio.vfoB.hz, radio.vfoB.mode};
    case Source::memory:
      break;
  }
  return {radio.memoryWorking.hz, radio.memoryWorking.mode};
}

}  // namespace

long& receiveHz(RadioState& radio) { return receiveTuning(radio).hz; }

Mode& receiveMode(RadioState& radio) { return receiveTuning(radio).mode; }

}  // namespace veltrano::sim::handlers
