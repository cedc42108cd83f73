// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a memory file, loaded from the database menu as an operator
// would: the channel table takes at most its 101 entries, every command sent
// to the radio is a whole memory-write command of the radio's own digits (no
// byte of the file can make another command of it), and the screen holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "memory_db/database_menu.h"
#include "support/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  testing::TestRig rig;
  rig.startedOnPort1();
  rig.files.files["f.str"] = std::string(reinterpret_cast<const char*>(data), size);
  rig.files.readChunk = 1 + size % 97;  // chunk edges anywhere
  for (const char* key : {"1", "f", "\r", "Y", "x"}) rig.key(key);
  const std::size_t before = rig.serial.writes.size();
  rig.run([](Context& cx) { databaseMenu(cx); });
  for (std::size_t i = before; i < rig.serial.writes.size(); ++i) {
    const std::string& w = rig.serial.writes[i];
    if (w == "fr0;") continue;
    FUZZ_CHECK(w.size() == 24 && w.starts_with("MW") && w[3] == ' ' && w.ends_with(" ;"));
    for (std::size_t at : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
      FUZZ_CHECK(w[at] >= '0' && w[at] <= '9');
  }
  // Each of the 100 channels at most emptied once and written once per record.
  FUZZ_CHECK(rig.serial.writes.size() - before <= 2 * 100 + 1);
  FUZZ_CHECK(rig.files.openFiles() == 0);
  FUZZ_CHECK(!rig.cx.state.replies.databaseScreenActive);
  return 0;
}
