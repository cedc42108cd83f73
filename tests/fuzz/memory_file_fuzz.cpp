// Any bytes as a memory file, loaded from the database menu as an operator
// would: the channel table takes at most its 101 entries, every command sent
// to the radio is a whole memory-write command, and the screen holds.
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
    FUZZ_CHECK(w == "fr0;" || (w.size() == 24 && w.starts_with("MW") && w.ends_with(" ;")));
  }
  FUZZ_CHECK(rig.serial.writes.size() - before <= channelTableSize + 1);
  FUZZ_CHECK(rig.files.openFiles() == 0);
  FUZZ_CHECK(!rig.cx.state.replies.databaseScreenActive);
  return 0;
}
