// SPDX-License-Identifier: GPL-3.0-or-later
// Any keys at a typed line: the line holds only characters the editor takes,
// never more than its cap, and its echo stays on its row.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/line_editor.h"
#include "fuzz_check.h"
#include "platform/keyboard.h"
#include "support/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  if (size < 2) return 0;
  testing::TestRig rig;
  rig.startedOnPort1();
  const std::size_t cap = data[0] % 100;
  const int column = 1 + data[1] % 80;
  // A byte 0 makes the next byte an extended key's scan code.
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      rig.key(extendedKey(data[++i]));
    } else {
      rig.key(std::string(1, static_cast<char>(data[i])));
    }
  }
  rig.key("\r");
  const TextScreen before = rig.screen();
  std::string line;
  rig.cx.locate(13, column);
  FUZZ_CHECK(rig.run([&](Context& cx) { line = readLine(cx, cap); }));
  FUZZ_CHECK(line.size() <= cap);
  for (char c : line) FUZZ_CHECK(isTypedCharacter(static_cast<unsigned char>(c)));
  for (int row = 1; row <= screenRows; ++row) {
    if (row == 13) continue;
    for (int col = 1; col <= screenColumns; ++col) FUZZ_CHECK(rig.screen().at(row, col) == before.at(row, col));
  }
  return 0;
}
