// SPDX-License-Identifier: GPL-3.0-or-later
// A megabyte pasted into the terminal: it must be taken key by key in time
// proportional to its size, whether the keys are read or discarded.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/key_parser.h"

namespace veltrano {
namespace {

// Letters, cursor and function keys with and without modifiers, and typed characters.
std::string pastedMegabyte() {
  const std::string unit = "14.2\r\x1b[A\x1b[15;2~\xC3\xA9q\x1b[1;5D";
  std::string bytes;
  while (bytes.size() < 1'000'000) bytes += unit;
  return bytes;
}

// The terminal delivers the paste in reads of 4096 bytes; each is taken to the last whole key.
void BM_ParseMegabyteOfKeys(benchmark::State& state) {
  const std::string bytes = pastedMegabyte();
  std::int64_t keys = 0;
  for (auto _ : state) {
    KeyParser parser;
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      parser.feed(std::string_view(bytes).substr(at, 4096), 0);
      while (auto key = parser.nextWhole()) {
        benchmark::DoNotOptimize(key);
        ++keys;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.SetItemsProcessed(keys);
}
BENCHMARK(BM_ParseMegabyteOfKeys)->Unit(benchmark::kMillisecond);

// The whole paste arrives in one read before the first key is taken.
void BM_ParseMegabyteFedAtOnce(benchmark::State& state) {
  const std::string bytes = pastedMegabyte();
  for (auto _ : state) {
    KeyParser parser;
    parser.feed(bytes, 0);
    while (auto key = parser.nextWhole()) benchmark::DoNotOptimize(key);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseMegabyteFedAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrano
