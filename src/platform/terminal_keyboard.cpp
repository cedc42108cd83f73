// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "platform/clock.h"
#include "platform/unique_fd.h"

namespace veltrano {

std::string TerminalKeyboard::readKey() {
  // Keys typed ahead and already read come first, without asking the terminal.
  if (auto key = parser_.nextWhole()) return *key;
  // Take whatever the terminal has sent, without waiting.
  pollfd p{STDIN_FILENO, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    char buf[4096];
    const ssize_t n = retryOnEintr([&] { return ::read(STDIN_FILENO, buf, sizeof buf); });
    if (n == 0) {
      ::raise(SIGHUP);  // the terminal has gone: end as on a hang-up
      break;
    }
    if (n < 0) break;
    parser_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock_.monotonicMs());
  }
  auto key = parser_.next(clock_.monotonicMs());
  return key ? *key : std::string();
}

int TerminalKeyboard::fd() const { return STDIN_FILENO; }

int TerminalKeyboard::msUntilKeyDue() const { return parser_.msUntilDue(clock_.monotonicMs()); }

}  // namespace veltrano
