// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as logbook.jnl, and after a NUL byte any as logbook.lgb, taken
// back at the start and appended with Alt-A: the session list holds at most
// its 201 slots, and every line Alt-A adds reads back as the contact it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/radio_frame.h"
#include "fuzz_check.h"
#include "logbook/logbook.h"
#include "logbook/logbook_file.h"
#include "logbook/logbook_journal.h"
#include "support/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto nul = input.find('\0');
  testing::TestRig rig;
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  rig.files.files[journalFileName] = input.substr(0, nul);
  if (nul != std::string::npos) rig.files.files[logbookFileName] = input.substr(nul + 1);
  rig.files.readChunk = 1 + size % 97;
  takeBackJournal(rig.cx);
  const LogbookState& log = *rig.cx.state.logbook;
  FUZZ_CHECK(log.sessionCount >= 0 && log.sessionCount <= static_cast<int>(logSlots));
  FUZZ_CHECK(rig.files.openNames() == std::vector<std::string>{logbookLockFileName});  // held while it runs

  const std::string before = rig.files.files.contains(logbookFileName) ? rig.files.files[logbookFileName] : "";
  FUZZ_CHECK(rig.run([](Context& cx) { appendLogbook(cx); }));
  const std::string after = rig.files.files[logbookFileName];
  std::string added;
  for (int slot = 0; slot < log.sessionCount; ++slot) {
    const LogEntry& e = log.sessionLog[static_cast<std::size_t>(slot)];
    const std::string line = logbookLine(e);
    added += line;
    const std::optional<LogEntry> back = logbookRecord(line.substr(0, line.size() - 2));
    FUZZ_CHECK(back && back->callsign == e.callsign && back->notes.size() <= e.notes.size());
  }
  FUZZ_CHECK(after.size() >= added.size() && after.compare(after.size() - added.size(), added.size(), added) == 0);
  FUZZ_CHECK(log.appendedCount == log.sessionCount);
  FUZZ_CHECK(rig.files.openNames() == std::vector<std::string>{logbookLockFileName});  // held while it runs
  return 0;
}
