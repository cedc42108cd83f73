#include "platform/posix_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_error.h"

namespace veltrano {

namespace {

std::string shellPath() {
  const char* s = std::getenv("SHELL");
  return s && *s ? s : "/bin/sh";
}

// The keyboard signals go to the shell alone while it runs.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &int_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
    ::sigaction(SIGTSTP, &ignore, &stop_);
  }
  ~KeyboardSignalsIgnored() {
    ::sigaction(SIGINT, &int_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
    ::sigaction(SIGTSTP, &stop_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction int_ {}, quit_ {}, stop_ {};
};

// Waits for the child to end. Meanwhile the companion is looked after: a
// descriptor for the child (pidfd) lets one poll watch the child and the
// companion's descriptors together, so nothing spins. Without one (an old
// kernel), the wait is for the child alone.
void waitForChild(pid_t child, ShellCompanion* companion) {
  const int childFd = companion ? static_cast<int>(::syscall(SYS_pidfd_open, child, 0)) : -1;
  if (childFd >= 0) {
    std::vector<pollfd> fds;
    for (;;) {
      fds.assign(1, pollfd{childFd, POLLIN, 0});
      for (int fd : companion->fds()) fds.push_back(pollfd{fd, POLLIN, 0});
      const int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()), companion->msUntilDue());
      if (ready > 0 && fds[0].revents != 0) break;
      if (ready >= 0) companion->serve();  // EINTR: look again
    }
    ::close(childFd);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void PosixShell::runInteractive(const std::string& greeting, ShellCompanion* companion) {
  const std::string path = shellPath();
  std::string line = greeting + "\n";
  [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw PlatformError(errorClass::badFileName, "pipe failed");
  KeyboardSignalsIgnored ignored;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    throw PlatformError(errorClass::badFileName, std::string("cannot start a shell: ") + std::strerror(errno));
  }
  if (child == 0) {
    ::close(report[0]);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGWINCH, SIGXFSZ})
      ::signal(sig, SIG_DFL);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    const int e = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(report[1]);
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  waitForChild(child, companion);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    throw PlatformError(errorClass::badFileName, path + ": " + std::strerror(execError));
  }
}

}  // namespace veltrano
