// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the helper programs of the end-to-end tests: short commands whose
// output we read (tmux) and one long-running child (the simulated radio).
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
  int exitStatus = -1;  // -1: could not be started or was killed by a signal
  std::string output;   // stdout and stderr together
};

// Runs argv[0] (looked up on PATH) and waits for it. extraEnvironment holds
// "NAME=value" entries to set and "NAME" entries to remove.
CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {});

// True if argv[0] can be found and started.
bool canRun(const std::string& program);

// A child process that lives until it is stopped or this object goes away.
// The child gets SIGTERM if the test process dies first, so that a crashed
// test leaves no radio and no tmux server behind.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts argv (a path, or a name looked up on PATH) with stdout and stderr
  // going to logPath and the environment changed as for runCommand; false on
  // failure.
  bool start(const std::vector<std::string>& argv, const std::string& logPath,
             const std::vector<std::string>& extraEnvironment = {});
  bool running();
  pid_t pid() const { return pid_; }
  // SIGTERM, then SIGKILL if it does not end within a second.
  void stop();

 private:
  pid_t pid_ = -1;
};

// Makes this process the one that orphaned descendants (the program in a
// pane, once its tmux server is gone) are handed to, so that none of them
// can outlive the test unnoticed.
void adoptOrphans();

// Ends every child process that is still there: gives them `grace` to end by
// themselves, then kills the rest, and collects them all. Gives how many had
// to be killed.
int endAllChildren(std::chrono::milliseconds grace);

}  // namespace e2e
