// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

// Starts child programs on a pseudo-terminal or with standard output on a pipe, stops them, and
// samples their CPU time, memory, context switches and I/O from /proc by pid. A spawn prepares the
// argument array before it forks and fills in a Child, whose pid stays -1 if no process was made.
// A failed exec shows only as a child that exits with 127. That Child then goes to running and at
// last to stop, which collects the process, closes the descriptors and resets them.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

Child spawnOnTerminal(const std::vector<std::string>& argv, TerminalSize size, const std::string& directory) {
  std::vector<std::string> args = argv;
  // The pointers lead into args, so args must stay alive and unchanged until the exec.
  std::vector<char*> argp = pointers(args);
  winsize ws{};
  ws.ws_row = size.rows;
  ws.ws_col = size.columns;
  Child child;
  // Taken before the fork, so times counted from it include the fork and the exec.
  child.startedAt = nowNs();
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // 126 tells a bad directory from a failed exec (127). _exit leaves the parent's exit handlers
    // and copied stdio buffers alone.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execv(argp[0], argp.data());
    ::_exit(127);
  }
  if (pid < 0) return child;
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  child.pid = pid;
  child.terminal = master;
  return child;
}

Child spawnWithOutput(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<char*> argp = pointers(args);
  int ends[2];
  Child child;
  // Both ends close at the exec, but the dup2 copy on standard output does not inherit that flag.
  // Once the parent closes its own write end too, the reader sees end of output when the last
  // writer is gone.
  if (::pipe2(ends, O_CLOEXEC) != 0) return child;
  child.startedAt = nowNs();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::execv(argp[0], argp.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return child;
  }
  child.pid = pid;
  child.output = ends[0];
  return child;
}

bool running(const Child& child) {
  // Without this a pid of -1 would make waitpid look at any child of the bench.
  if (child.pid <= 0) return false;
  // 0 means not yet exited. The first call after the exit collects the status, so later waits for
  // this pid fail.
  return ::waitpid(child.pid, nullptr, WNOHANG) == 0;
}

void stop(Child& child) {
  if (child.pid > 0) {
    ::kill(child.pid, SIGTERM);
    const Ns giveUp = nowNs() + kSecond;
    // Looks every 2 ms; an error also ends the loop, as when running has already collected the
    // child.
    while (::waitpid(child.pid, nullptr, WNOHANG) == 0) {
      if (nowNs() > giveUp) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        break;
      }
      ::usleep(2000);
    }
  }
  for (int* fd : {&child.terminal, &child.output}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  child.pid = -1;
}

long ticksPerSecond() { return ::sysconf(_SC_CLK_TCK); }

CpuTime cpuTime(pid_t pid) {
  CpuTime t;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  const std::size_t close = text.rfind(')');
  if (close != std::string::npos) {
    // Skipping the parenthesis and the blank makes the state, field 3, the first one read, so i
    // starts at 3 and reaches utime at 14 and stime at 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::atol(field.c_str());
      if (i == 15) {
        stime = std::atol(field.c_str());
        break;
      }
    }
    t.ticks = utime + stime;
  }
  std::error_code ignored;
  // With the error code, a process that is gone gives an empty loop instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long runNs = 0;
    if (schedstat >> runNs) t.ns += runNs;
  }
  return t;
}

long peakRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

long long sleeps(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The match must be at position 0, which keeps out the nonvoluntary line; 24 is the length of
    // the label.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atoll(line.c_str() + 24);
  }
  return -1;
}

IoCounts ioCounts(pid_t pid) {
  IoCounts io;
  std::ifstream file("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (file >> name >> value) {
    if (name == "rchar:") io.readBytes = value;
    if (name == "syscr:") io.reads = value;
    if (name == "syscw:") io.writes = value;
  }
  return io;
}

std::string readLine(int fd, int timeoutMs) {
  std::string line;
  const Ns giveUp = nowNs() + timeoutMs * kMs;
  for (;;) {
    const Ns left = giveUp - nowNs();
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    // Rounded up, so that a last 0.4 ms waits 1 ms instead of spinning on a zero timeout. A
    // time-out or a signal goes back to the deadline check.
    if (::poll(&p, 1, static_cast<int>(left / kMs) + 1) <= 0) continue;
    char c;
    // One byte at a time, so nothing after the line end is taken from the next call. A partial
    // line is dropped at end of output.
    if (::read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace bench
