// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands for the radio written a few at a time, so that little waits in the
// port ahead of the line (a radio that drops clear-to-send while it stores a
// channel gets no burst behind it), and so that what has left the port can be
// counted: the screen's bar, the end shown only once the last command has
// left, and a restore that says how many channels really went. What is still
// in the port is what the port says it holds or, where it cannot tell (a
// pseudo-terminal passes everything on at once), what a 4800-baud line would
// still be carrying: whichever is more.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/radio_line.h"

namespace veltrano {

class LinePacer {
 public:
  // About one channel (its emptying write and its own) waits in the port
  // while the next is written: the line never runs dry.
  static constexpr std::size_t queuedAhead = 48;

  explicit LinePacer(RadioLine& line) : line_(line) {}
  // Writes one item's commands (a channel: its commands one write each),
  // waiting first while more than `queuedAhead` characters are still in the
  // port.
  void send(const std::vector<std::string>& commands);
  // Waits until everything written has left the port: as long as the line
  // needs for it, and a second more at most (a radio that holds
  // clear-to-send low keeps the rest).
  void finish();
  // Items whose last character had left the port when it was last looked
  // at; after a failed port, what had left before it failed.
  int itemsOnLine() const;
  int itemsWritten() const { return static_cast<int>(ends_.size()); }
  // The most characters that were in the port ahead of the line.
  std::size_t mostInPort() const { return mostInPort_; }
  // Called whenever the count may have changed.
  std::function<void()> onProgress;

 private:
  std::size_t lookAtPort();
  void waitForLine(std::size_t downTo);

  RadioLine& line_;
  std::vector<std::size_t> ends_;  // characters written up to the end of each item
  std::size_t written_ = 0;
  std::size_t left_ = 0;  // characters known to have left the port
  std::size_t mostInPort_ = 0;
  std::int64_t lineBusyUntilUs_ = 0;
};

}  // namespace veltrano
