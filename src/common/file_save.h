// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a whole file so that it is never half-written: the lines go to a new
// file beside it, which is flushed to disk and only then renamed over the old
// one. A failed save leaves the old file as it was and nothing else behind,
// and is reported to the error handling in force as a write error.
//
// Appending so that what the file held stays and no half line is left: the
// new lines go to the end in one write and are flushed to disk before the
// append returns; a failed append (the close included) cuts the file back to
// the size it had and is reported as a write error as well.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace veltrano {

class Context;

// The save itself: throws PlatformError after cleaning up; `betweenSteps`
// runs before every file step.
void saveReplacing(FileSystem& files, const std::string& path, const std::vector<std::string>& lines,
                   const std::function<void()>& betweenSteps = {});

// True when the file was saved; false when the error handling carried on.
bool saveFileReplacing(Context& cx, const std::string& path, const std::vector<std::string>& lines);

// The append itself: throws PlatformError after taking back what it wrote.
// `cutFromEnd` bytes at the end of the file are cut off first (a mark that
// must not stand in front of the new lines).
void appendFlushed(FileSystem& files, const std::string& path, const std::string& bytes, std::uint64_t cutFromEnd = 0);

// True when the bytes are on disk at the end of the file (created when
// missing); false when the error handling carried on.
bool appendToFile(Context& cx, const std::string& path, const std::string& bytes, std::uint64_t cutFromEnd = 0);

}  // namespace veltrano
