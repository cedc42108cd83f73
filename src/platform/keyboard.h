// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard as the program sees it: a read that never waits and yields ""
// (no key), one character, or character 0 followed by the PC scan code.
#include <string>

namespace veltrano {

namespace scanCode {
inline constexpr int f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, f6 = 64, f7 = 65, f8 = 66, f9 = 67, f10 = 68,
                     f11 = 133, f12 = 134;
inline constexpr int home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79, down = 80, pageDown = 81,
                     insert = 82, del = 83;
inline constexpr int altQ = 16, altW = 17, altE = 18, altR = 19, altT = 20, altY = 21, altU = 22, altI = 23, altO = 24,
                     altP = 25, altA = 30, altS = 31, altD = 32, altF = 33, altG = 34, altH = 35, altJ = 36, altK = 37,
                     altL = 38, altZ = 44, altX = 45, altC = 46, altV = 47, altB = 48, altN = 49, altM = 50;
// Alt-1 .. Alt-9 are 120 .. 128; then Alt-0, Alt-- and Alt-=.
inline constexpr int alt1 = 120, alt0 = 129, altMinus = 130, altEquals = 131, altLeftBracket = 26;
// Shift, Ctrl and Alt with F1 .. F10: the first of ten codes each.
inline constexpr int shiftF1 = 84, ctrlF1 = 94, altF1 = 104;
inline constexpr int shiftF11 = 135, shiftF12 = 136, ctrlF11 = 137, ctrlF12 = 138, altF11 = 139, altF12 = 140;
inline constexpr int ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117, ctrlPageDown = 118, ctrlHome = 119,
                     ctrlPageUp = 132, ctrlUp = 141, ctrlDown = 145, ctrlInsert = 146, ctrlDelete = 147;
inline constexpr int altHome = 151, altUp = 152, altPageUp = 153, altLeft = 155, altRight = 157, altEnd = 159,
                     altDown = 160, altPageDown = 161, altInsert = 162, altDelete = 163;
inline constexpr int shiftTab = 15;
inline constexpr int ctrl2 = 3;  // Ctrl-2 (Ctrl-@): the terminal sends a NUL byte
// A key the PC keyboard has no code for (Shift-Up, Ctrl-Alt-F5, a terminal
// sequence that names no key): one key text, and no command uses it. No PC
// key has this code.
inline constexpr int unnamed = 255;
}  // namespace scanCode

// The key text of an extended key.
inline std::string extendedKey(int code) { return std::string(1, '\0') + static_cast<char>(code); }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual std::string readKey() = 0;
  // The descriptor to wait on for typed characters, or -1.
  virtual int fd() const { return -1; }
  // How long a wait may last before readKey can yield a key without new input
  // (a lone Esc becomes a key after a short time); -1 when nothing is pending.
  virtual int msUntilKeyDue() const { return -1; }
};

}  // namespace veltrano
