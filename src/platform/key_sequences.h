// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC scan codes of what terminals send for function, cursor and editing
// keys, with and without Shift, Ctrl and Alt; and of Alt with a typed key.
#include <string_view>

namespace veltrano {

// Modifier bits as xterm numbers them (its parameter minus one); 8 and up are Meta.
namespace keyModifier {
inline constexpr int shift = 1, alt = 2, ctrl = 4;
}

// "ESC [ params final" (final '~', a letter, or rxvt's '^', '$', '@'),
// with `extra` modifiers held besides (Alt when the sequence came after an
// extra Esc). Keys the PC keyboard has no code for give scanCode::unnamed.
int csiKeyCode(std::string_view params, char final, int extra);
// "ESC O params final".
int ss3KeyCode(std::string_view params, char final, int extra);
// The Linux console's F1 .. F5, "ESC [ [ A" .. "ESC [ [ E".
int linuxConsoleKeyCode(char final, int extra);
// Esc followed by one ASCII byte: the Alt key's code, or 0 when the PC
// keyboard has no Alt key for it (then it is the Esc key and that byte).
int altKeyCode(unsigned char c);

}  // namespace veltrano
