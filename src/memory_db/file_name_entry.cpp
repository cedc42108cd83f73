// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name question that starts every memory-file operation.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "common/line_editor.h"
#include "core/context.h"
#include "display/screen_routines.h"
#include "memory_db/channel_screen.h"
#include "memory_db/database_dialogs.h"

namespace veltrano {

namespace {

constexpr std::size_t longestName = 8;
constexpr std::size_t shownNameWidth = longestName + 4;  // with ".str"
constexpr char escapeKey = '\x1b';

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A name can only ever name a file in the current directory, and is the same
// name in every listing: ASCII letters and digits and the punctuation file
// names have always allowed; no point (the extension is the program's), no
// path separator, no blank inside, nothing outside ASCII (a character of the
// screen's code page would be another name, or none, on disk).
bool acceptableName(const std::string& name) {
  constexpr std::string_view punctuation = "_-!#$%&'()@^`{}~";
  return std::all_of(name.begin(), name.end(), [&](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x80 && std::isalnum(u) != 0) || punctuation.find(c) != std::string_view::npos;
  });
}

std::string askName(Context& cx) {
  for (;;) {
    clearPromptRow(cx);
    cx.locate(promptRow, 1);
    cx.colour(15, 3);
    cx.beep(2);
    cx.put(promptRow, 1, 15, 3, " FILENAME  ( .str extension will be appended ) ? ");
    // Cut first, then trim: "abc     defgh" is "abc".
    const std::string name = trimmed(readLine(cx).substr(0, longestName));
    if (acceptableName(name)) return name;
  }
}

bool accepted(Context& cx) {
  clearPromptRow(cx);
  cx.locate(promptRow, 1);
  cx.colour(15, 3);
  cx.beep(2);
  cx.put(promptRow, 1, 15, 3, " ACCEPT FILENAME    Y/N ?                                    PRESS ESC TO ABORT ");
  const std::string key = cx.waitKey();
  if (key == "N" || key == "n") return false;
  if (key.size() == 1 && key[0] == escapeKey) cx.state.memoryDb->fileEntryAborted = true;
  return true;
}

}  // namespace

void enterMemoryFileName(Context& cx) {
  const std::string& blank = cx.state.display.blankLine;
  for (int row = 1; row <= 24; ++row) cx.put(row, 1, 0, 0, blank);
  cx.put(1, 1, 15, 1, blank);
  cx.put(1, 1, 15, 1, " DATABASE FILE:               ");
  MemoryDbState& db = *cx.state.memoryDb;
  do {
    db.memoryFileName = askName(cx) + ".str";
    std::string shown = db.memoryFileName;
    shown.resize(shownNameWidth, ' ');
    cx.put(1, 17, 15, 1, shown);
  } while (!accepted(cx));
  if (db.fileEntryAborted) return;
  drawChannelLabels(cx);
  clearPromptRow(cx);
}

}  // namespace veltrano
