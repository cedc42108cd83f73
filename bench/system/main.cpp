// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano's bench: every figure in one table, from a Release build.
//
//   veltrano_system_bench [--quick] [--only SCENARIO]... [--program PATH]
//
// --quick shortens every window and runs each scenario once, for trying the
// bench; --only runs the named scenarios alone; --program measures another
// build of veltrano. The figures of record come from a full run.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "scenarios.h"

namespace {

std::string cpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

// The first of /proc/loadavg's figures: how busy the machine was at the start.
std::string loadAverage() {
  std::ifstream loadavg("/proc/loadavg");
  std::string oneMinute;
  loadavg >> oneMinute;
  return oneMinute;
}

}  // namespace

int main(int argc, char** argv) {
  // Every program the bench starts runs on its options alone: no settings
  // file of the user's (XDG_CONFIG_HOME names a directory that is not there).
  ::setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
  bench::Setup setup{VELTRANO_BENCH_PROGRAM, VELTRANO_BENCH_RADIO, VELTRANO_BENCH_MICRO, VELTRANO_BENCH_COPIER,
                     VELTRANO_BENCH_READER};
  using Scenario = std::vector<bench::Row> (*)(const bench::Setup&);
  const std::pair<const char*, Scenario> scenarios[] = {{"idle", bench::idleRows},
                                                        {"flood", bench::floodRows},
                                                        {"terminal", bench::terminalBytesRows},
                                                        {"key", bench::keyToWireRows},
                                                        {"confirm", bench::confirmedDisplayRows},
                                                        {"rig", bench::rigServerRows},
                                                        {"clients", bench::rigClientsRows},
                                                        {"admission", bench::admissionRows},
                                                        {"held", bench::heldKeyRows},
                                                        {"start", bench::startUpRows},
                                                        {"channels", bench::channelLoadingRows},
                                                        {"micro", bench::microBenchmarkRows}};
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      setup.quick = true;
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only.insert(argv[++i]);
    } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
      // Absolute: some scenarios start the program in a directory of their own.
      setup.program = std::filesystem::absolute(argv[++i]).string();
    } else {
      std::fprintf(stderr, "usage: %s [--quick] [--only SCENARIO]... [--program PATH]\nscenarios:", argv[0]);
      for (const auto& [name, run] : scenarios) std::fprintf(stderr, " %s", name);
      std::fprintf(stderr, "\n");
      return 2;
    }
  }
  utsname system{};
  ::uname(&system);
  std::printf("Machine: %ld CPUs (nproc), %s, Linux %s, load average %s%s\n\n", ::sysconf(_SC_NPROCESSORS_ONLN),
              cpuModel().c_str(), system.release, loadAverage().c_str(),
              setup.quick ? "; QUICK RUN: short windows, one run each" : "");
  std::fflush(stdout);

  std::vector<bench::Row> rows;
  for (const auto& [name, run] : scenarios) {
    if (!only.empty() && !only.contains(name)) continue;
    for (bench::Row& r : run(setup)) {
      std::fprintf(stderr, "  %s: %s\n", r.figure.c_str(), r.value.c_str());
      rows.push_back(std::move(r));
    }
  }
  bench::printTable(rows);
  std::printf("\nLoad average at the end: %s\n", loadAverage().c_str());
  bool allChecked = true;
  for (const bench::Row& r : rows) allChecked = allChecked && r.checked;
  return allChecked ? 0 : 1;
}
