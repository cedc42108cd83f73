// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory files as CSV in CHIRP's columns, so a channel list opens in a
// spreadsheet or in CHIRP, and such a CSV back into a memory file. The CSV
// is UTF-8, the memory file code page 437; the notes are converted on the
// way, and whatever cannot be carried over as it was is said.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "memory_db/memory_db_state.h"

namespace veltrano::chirp {

// A row or record, by its line, and what happened to it.
struct RowProblem {
  std::size_t line;
  std::string reason;
};

struct Exported {
  std::string csv;
  std::vector<RowProblem> leftOut;  // records not written, and why
  std::vector<RowProblem> changes;  // records written otherwise than held
};

// The header row and one row per channel of the table's entries (the spare
// entry 100 included), in entry order.
// A split channel (its receive half, split "0", and its transmit half, split
// "1", under one channel number) is one row: Duplex "split" with the transmit
// frequency as Offset. Entry k is reported as line k + 1.
Exported exportChannels(const std::array<ChannelRecord, channelTableSize>& table);

struct Imported {
  std::array<ChannelRecord, channelTableSize> table{};
  int channels = 0;
  std::vector<RowProblem> problems;  // rows left out, and why
  std::vector<RowProblem> changes;   // rows taken otherwise than written
};

// Columns are found by their header names; rows may come in any order. A
// channel goes to the entry of its number when that is free, otherwise to
// the next free one; a split row gives two records, the transmit half in
// the first free entry after its receive half.
Imported importChannels(std::string_view csvText);

}  // namespace veltrano::chirp
