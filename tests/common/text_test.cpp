// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace veltrano::testing {
namespace {

TEST(FieldNumber, WholeNumbersInTheirRangeOnly) {
  struct Case {
    const char* field;
    int low, high;
    std::optional<int> number;
  };
  // Reading stops at the first character that cannot continue a whole number, so "9a" gives 9 and
  // "1e9" gives 1, not an exponent. The range applies to the signed value: "-9" passes only where
  // low reaches -9. A run of nines too long for an int gives no number, not a wrapped one.
  const Case cases[] = {
      {"05", 0, 99, 5},
      {"99", 0, 99, 99},
      {"00", 0, 99, 0},
      {"-9", 0, 99, std::nullopt},
      {"-1", 0, 99, std::nullopt},
      {"ab", 0, 99, std::nullopt},
      {"", 0, 99, std::nullopt},
      {"**", 0, 99, std::nullopt},
      {".5", 0, 99, std::nullopt},
      {"1.", 0, 99, 1},
      {"+7", 0, 99, 7},
      {"9a", 0, 99, 9},
      {"39", 1, 38, std::nullopt},
      {"-9", -9, 99, -9},
      {"0030", 0, 9999, 30},
      {"1e9", 0, 99, 1},
      {"99999999999999999999", 0, 9999, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(fieldNumber(c.field, c.low, c.high), c.number);
  }
}

TEST(Text, AllDigitsAndTwoDigits) {
  for (const char* digits : {"0", "07", "00014195000"}) EXPECT_TRUE(allDigits(digits)) << digits;
  // This is stricter than fieldNumber: the sign in "+1" and the tail in "1a" are refused, and so
  // is an empty text.
  for (const char* other : {"", " 7", "-1", "+1", "1.5", "1a", "*"}) EXPECT_FALSE(allDigits(other)) << other;
  EXPECT_EQ(twoDigits(0), "00");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(38), "38");
  EXPECT_EQ(twoDigits(99), "99");
}

}  // namespace
}  // namespace veltrano::testing
