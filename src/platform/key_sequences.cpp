// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_sequences.h"

#include <array>

#include "platform/keyboard.h"

namespace veltrano {

namespace {

using namespace scanCode;

// One key's codes alone and with Shift, Ctrl or Alt; 0 where the PC keyboard has none.
struct KeyCodes {
  int plain = 0, shifted = 0, ctrl = 0, alt = 0;
};

constexpr KeyCodes functionKey(int n) {  // F1 .. F10
  return {f1 + n - 1, shiftF1 + n - 1, ctrlF1 + n - 1, altF1 + n - 1};
}
constexpr KeyCodes f11Key{f11, shiftF11, ctrlF11, altF11};
constexpr KeyCodes f12Key{f12, shiftF12, ctrlF12, altF12};
constexpr KeyCodes homeKey{home, 0, ctrlHome, altHome};
constexpr KeyCodes endKey{end, 0, ctrlEnd, altEnd};
constexpr KeyCodes pageUpKey{pageUp, 0, ctrlPageUp, altPageUp};
constexpr KeyCodes pageDownKey{pageDown, 0, ctrlPageDown, altPageDown};
constexpr KeyCodes insertKey{insert, 0, ctrlInsert, altInsert};
constexpr KeyCodes deleteKey{del, 0, ctrlDelete, altDelete};
constexpr KeyCodes upKey{up, 0, ctrlUp, altUp};
constexpr KeyCodes downKey{down, 0, ctrlDown, altDown};
constexpr KeyCodes leftKey{left, 0, ctrlLeft, altLeft};
constexpr KeyCodes rightKey{right, 0, ctrlRight, altRight};
constexpr KeyCodes noKey{};

// Only one of Shift, Ctrl and Alt has a code of its own; two of them, or Meta, have none.
int withModifiers(const KeyCodes& k, int modifiers) {
  int code = 0;
  switch (modifiers) {
    case 0:
      code = k.plain;
      break;
    case keyModifier::shift:
      code = k.shifted;
      break;
    case keyModifier::ctrl:
      code = k.ctrl;
      break;
    case keyModifier::alt:
      code = k.alt;
      break;
    default:
      break;
  }
  return code == 0 ? unnamed : code;
}

// "ESC [ n ~" keys, by n (xterm, VT220, Linux console, rxvt).
KeyCodes tildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return homeKey;
    case 2:
      return insertKey;
    case 3:
      return deleteKey;
    case 4:
    case 8:
      return endKey;
    case 5:
      return pageUpKey;
    case 6:
      return pageDownKey;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(n - 11);
    case 23:
      return f11Key;
    case 24:
      return f12Key;
    default:
      return noKey;
  }
}

// The final letter of "ESC [ ... X" or "ESC O ... X".
KeyCodes letterKey(char c) {
  switch (c) {
    case 'A':
      return upKey;
    case 'B':
      return downKey;
    case 'C':
      return rightKey;
    case 'D':
      return leftKey;
    case 'H':
      return homeKey;
    case 'F':
      return endKey;
    case 'P':
      return functionKey(1);
    case 'Q':
      return functionKey(2);
    case 'R':
      return functionKey(3);
    case 'S':
      return functionKey(4);
    default:
      return noKey;
  }
}

// rxvt's Shift (after "ESC [") and Ctrl (after "ESC O") arrows: "a" .. "d".
KeyCodes rxvtArrow(char c) {
  switch (c) {
    case 'a':
      return upKey;
    case 'b':
      return downKey;
    case 'c':
      return rightKey;
    case 'd':
      return leftKey;
    default:
      return noKey;
  }
}

// The numbers of "n" or "n;m"; false for anything else. An absent number is -1.
bool readParameters(std::string_view text, int& first, int& second) {
  first = second = -1;
  int* into = &first;
  for (char c : text) {
    if (c == ';') {
      if (into == &second) return false;
      into = &second;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (*into < 0) *into = 0;
    if (*into < 1000) *into = *into * 10 + (c - '0');  // large enough to name no key
  }
  return true;
}

// xterm's modifier parameter: 2 Shift, 3 Alt, 5 Ctrl, and their sums plus one.
int modifiersOf(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

// A modified letter key: "1;m X", or an older terminal's "m X".
int letterKeyCode(const KeyCodes& key, int first, int second, int extra) {
  if (key.plain == 0) return unnamed;
  int modifiers = second >= 0 ? modifiersOf(second) : modifiersOf(first);
  return withModifiers(key, modifiers | extra);
}

constexpr std::array<int, 26> altLetterCodes = {altA, altB, altC, altD, altE, altF, altG, altH, altI,
                                                altJ, altK, altL, altM, altN, altO, altP, altQ, altR,
                                                altS, altT, altU, altV, altW, altX, altY, altZ};

}  // namespace

int csiKeyCode(std::string_view params, char final, int extra) {
  int first = 0, second = 0;
  if (!readParameters(params, first, second)) return unnamed;
  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      KeyCodes key = tildeKey(first);
      if (key.plain == 0) return unnamed;
      int modifiers = modifiersOf(second) | extra;
      if (final == '^') modifiers |= keyModifier::ctrl;
      if (final == '$') modifiers |= keyModifier::shift;
      if (final == '@') modifiers |= keyModifier::ctrl | keyModifier::shift;
      return withModifiers(key, modifiers);
    }
    case 'Z': {  // Shift-Tab; the shift is in the key itself
      int modifiers = (second >= 0 ? modifiersOf(second) : modifiersOf(first)) | extra;
      return modifiers == 0 || modifiers == keyModifier::shift ? shiftTab : unnamed;
    }
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      if (!params.empty()) return unnamed;
      return withModifiers(rxvtArrow(final), keyModifier::shift | extra);
    default:
      return letterKeyCode(letterKey(final), first, second, extra);
  }
}

int ss3KeyCode(std::string_view params, char final, int extra) {
  int first = 0, second = 0;
  if (!readParameters(params, first, second)) return unnamed;
  if (final >= 'a' && final <= 'd') {
    if (!params.empty()) return unnamed;
    return withModifiers(rxvtArrow(final), keyModifier::ctrl | extra);
  }
  return letterKeyCode(letterKey(final), first, second, extra);
}

int linuxConsoleKeyCode(char final, int extra) {
  if (final < 'A' || final > 'E') return unnamed;
  return withModifiers(functionKey(final - 'A' + 1), extra);
}

int altKeyCode(unsigned char c) {
  // ASCII only: the letters of the locale's character set are not PC keys.
  if (c >= 'a' && c <= 'z') return altLetterCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return altLetterCodes[c - 'A'];
  if (c >= '1' && c <= '9') return alt1 + (c - '1');
  if (c == '0') return alt0;
  if (c == '-') return altMinus;
  if (c == '=') return altEquals;
  return 0;
}

}  // namespace veltrano
