// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptor owner and the EINTR helper every adapter uses.
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace veltrano {
namespace {

// Tries the descriptor owner on a real pipe and the retry helper on calls that set errno by hand;
// fcntl fails on a closed number, which shows a close from outside.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(UniqueFd, ClosesOnEveryWayOutAndOnlyOnce) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    UniqueFd read(ends[0]);
    UniqueFd moved = std::move(read);
    EXPECT_FALSE(read.valid());
    EXPECT_EQ(moved.get(), ends[0]);
    EXPECT_TRUE(isOpen(ends[0]));
  }
  // The test has opened nothing since, so the number cannot stand for a new descriptor.
  EXPECT_FALSE(isOpen(ends[0]));
  UniqueFd write(ends[1]);
  EXPECT_EQ(write.closeReporting(), 0);
  EXPECT_FALSE(write.valid());
  EXPECT_FALSE(isOpen(ends[1]));
  EXPECT_EQ(write.closeReporting(), 0);  // nothing left to close
}

TEST(RetryOnEintr, TakesUpACallASignalCutShortAndReturnsAnyOtherFailure) {
  int calls = 0;
  // Fails with EINTR on calls 1 and 2 and returns 7 on call 3.
  const auto interruptedTwice = [&] {
    ++calls;
    if (calls <= 2) {
      errno = EINTR;
      return -1;
    }
    return 7;
  };
  EXPECT_EQ(retryOnEintr(interruptedTwice), 7);
  EXPECT_EQ(calls, 3);

  calls = 0;
  EXPECT_EQ(retryOnEintr([&] {
              ++calls;
              errno = EIO;
              return -1;
            }),
            -1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errno, EIO);
}

}  // namespace
}  // namespace veltrano
