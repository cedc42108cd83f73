// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a CSV channel list: reading never fails hard, and what it
// takes, written out and read again, is taken the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "memory_db/chirp_csv.h"
#include "memory_db/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrano;
  const chirp::Imported first = chirp::importChannels(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(first.channels >= 0 && first.channels <= 100);
  const chirp::Imported again = chirp::importChannels(chirp::exportChannels(first.table).csv);
  FUZZ_CHECK(again.changes.empty());
  FUZZ_CHECK(again.problems.empty());
  FUZZ_CHECK(again.channels == first.channels);
  for (std::size_t i = 0; i < 100; ++i) FUZZ_CHECK(memoryFileLine(again.table[i]) == memoryFileLine(first.table[i]));
  return 0;
}
