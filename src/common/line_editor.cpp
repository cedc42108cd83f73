// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/line_editor.h"

#include <algorithm>

#include "core/context.h"
#include "platform/text_screen.h"

namespace veltrano {

namespace {
// Edits one line: readLine collects accepted keys in a string until Enter, and echo redraws the
// field from that string after each change.
constexpr char enterKey = '\r';
constexpr char backspaceKey = '\b';
constexpr char deleteKey = '\x7f';

struct EchoField {
  int row, column, foreground, background;
  std::size_t width() const { return static_cast<std::size_t>(screenColumns - column + 1); }
};

void echo(Context& cx, const EchoField& field, const std::string& typed) {
  // At column 71 the field is 10 cells wide: 12 typed characters show their last 9, and the cursor
  // lands on column 80.
  const std::size_t room = field.width() - 1;  // one cell stays free for the cursor
  const std::size_t shown = std::min(typed.size(), room);
  std::string view = typed.substr(typed.size() - shown);
  // Padded to the full width, so the cell of a character taken back is blanked.
  view.resize(field.width(), ' ');
  cx.put(field.row, field.column, field.foreground, field.background, view);
  cx.locate(field.row, field.column + static_cast<int>(shown));
}
}  // namespace

bool isTypedCharacter(unsigned char c) { return (c >= 0x20 && c < 0x7f) || c >= 0x80; }

std::string readLine(Context& cx, std::size_t maxLength) {
  const TextScreen& s = cx.screen();
  // Taken once before the loop, since echo moves the cursor and every redraw must start at the
  // same cell.
  const EchoField field{s.row(), s.column(), s.foreground(), s.background()};
  TextScreen& model = cx.io.console.screen();
  const bool cursorWasVisible = model.cursorVisible;
  model.cursorVisible = true;
  std::string typed;
  for (;;) {
    const std::string key = cx.waitKey();
    if (key.size() != 1) continue;  // extended keys
    const auto c = static_cast<unsigned char>(key[0]);
    if (c == enterKey) break;
    if (c == backspaceKey || c == deleteKey) {
      if (typed.empty()) continue;
      typed.pop_back();
    } else if (isTypedCharacter(c) && typed.size() < maxLength) {
      typed += key;
    } else {
      // At maxLength further characters are ignored, while Backspace and Enter still work.
      continue;
    }
    echo(cx, field, typed);
  }
  model.cursorVisible = cursorWasVisible;
  return typed;
}

}  // namespace veltrano
