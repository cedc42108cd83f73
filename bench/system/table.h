// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bench's one table: a row per figure, with its goal and what it is held
// against; a row whose work could not be checked says so and fails the run.
#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string figure;
  std::string value;
  std::string goal;
  std::string against;
  bool met = true;      // the goal holds (or there is no goal)
  bool checked = true;  // the work behind the figure was done and verified
};

void printTable(const std::vector<Row>& rows);

double median(std::vector<double> values);
std::string fixed(double value, int decimals);

}  // namespace bench
