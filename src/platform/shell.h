// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's command interpreter, run interactively on the program's own
// terminal until the user leaves it. The caller gives the terminal back to
// normal modes before and takes it again after.
#include <span>
#include <string>

namespace veltrano {

// What the program keeps looking after while the interpreter runs (the
// network clients): its descriptors are watched beside the interpreter, and
// serve runs, given those of them that are ready, whenever the wait ends.
class ShellCompanion {
 public:
  virtual ~ShellCompanion() = default;
  virtual std::span<const int> fds() const = 0;
  virtual int msUntilDue() const = 0;  // -1: nothing falls due
  virtual void serve(std::span<const int> ready) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Writes the greeting on the terminal, then returns when the interpreter
  // has ended, having served the companion (if any) meanwhile; throws
  // PlatformError when it cannot be started.
  virtual void runInteractive(const std::string& greeting, ShellCompanion* companion) = 0;
};

}  // namespace veltrano
