// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/shell.h"

namespace veltrano {

// $SHELL, or /bin/sh when it is not set. While it runs, Ctrl-C, Ctrl-Backslash
// and Ctrl-Z belong to it: the program itself ignores them until it is back.
// A shell that stops (one without job control, on Ctrl-Z) is continued; a
// hang-up or SIGTERM to the program ends the shell, and the program then acts
// on the signal as it always does.
class PosixShell : public Shell {
 public:
  void runInteractive(const std::string& greeting, ShellCompanion* companion) override;
};

}  // namespace veltrano
