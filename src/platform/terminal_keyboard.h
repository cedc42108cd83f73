// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/key_parser.h"
#include "platform/keyboard.h"

namespace veltrano {

class Clock;

// Keys from the terminal's standard input, decoded by the key parser.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Clock& clock) : clock_(clock) {}
  std::string readKey() override;
  int fd() const override;
  int msUntilKeyDue() const override;

 private:
  Clock& clock_;
  KeyParser parser_;
};

}  // namespace veltrano
