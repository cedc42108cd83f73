// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/csv.h"

#include <gtest/gtest.h>

namespace veltrano::csv {
namespace {

TEST(Csv, ParsesQuotedFieldsLineEndsAndBlankLines) {
  const Table t = parse("a,b\r\n\"x, y\",\"say \"\"hi\"\"\"\n\n\"two\nlines\",\n last");
  ASSERT_TRUE(t.error.empty());
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t.rows[1].fields, (std::vector<std::string>{"x, y", "say \"hi\""}));
  EXPECT_EQ(t.rows[2].fields, (std::vector<std::string>{"two\nlines", ""}));
  EXPECT_EQ(t.rows[2].line, 4u);
  EXPECT_EQ(t.rows[3].fields, (std::vector<std::string>{" last"}));
  EXPECT_EQ(t.rows[3].line, 6u);
}

TEST(Csv, AnUnclosedQuoteIsReported) {
  const Table t = parse("a,\"open\r\nb,c");
  EXPECT_FALSE(t.error.empty());
}

TEST(Csv, WrittenFieldsReadBackTheSame) {
  const std::vector<std::string> fields = {"plain", "with, comma", "\"quoted\"", " edge ", "", "two\r\nlines"};
  // The second row shows that the CRLF inside the last quoted field does not end the record, while
  // the one row() appends does.
  const Table t = parse(row(fields) + row({"next"}));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].fields, fields);
  EXPECT_EQ(row({"a", "b c"}), "a,b c\r\n");
}

}  // namespace
}  // namespace veltrano::csv
