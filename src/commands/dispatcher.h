// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <string>

namespace veltrano {

class Context;

// Waits for one key typed after the previous cycle's command went out, acts on
// it, and leaves the next command in pendingCommand.
void dispatchKey(Context& cx);

// One row of the key table.
struct KeyRow {
  enum class Match { ordinary, ordinaryCaseExact, extended };
  Match match;
  int key;                // the character, or the scan code of an extended key
  const char* setsFirst;  // put into pendingCommand before the handler; nullptr: unchanged
  void (*handler)(Context&);
  bool append;       // "IF;" appended afterwards
  const char* name;  // for tests and for reading the table
};

std::span<const KeyRow> keyTable();
// The row a key text matches, or nullptr (an unassigned key).
const KeyRow* findKeyRow(const std::string& keyText);

}  // namespace veltrano
