// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line editor of the file-name, record and logbook questions: what is
// typed is echoed at the cursor in the colour in force, Backspace takes back
// the last character, Enter ends the line. Only printable characters are
// taken (code page 437 glyphs included); control characters, Esc and the
// extended keys are refused, so nothing typed reaches a file or the terminal
// raw. The echo stays on its row: a line longer than the room to column 80
// shows its last characters.
#include <cstddef>
#include <string>

namespace veltrano {

class Context;

inline constexpr std::size_t longestTypedLine = 255;

std::string readLine(Context& cx, std::size_t maxLength = longestTypedLine);

// A character the line editor takes.
bool isTypedCharacter(unsigned char c);

}  // namespace veltrano
