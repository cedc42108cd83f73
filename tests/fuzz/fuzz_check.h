// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check that holds in every build of a fuzz target (assert() is gone in
// release builds): on failure it names the condition and aborts, which the
// fuzzer and the replay runner both report as a crash.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
