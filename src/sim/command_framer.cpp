// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_framer.h"

#include <cctype>

namespace veltrano::sim {
namespace {

bool isStray(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
// The cast matters: std::isalpha is undefined for a negative char other than EOF.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

std::optional<Command> CommandFramer::take(char c) {
  if (c != ';') {
    if (pending_.empty() && isStray(c)) {
      return std::nullopt;
    }
    if (pending_.size() < bufferSize) {
      pending_ += c;
    } else {
      // The flag stays up until the next ';', so a command cut short at the buffer's end is not
      // taken for a complete one.
      overrun_ = true;
    }
    return std::nullopt;
  }
  std::string text;
  // Emptied before any return, so the next command starts afresh even after a bad one.
  text.swap(pending_);
  const bool overrun = overrun_;
  overrun_ = false;
  if (text.empty()) {
    return std::nullopt;
  }
  if (overrun || text.size() < 2 || !isLetter(text[0]) || !isLetter(text[1])) {
    // An empty name, unlike no value, tells the caller that a command did end here.
    return Command{};
  }
  return Command{{upper(text[0]), upper(text[1])}, text.substr(2)};
}

}  // namespace veltrano::sim
