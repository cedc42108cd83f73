// SPDX-License-Identifier: GPL-3.0-or-later
// The micro-benchmarks of the receive handler (Google Benchmark, bench/),
// run as part of the bench, their medians folded into the table.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "scenarios.h"

namespace bench {

namespace {

struct Micro {
  // Must equal the benchmark's registered name exactly: "_median" is appended and compared with
  // the CSV's first column, so a mismatch leaves the row at "did not run".
  const char* name;
  const char* figure;
};

constexpr Micro micros[] = {
    {"BM_PollAnswer", "receive handler: one poll's answer (5 replies, 75 chars)"},
    {"BM_CharacterWithoutRefresh", "receive handler: a character inside a reply"},
    {"BM_NoiseWithoutEnd", "receive handler: line noise, 4096 chars"},
};

// Splits one CSV line at commas outside quotes and drops the quote marks: `"a,b",2` gives `a,b`
// and `2`. Empty columns are kept, so positions stay fixed.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last column, so it is added here; an empty line yields one empty field.
  out.push_back(field);
  return out;
}

}  // namespace

std::vector<Row> microBenchmarkRows(const Setup& setup) {
  const std::string command = setup.microBench +
                              " --benchmark_format=csv --benchmark_repetitions=" + (setup.quick ? "3" : "5") +
                              " --benchmark_report_aggregates_only=true 2>/dev/null";
  std::string output;
  // If the pipe cannot be opened, output stays empty and each row below keeps its unchecked
  // default.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  std::vector<Row> rows;
  for (const Micro& m : micros) {
    Row row{m.figure, "did not run", "report", "a character every 2.29 ms at 4800 baud; median of the repetitions",
            true,     false};
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
      // The size test comes first because columns up to f[6] are read below; it also skips short
      // lines.
      const std::vector<std::string> f = fields(line);
      // name, iterations, real_time, cpu_time, time_unit, bytes_per_second, items_per_second, ...
      if (f.size() < 7 || f[0] != std::string(m.name) + "_median") continue;
      const double cpu = std::atof(f[3].c_str());
      // Items per second turned into nanoseconds per item: 50,000,000 a second gives 20 ns.
      const double perItemNs = f[6].empty() ? 0 : 1e9 / std::atof(f[6].c_str());
      row.value = fixed(cpu, 0) + " " + f[4] + " (" + fixed(perItemNs, 1) + " ns a character)";
      // atof gives 0 for text that is no number, which leaves the row unchecked.
      row.checked = cpu > 0;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace bench
