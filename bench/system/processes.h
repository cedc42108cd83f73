// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Child processes of the bench, and what /proc tells about them.
#include <sys/types.h>

#include <string>
#include <vector>

#include "timing.h"

namespace bench {

// A program started by the bench. With a terminal it runs on a pseudo-terminal
// the bench owns (forkpty): `terminal` is the master side, where the bench reads
// what the program writes to its screen and types its keys.
struct Child {
  pid_t pid = -1;
  int terminal = -1;  // master of its terminal, or -1
  int output = -1;    // read end of its standard output, or -1
  Ns startedAt = 0;
};

struct TerminalSize {
  unsigned short rows = 25, columns = 80;
};

// On a terminal of its own with TERM=xterm-256color and a UTF-8 locale, in
// the given directory (or the bench's).
Child spawnOnTerminal(const std::vector<std::string>& argv, TerminalSize size = {}, const std::string& directory = {});
// Standard output to a pipe, standard input from /dev/null, errors to the bench's.
Child spawnWithOutput(const std::vector<std::string>& argv);
// SIGTERM, then SIGKILL after a second; closes the child's descriptors.
void stop(Child& child);
bool running(const Child& child);

struct CpuTime {
  long ticks = 0;  // user and system time from /proc/PID/stat, in clock ticks
  Ns ns = 0;       // run time of all its threads from /proc/PID/task/*/schedstat
};
CpuTime cpuTime(pid_t pid);
long ticksPerSecond();

long peakRssKb(pid_t pid);  // VmHWM
// Times its main thread went to sleep waiting (voluntary context switches).
long long sleeps(pid_t pid);

struct IoCounts {
  long long readBytes = 0, reads = 0, writes = 0;  // rchar, syscr, syscw
};
IoCounts ioCounts(pid_t pid);

// Reads one line of a child's standard output (without its end), waiting at
// most timeoutMs; "" on time-out or end of output.
std::string readLine(int fd, int timeoutMs);

}  // namespace bench
