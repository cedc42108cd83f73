#include "sim/handler_support.h"

#include "sim/cat_text.h"

namespace veltrano::sim::handlers {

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
  if (!value || *value < low || *value > high) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

std::optional<Mode> parseSelectableMode(char c) {
  if (c < '1' || c > '9' || c == '8') {
    return std::nullopt;
  }
  return static_cast<Mode>(c - '0');
}

bool frequencyInRange(long hz) { return hz >= lowestHz && hz <= highestHz; }

long& receiveHz(RadioState& radio) {
  switch (radio.receive) {
    case Source::vfoA:
      return radio.vfoA.hz;
    case Source::vfoB:
      return radio.vfoB.hz;
    case Source::memory:
      break;
  }
  return radio.memoryWorking.hz;
}

Mode& receiveMode(RadioState& radio) {
  switch (radio.receive) {
    case Source::vfoA:
      return radio.vfoA.mode;
    case Source::vfoB:
      return radio.vfoB.mode;
    case Source::memory:
      break;
  }
  return radio.memoryWorking.mode;
}

}  // namespace veltrano::sim::handlers
