// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands for the radio written a few at a time, so that the screen can tell
// how many have left the port for the line and the end is shown only once the
// last one has. What is still in the port is what the port says it holds or,
// where it cannot tell (a pseudo-terminal passes everything on at once), what
// a 4800-baud line would still be carrying: whichever is more.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrano {

class Context;

class LinePacer {
 public:
  explicit LinePacer(Context& cx);
  // Writes one item's commands (a channel: its commands one write each),
  // waiting first while more than about one item is still in the port.
  void send(const std::vector<std::string>& commands);
  // Waits until everything written has left the port: as long as the line
  // needs for it, and a second more at most.
  void finish();
  // Items whose last character has left the port.
  int itemsOnLine();
  int itemsWritten() const { return static_cast<int>(ends_.size()); }
  // Called whenever the count may have changed.
  std::function<void()> onProgress;

 private:
  std::size_t stillInPort();
  void waitForLine(std::size_t downTo);

  Context& cx_;
  std::vector<std::size_t> ends_;  // characters written up to the end of each item
  std::size_t written_ = 0;
  std::int64_t lineBusyUntilUs_ = 0;
};

}  // namespace veltrano
