// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_capture.h"

#include <cstddef>
#include <sstream>

namespace e2e {

namespace {

// Has static storage because at() hands out a reference to it for positions off the screen.
const Cell kBlank{};

// The terminal numbers its first 16 colours red before blue (ANSI order); the
// PC text colours go blue, green, cyan, red. Colours past 15 stay as they are.
int pcColour(int terminalColour) {
  // Indexed by the low three bits of the terminal's number; bit 3, the light form, is carried over
  // unchanged. Terminal colour 9 (light red): 9 & 7 = 1 gives 4, plus 8 gives 12. The table only
  // swaps bits 0 and 2.
  constexpr int pcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (terminalColour < 0 || terminalColour > 15) return terminalColour;
  return pcOfAnsi[terminalColour & 7] + (terminalColour & 8);
}

// Keeps empty parts, and an empty text gives one empty part, so the result has at least one
// element. applySgr relies on this when it reads params[i][0] unchecked.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

// An omitted SGR parameter means 0, hence the empty case: "ESC[m" resets the style like "ESC[0m".
// Anything but digits gives -1, which matches no branch in applySgr.
int toNumber(const std::string& text) {
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "38;5;n", "38;2;r;g;b" and their colon forms. `at` points at the 38/48;
// returns the colour and moves `at` past what it used.
int extendedColour(const std::vector<std::vector<int>>& params, std::size_t& at) {
  const std::vector<int>& head = params[at];
  if (head.size() > 1) {  // colon form: 38:5:n or 38:2:[id]:r:g:b
    if (head[1] == 5 && head.size() > 2) return pcColour(head[2]);
    if (head[1] == 2 && head.size() >= 5) {
      // Counted from the end, so the optional id field does not matter: 38:2:10:20:30 has five
      // fields and r = 2, 38:2::10:20:30 has six and r = 3.
      const std::size_t r = head.size() - 3;
      // Bit 24 keeps direct colours apart from the numbered ones: RGB 0,0,0 becomes 0x1000000, not
      // 0 (black).
      return 0x1000000 | (head[r] << 16) | (head[r + 1] << 8) | head[r + 2];
    }
    return kDefaultColour;
  }
  // The semicolon form spreads over several parameters. `at` is left on the last one used, and the
  // caller's ++i steps past it: in 38;5;10;1 it moves from 0 to 2, and the 1 is then read as bold.
  if (at + 2 < params.size() && params[at + 1][0] == 5) {
    at += 2;
    return pcColour(params[at][0]);
  }
  if (at + 4 < params.size() && params[at + 1][0] == 2) {
    const int colour = 0x1000000 | (params[at + 2][0] << 16) | (params[at + 3][0] << 8) | params[at + 4][0];
    at += 4;
    return colour;
  }
  return kDefaultColour;
}

// Changes the style it is given rather than building a new one, since SGR codes add up until a
// reset. Codes without a branch here leave the style alone.
void applySgr(const std::string& parameterText, CellStyle& style) {
  std::vector<std::vector<int>> params;
  for (const std::string& p : splitOn(parameterText, ';')) {
    std::vector<int> sub;
    for (const std::string& s : splitOn(p, ':')) sub.push_back(toNumber(s));
    params.push_back(sub);
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int n = params[i][0];
    if (n == 0) {
      style = CellStyle{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 22) {
      style.bold = false;
    } else if (n == 5 || n == 6) {
      style.blink = true;
    } else if (n == 25) {
      style.blink = false;
    } else if (n == 7) {
      style.reverse = true;
    } else if (n == 27) {
      style.reverse = false;
    } else if (n >= 30 && n <= 37) {
      style.foreground = pcColour(n - 30);
    } else if (n == 38) {
      style.foreground = extendedColour(params, i);
    } else if (n == 39) {
      style.foreground = kDefaultColour;
    } else if (n >= 40 && n <= 47) {
      style.background = pcColour(n - 40);
    } else if (n == 48) {
      style.background = extendedColour(params, i);
    } else if (n == 49) {
      style.background = kDefaultColour;
    } else if (n >= 90 && n <= 97) {
      style.foreground = pcColour(8 + n - 90);
    } else if (n >= 100 && n <= 107) {
      style.background = pcColour(8 + n - 100);
    }
  }
}

// A stray continuation byte counts as one byte, so the constructor's loop still moves forward.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

ScreenCapture::ScreenCapture(const std::string& captured, int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {
  // Lives outside the loop and is not reset at a newline: a colour set on one row holds on the
  // next until another SGR changes it.
  CellStyle style;
  int row = 1;
  int column = 1;
  std::size_t i = 0;
  while (i < captured.size()) {
    const unsigned char c = static_cast<unsigned char>(captured[i]);
    if (c == 0x1b) {
      if (i + 1 < captured.size() && captured[i + 1] == '[') {
        std::size_t end = i + 2;
        // A control sequence ends at its first byte from 0x40 to 0x7e. Only those ending in 'm'
        // have an effect; the others are skipped whole so that their bytes do not land in cells.
        while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e)) {
          ++end;
        }
        if (end < captured.size() && captured[end] == 'm') {
          applySgr(captured.substr(i + 2, end - i - 2), style);
        }
        // With no final byte, end is the capture's size and i goes one past it, which ends the
        // loop.
        i = end + 1;
      } else if (i + 1 < captured.size() && captured[i + 1] == ']') {
        // An operating-system command: up to BEL or ESC backslash.
        std::size_t end = i + 2;
        while (end < captured.size() && captured[end] != '\a' &&
               !(captured[end] == 0x1b && end + 1 < captured.size() && captured[end + 1] == '\\')) {
          ++end;
        }
        i = end + (end < captured.size() && captured[end] == '\a' ? 1 : 2);
      } else {
        i += 2;
      }
      continue;
    }
    if (c == '\n') {
      ++row;
      column = 1;
      ++i;
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    const std::size_t length = utf8Length(c);
    // Characters beyond the given size are dropped, but the column still counts on.
    if (row >= 1 && row <= height_ && column >= 1 && column <= width_) {
      Cell& cell = cells_[static_cast<std::size_t>((row - 1) * width_ + (column - 1))];
      cell.glyph = captured.substr(i, length);
      cell.style = style;
    }
    ++column;
    i += length;
  }
}

const Cell& ScreenCapture::at(int row, int column) const {
  if (row < 1 || row > height_ || column < 1 || column > width_) return kBlank;
  return cells_[static_cast<std::size_t>((row - 1) * width_ + (column - 1))];
}

// The length counts cells, not bytes, and columns off the screen add blanks: on an 80-column
// screen text(4, 78, 5) gives three cells and two blanks.
std::string ScreenCapture::text(int row, int column, int length) const {
  std::string out;
  const int last = length < 0 ? width_ : column + length - 1;
  for (int c = column; c <= last; ++c) out += at(row, c).glyph;
  return out;
}

bool ScreenCapture::rowContains(int row, const std::string& needle) const {
  return text(row).find(needle) != std::string::npos;
}

// Searches row by row, so a text that wraps onto the next row is not found.
bool ScreenCapture::contains(const std::string& needle) const {
  for (int r = 1; r <= height_; ++r) {
    if (rowContains(r, needle)) return true;
  }
  return false;
}

std::string ScreenCapture::dump() const {
  std::ostringstream out;
  // Four blanks match the row prefix below (two places for the number, then " |"), which keeps the
  // ruler above its columns.
  std::string tens = "    ";
  std::string ones = "    ";
  for (int c = 1; c <= width_; ++c) {
    tens += c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ';
    ones += static_cast<char>('0' + c % 10);
  }
  out << tens << '\n' << ones << '\n';
  for (int r = 1; r <= height_; ++r) {
    std::string line = text(r);
    out << (r < 10 ? " " : "") << r << " |" << line << "|\n";
  }
  return out.str();
}

std::string describe(const CellStyle& style) {
  auto name = [](int colour) { return colour == kDefaultColour ? std::string("default") : std::to_string(colour); };
  std::string out = name(style.foreground) + " on " + name(style.background);
  if (style.bold) out += ", bold";
  if (style.blink) out += ", blinking";
  if (style.reverse) out += ", reverse";
  return out;
}

}  // namespace e2e
