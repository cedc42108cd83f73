// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table screen: the 100 channels in five columns of twenty on rows
// 4 to 23, each label in yellow and a record's frequency and mode behind it.
#include <string>
#include <vector>

#include "memory_db/memory_db_state.h"

namespace veltrano {

class Context;

void drawChannelLabels(Context& cx);
// Draws the entry at recordIndex at its channel's place: a receive half as
// its frequency and mode, a transmit half as the split mark in front of its
// channel's frequency (the table shows what the radio receives). A receive
// half is marked split as well when one of the first `entriesHeld` entries
// of the table holds its transmit half. An empty entry, or one whose channel
// is not two digits, is not drawn.
void showChannelRecord(Context& cx, std::size_t entriesHeld = channelTableSize);
// Every receive half of the first `entries` entries, then the split marks of
// their transmit halves.
void showChannelRecords(Context& cx, std::size_t entries);

// Row 3, above the table: a bar of the channels done so far, after a label
// of 9 characters (" SENDING ").
void showChannelProgress(Context& cx, const std::string& label, int done, int total);
// What an operation on the radio did: a line on row 3 in place of the bar,
// and the channels or records it could not do on row 24, below the table.
void showTableSummary(Context& cx, const std::string& summary, const std::vector<std::string>& notDone);
// The table stays in front, with its summary, until the operator presses a
// key; the prompt row is cleared again afterwards.
void holdTableUntilKey(Context& cx);

// "␣14.19500" from "00014195000": megahertz with five decimals, 9 characters.
std::string channelFrequencyText(const std::string& frequency);
// "LSB", "USB", "CW ", "FM ", "AM ", "FSK"; "???" for any other mode.
std::string channelModeText(const std::string& mode);

}  // namespace veltrano
