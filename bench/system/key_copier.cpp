// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's yardstick for a key's way to the radio: a minimal program that
// reads each key from its terminal and writes it straight to the port. What
// it needs is what the terminal and the port cost by themselves.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int port = ::open(argv[1], O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (port < 0) return 1;
  termios tio{};
  ::tcgetattr(STDIN_FILENO, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &tio);
  // Ready: the bench waits for this before it types.
  [[maybe_unused]] ssize_t said = ::write(STDOUT_FILENO, "ready", 5);
  char buffer[256];
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0) continue;
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return 0;
    if (::write(port, buffer, static_cast<std::size_t>(n)) < 0) return 1;
  }
}
