// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace veltrano::sim {

// The band noise and signals on the S-meter: a slow random walk over the
// meter's 0 to 30, the same for the same seed on every machine (the Mersenne
// twister's output is fixed by the C++ standard; no distribution is used).
class SMeterWalk {
 public:
  explicit SMeterWalk(std::uint32_t seed);
  int value() const { return value_; }
  // One step of the walk; gives the new value.
  int step();

 private:
  std::mt19937 generator_;
  int value_;
};

}  // namespace veltrano::sim
