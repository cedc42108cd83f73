// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/transceiver.h"

namespace veltrano::sim {
namespace {

TEST(CommandTable, HasOneRowPerCommand) {
  std::set<std::string_view> names;
  for (const CommandRow& row : commandTable()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second) << "duplicate row";
    ASSERT_EQ(row.name.size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(row.name[0])) &&
                std::isupper(static_cast<unsigned char>(row.name[1])));
    EXPECT_TRUE(row.set != nullptr || row.read != nullptr);
    EXPECT_FALSE(row.set != nullptr && row.read != nullptr && row.setShape == row.readShape)
        << "set and read forms cannot be told apart";
  }
}

// That the radio answers every command the program sends, and refuses none,
// is held where the program itself sends them, on this radio: every row of
// the key table with its dialogs (KeyTableOnTheRadio.NoCommandIsRefused, from
// the start-up's "AI1;" and the poll on), the memory-file load, channel
// programming and the network port's table of client lines.

}  // namespace
}  // namespace veltrano::sim
