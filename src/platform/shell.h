#pragma once
// The user's command interpreter, run interactively on the program's own
// terminal until the user leaves it. The caller gives the terminal back to
// normal modes before and takes it again after.
#include <string>

namespace veltrano {

class Shell {
 public:
  virtual ~Shell() = default;
  // Writes the greeting on the terminal, then returns when the interpreter
  // has ended; throws PlatformError when it cannot be started.
  virtual void runInteractive(const std::string& greeting) = 0;
};

}  // namespace veltrano
