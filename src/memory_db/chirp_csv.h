#pragma once
// Memory files as CSV in CHIRP's columns, so a channel list opens in a
// spreadsheet or in CHIRP, and such a CSV back into a memory file.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/channel_table.h"

namespace veltrano::chirp {

// The header row and one row per channel of entries 0 to 99 that hold one.
std::string exportChannels(const std::array<ChannelRecord, channelTableSize>& table);

struct RowProblem {
  std::size_t line;
  std::string reason;
};

struct Imported {
  std::array<ChannelRecord, channelTableSize> table{};  // entry n: channel n
  int channels = 0;
  std::vector<RowProblem> problems;  // rows left out, and why
};

// Columns are found by their header names; rows may come in any order.
Imported importChannels(std::string_view csvText);

}  // namespace veltrano::chirp
