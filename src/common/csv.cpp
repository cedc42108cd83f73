// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/csv.h"

namespace veltrano::csv {

// Turns comma-separated text into numbered rows and rows back into text. parse walks the
// characters once: endField moves the collected value into the current row and endRow moves that
// row into the table, while row joins what field writes for each value.
Table parse(std::string_view text) {
  Table table;
  Row current;
  std::string value;
  bool quoted = false;  // inside a quoted field
  bool fieldStarted = false;
  std::size_t line = 1;
  current.line = 1;
  auto endField = [&] {
    current.fields.push_back(std::move(value));
    value.clear();
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    // An empty line still ends one field, so it shows as a single empty field and is dropped; a
    // line holding just "," has two fields and stays.
    const bool blank = current.fields.size() == 1 && current.fields[0].empty();
    if (!blank) table.rows.push_back(std::move(current));
    current = Row{};
    current.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          value += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        value += c;
      }
      continue;
    }
    if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // Counted before endRow, which stamps the next row with this number.
      ++line;
      endRow();
    } else {
      value += c;
      fieldStarted = true;
    }
  }
  // Must come before endRow, which replaces current; the unfinished record is still added to the
  // rows.
  if (quoted) table.error = "line " + std::to_string(current.line) + ": a quoted field is not closed";
  // A last record without a line end: "a," gives "a" and an empty field.
  if (fieldStarted || !value.empty() || !current.fields.empty()) endRow();
  return table;
}

std::string field(std::string_view text) {
  const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' '));
  if (plain) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string row(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += field(fields[i]);
  }
  return out + "\r\n";
}

}  // namespace veltrano::csv
