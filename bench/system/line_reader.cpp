// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's yardstick for a flood of characters: a minimal program that
// waits for each character on a port and reads it, and does nothing else.
// What it needs is what the wake-ups and the reads cost by themselves.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int port = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (port < 0) return 1;
  termios tio{};
  ::tcgetattr(port, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(port, TCSANOW, &tio);
  char buffer[4096];
  for (;;) {
    pollfd p{port, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) continue;
    if ((p.revents & (POLLHUP | POLLERR)) != 0) return 0;
    [[maybe_unused]] const ssize_t n = ::read(port, buffer, sizeof buffer);
  }
}
