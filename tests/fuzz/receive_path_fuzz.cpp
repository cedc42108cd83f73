// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes from the radio, in any pieces, through the receive handler and
// the whole display refresh on the fake console: the reply being assembled
// stays bounded, and nothing is drawn outside the radio picture (rows 3 to 8
// inside the window, the model name on the label of row 10, the message row
// 13), so the frame, the title bar and the key summary stand as they were drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/transfers.h"
#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "fuzz_check.h"
#include "link/receive_handler.h"
#include "support/fake_platform.h"

namespace {

bool radioPictureCell(int row, int column) {
  return (row >= 3 && row <= 8 && column >= 4 && column <= 77) || (row == 10 && column >= 49 && column <= 56) ||
         row == 13;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  testing::TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  showHelpScreen1(rig.cx);
  const TextScreen drawn = rig.screen();
  // The first byte sets how many bytes arrive at a time.
  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 64;
  for (std::size_t at = size == 0 ? 0 : 1; at < size; at += piece) {
    const std::size_t n = std::min(piece, size - at);
    rig.serial.input.append(reinterpret_cast<const char*>(data) + at, n);
    try {
      rig.cx.betweenSteps();
    } catch (const ResumeMainCycle&) {
      // A reply before any status reply: the recovery asked for one and the
      // main cycle would go on; so does the radio.
    }
    FUZZ_CHECK(rig.cx.state.replies.replyBuffer.size() <= replyBufferLimit);
  }
  for (int row = 1; row <= screenRows; ++row)
    for (int column = 1; column <= screenColumns; ++column)
      if (!radioPictureCell(row, column)) FUZZ_CHECK(rig.screen().at(row, column) == drawn.at(row, column));
  return 0;
}
