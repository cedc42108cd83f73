// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time on the monotonic clock, in nanoseconds, and the pace of the radio's line.
#include <time.h>

#include <cstdint>

namespace bench {

using Ns = std::int64_t;
inline constexpr Ns kMs = 1'000'000;
inline constexpr Ns kSecond = 1'000'000'000;
// One character at 4800 baud: start bit, eight data bits, two stop bits.
inline constexpr Ns kCharacterNs = 11 * kSecond / 4800;

inline Ns nowNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Ns>(ts.tv_sec) * kSecond + ts.tv_nsec;
}

inline double toMs(Ns ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace bench
