// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "platform/posix_signals.h"
#include "platform/unique_fd.h"

namespace veltrano {

namespace {

std::string shellPath() {
  const char* s = std::getenv("SHELL");
  return s && *s ? s : "/bin/sh";
}

// The keyboard signals go to the shell alone while it runs; SIGTTOU is held
// off too, so that the terminal can be handed over from the background.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < count; ++i) ::sigaction(signals[i], &ignore, &saved_[i]);
  }
  ~KeyboardSignalsIgnored() {
    for (std::size_t i = 0; i < count; ++i) ::sigaction(signals[i], &saved_[i], nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  static constexpr int signals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU};
  static constexpr std::size_t count = sizeof signals / sizeof signals[0];
  struct sigaction saved_[count] {};
};

std::int64_t nowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Sends a signal to the shell, and to its jobs when it leads a process group
// of its own (a shell with job control); never to the program's own group.
void signalShell(pid_t child, int sig) {
  if (::getpgid(child) == child && child != ::getpgrp()) ::kill(-child, sig);
  ::kill(child, sig);
}

// The shell's end, once the program has been told to end while it runs:
// the signal itself, for a hang-up; for SIGTERM first SIGTERM, then SIGHUP
// (an interactive shell ignores SIGTERM and leaves on a hang-up); then,
// whatever the shell does with them, SIGKILL.
class ShellEnding {
 public:
  // Milliseconds until the next step is due, -1 when nothing is due.
  int msUntilDue() const {
    if (step_ == 0 || step_ > 2) return -1;
    const std::int64_t left = dueAt_ - nowMs();
    return left > 0 ? static_cast<int>(left) : 0;
  }
  void advance(pid_t child, int terminationSignal) {
    if (terminationSignal == 0) return;
    if (step_ == 0) {
      send(child, terminationSignal);
      step_ = terminationSignal == SIGHUP ? 2 : 1;
    } else if (msUntilDue() == 0) {
      send(child, step_ == 1 ? SIGHUP : SIGKILL);
      ++step_;
    }
  }

 private:
  void send(pid_t child, int sig) {
    signalShell(child, sig);
    signalShell(child, SIGCONT);  // a stopped shell takes its signal now
    dueAt_ = nowMs() + graceMs;
  }
  static constexpr int graceMs = 1000;
  int step_ = 0;
  std::int64_t dueAt_ = 0;
};

// The sooner of two waits in milliseconds, -1 meaning none.
int sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

// Waits until the shell has ended. A shell that stops (Ctrl-Z reaches a
// shell without job control, which cannot take it) is continued at once:
// nobody else would, and the program would wait for ever. A termination
// signal to the program ends the shell (ShellEnding) and then the program.
// The companion's descriptors are watched in the same wait, and it is served
// whenever the wait ends.
void waitForShell(pid_t child, ShellCompanion* companion) {
  posix::ChildChanges watching;  // a child's stop or end wakes the wait below
  ShellEnding ending;
  for (;;) {
    int status = 0;
    const pid_t changed = retryOnEintr([&] { return ::waitpid(child, &status, WUNTRACED | WNOHANG); });
    if (changed < 0) return;  // no such child any more
    if (changed == child && (WIFEXITED(status) || WIFSIGNALED(status))) return;
    if (changed == child && WIFSTOPPED(status)) {
      const int stop = WSTOPSIG(status);
      // Stopped for touching the terminal from the background: it gets the terminal.
      if ((stop == SIGTTIN || stop == SIGTTOU) && ::isatty(STDIN_FILENO)) ::tcsetpgrp(STDIN_FILENO, ::getpgid(child));
      signalShell(child, SIGCONT);
      continue;
    }
    ending.advance(child, posix::terminationSignal());
    std::vector<pollfd> fds{{posix::signalWakeFd(), POLLIN, 0}};  // a negative descriptor is passed over
    int timeoutMs = ending.msUntilDue();
    if (companion) {
      for (int fd : companion->fds()) fds.push_back({fd, POLLIN, 0});
      timeoutMs = sooner(timeoutMs, companion->msUntilDue());
    }
    ::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
    if (fds[0].revents & POLLIN) posix::drainSignalWake();
    if (companion) {
      std::vector<int> ready;
      for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ready.push_back(fds[i].fd);
      companion->serve(ready);
    }
  }
}

// The terminal back in the program's own process group, if the shell left it
// with another (a shell killed before it could hand it back).
class TerminalOwner {
 public:
  TerminalOwner() : ours_(::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {}
  ~TerminalOwner() {
    if (ours_ && ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  }
  TerminalOwner(const TerminalOwner&) = delete;
  TerminalOwner& operator=(const TerminalOwner&) = delete;

 private:
  bool ours_;
};

}  // namespace

void PosixShell::runInteractive(const std::string& greeting, ShellCompanion* companion) {
  const std::string path = shellPath();
  std::string line = greeting + "\n";
  [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw PlatformError(ErrorKind::otherFailure, "pipe failed");
  UniqueFd reportRead(report[0]), reportWrite(report[1]);
  KeyboardSignalsIgnored ignored;
  TerminalOwner terminal;
  const pid_t child = ::fork();
  if (child < 0) {
    throw PlatformError(ErrorKind::otherFailure, std::string("cannot start a shell: ") + std::strerror(errno));
  }
  if (child == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGWINCH, SIGXFSZ, SIGCHLD})
      ::signal(sig, SIG_DFL);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    const int e = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  reportWrite.reset();
  int execError = 0;
  const ssize_t got = retryOnEintr([&] { return ::read(reportRead.get(), &execError, sizeof execError); });
  reportRead.reset();
  if (got == static_cast<ssize_t>(sizeof execError)) {
    int status = 0;
    retryOnEintr([&] { return ::waitpid(child, &status, 0); });
    throw PlatformError(ErrorKind::otherFailure, path + ": " + std::strerror(execError));
  }
  waitForShell(child, companion);
}

}  // namespace veltrano
