// SPDX-License-Identifier: GPL-3.0-or-later
#include "table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace bench {

// Turns measurements into the printed report: median and fixed prepare the figures, printTable
// writes them as Markdown. An even count averages the two middle values, so 1, 2, 4, 10 gives 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string fixed(double value, int decimals) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(decimals);
  out << value;
  return out.str();
}

void printTable(const std::vector<Row>& rows) {
  std::printf("| figure | value | goal | held against |\n|---|---|---|---|\n");
  for (const Row& r : rows) {
    std::string goal = r.goal;
    // Tested before the goal, because an unverified figure can neither meet nor miss it.
    if (!r.checked) {
      goal += " (NOT CHECKED)";
    } else if (!r.met) {
      goal += " (missed)";
    }
    std::printf("| %s | %s | %s | %s |\n", r.figure.c_str(), r.value.c_str(), goal.c_str(), r.against.c_str());
  }
  std::fflush(stdout);
}

}  // namespace bench
