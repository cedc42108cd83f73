// SPDX-License-Identifier: GPL-3.0-or-later
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Starts programs with fork and exec, reads or logs what they print, and sees that each is
// collected with waitpid. A short command runs to its end while its output comes back through a
// pipe; a ChildProcess instead leaves its child running, writes to a log file and keeps just the
// pid, with -1 for no child. Both prepare arguments and environment the same way before the fork.
// endAllChildren collects any child of this process, a ChildProcess's own included, so stop those
// first.
extern char** environ;

namespace e2e {

namespace {

// The result points into the strings' own buffers, so texts must outlive it and stay unchanged
// until the exec. The closing null pointer is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// The current environment with the given "NAME=value" entries replacing or
// added to it; an entry "NAME" alone removes that variable.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) {
      // Without '=', find gives npos and substr the whole text, so "A" and "A=1" both have the
      // name "A" and both drop an inherited "A=0"; the loop below then adds back only "A=1".
      if (x.substr(0, x.find('=')) == name) replaced = true;
    }
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& x : extra) {
    if (x.find('=') != std::string::npos) env.push_back(x);
  }
  return env;
}

int statusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
  CommandResult result;
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environmentWith(extraEnvironment);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(env);

  int pipeFds[2];
  // Close-on-exec shuts both pipe ends in the new program; the copies dup2 makes on stdout and
  // stderr lack the flag and stay open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  // Reads to end of file before waiting, since a child facing a full pipe would block and never
  // exit. The end comes only when every copy of the write end is closed, hence the parent's close
  // above.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitStatus = statusOf(status);
  return result;
}

bool canRun(const std::string& program) {
  // A failed exec shows up as exit status 127, so the program must both start and accept -V with
  // status 0.
  const CommandResult r = runCommand({program, "-V"});
  return r.exitStatus == 0;
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv, const std::string& logPath,
                         const std::vector<std::string>& extraEnvironment) {
  // Ends an earlier child first; overwriting pid_ would lose track of it.
  stop();
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environmentWith(extraEnvironment);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(env);
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return false;
  // Taken before the fork: if the parent dies before the child's prctl call, no signal will come,
  // and the child can tell only by a changed parent pid.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(log);
    return false;
  }
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(126);  // the test is already gone
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  ::close(log);
  pid_ = pid;
  return true;
}

bool ChildProcess::running() {
  if (pid_ < 0) return false;
  int status = 0;
  // This also collects an ended child, after which its pid may be reused; clearing pid_ keeps
  // stop() from signalling a stranger.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void ChildProcess::stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // An error other than EINTR, such as the child having been collected elsewhere, leaves nothing
    // to wait for.
    if (r == pid_ || (r < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

void adoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

namespace {

// The processes whose parent is this one, from /proc.
std::vector<pid_t> childProcesses() {
  std::vector<pid_t> children;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process may vanish between the directory listing and this read; it is simply passed over.
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces and brackets.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // For "12 (a) b) S 7", the last bracket leaves " S 7": state S, parent 7.
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    if (rest >> state >> parent && parent == self) children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

void collectEnded() {
  int status = 0;
  while (::waitpid(-1, &status, WNOHANG) > 0) {
  }
}

}  // namespace

int endAllChildren(std::chrono::milliseconds grace) {
  const auto deadline = std::chrono::steady_clock::now() + grace;
  for (;;) {
    // Ended children stay listed in /proc until collected, so without this the list would not
    // become empty and the whole grace time would pass.
    collectEnded();
    if (childProcesses().empty()) return 0;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::vector<pid_t> left = childProcesses();
  for (pid_t pid : left) ::kill(pid, SIGKILL);
  for (pid_t pid : left) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return static_cast<int>(left.size());
}

}  // namespace e2e
