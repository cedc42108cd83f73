// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>
#include <string>

namespace veltrano {

class Context;

// Waits for one key typed after the previous cycle's command went out, acts on
// it, and leaves the next command in pendingCommand. Keys typed meanwhile are
// thrown away, except the presses of a stepping key typed while its step was
// on the line: they make its next step, without a wait.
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
  // A stepping key: presses of it typed while its step was on the line are
  // counted into its next step, which goes at once (a held key).
  bool stepping = false;
};

std::span<const KeyRow> keyTable();
// The row a key text matches, or nullptr (an unassigned key).
const KeyRow* findKeyRow(const std::string& keyText);

}  // namespace veltrano
