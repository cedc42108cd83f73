// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated values as spreadsheets and CHIRP write them (RFC 4180):
// fields separated by commas, records by CR LF or LF, a field in double
// quotes may hold commas, line ends and doubled quotes.
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::csv {

struct Row {
  std::size_t line = 0;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

struct Table {
  std::vector<Row> rows;  // blank lines are left out
  std::string error;      // an unclosed quote, say; empty when all was read
};

Table parse(std::string_view text);

// One field as written: quoted when it holds a comma, a quote, a line end or
// blanks at either end.
std::string field(std::string_view text);
std::string row(const std::vector<std::string>& fields);  // with CR LF

}  // namespace veltrano::csv
