#pragma once
// The user's command interpreter, run interactively on the program's own
// terminal until the user leaves it. The caller gives the terminal back to
// normal modes before and takes it again after.
namespace veltrano {

class Shell {
 public:
  virtual ~Shell() = default;
  // Returns when the interpreter has ended; throws PlatformError when it
  // cannot be started.
  virtual void runInteractive() = 0;
};

}  // namespace veltrano
