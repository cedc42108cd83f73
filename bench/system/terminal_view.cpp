// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_view.h"

#include <unistd.h>

#include <cerrno>

#include "ptys.h"

namespace bench {

// Drains the program's output into the emulated screen and formats frequencies for comparison with
// it. The read loop ends only when a read returns nothing or fails, so the descriptor must be
// non-blocking. The callback runs after feed and therefore sees the new text.
void TerminalView::act(const pollfd* results, Ns now) {
  if ((results[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || errno == EIO) closed_ = true;
      break;
    }
    bytes_ += n;
    lastOutputAt_ = now;
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (onOutput) onOutput(now);
  }
}

void TerminalView::type(const std::string& keys) { writeAll(fd_, keys); }

std::string frequencyField(const VtScreen& screen) { return screen.text(4, 48, 10); }

std::string frequencyFieldFor(long hz) {
  // 10-Hz units with two decimals: " 14.195.00", "  7.050.00"
  const long tenHz = hz / 10;
  // For 7050000 Hz the padded digits are " 705000", split into " 7", "050" and "00", then padded
  // to "  7.050.00".
  std::string digits = std::to_string(tenHz);
  while (digits.size() < 7) digits = " " + digits;
  const std::string mhz = digits.substr(0, digits.size() - 5);
  const std::string khz = digits.substr(digits.size() - 5, 3);
  const std::string rest = digits.substr(digits.size() - 2);
  std::string field = mhz + "." + khz + "." + rest;
  while (field.size() < 10) field = " " + field;
  return field;
}

}  // namespace bench
