// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as logbook.lgb, listed with Alt-D as an operator would, every
// page continued: the table takes at most its 201 records, the file is
// closed, and the radio screen comes back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/radio_frame.h"
#include "fuzz_check.h"
#include "logbook/logbook.h"
#include "logbook/logbook_state.h"
#include "support/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  testing::TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  rig.files.files["logbook.lgb"] = std::string(reinterpret_cast<const char*>(data), size);
  rig.files.readChunk = 1 + size % 97;                 // chunk edges anywhere
  for (int page = 0; page < 23; ++page) rig.key("C");  // 201 records make 22 pages
  rig.key("x");
  const bool returned = rig.run([](Context& cx) { displayLogbook(cx); });
  FUZZ_CHECK(returned);
  FUZZ_CHECK(rig.files.openFiles() == 0);
  FUZZ_CHECK(!rig.cx.state.display.radioScreenHidden);
  FUZZ_CHECK(!rig.cx.state.logbook->abortRequested);
  FUZZ_CHECK(rig.text(12, 28, 16) == "KENWOOD VELTRANO");
  return 0;
}
