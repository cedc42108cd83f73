// SPDX-License-Identifier: GPL-3.0-or-later
// A cable whose clear-to-send never rises, for the end-to-end tests: loaded
// into the program with LD_PRELOAD, it gives every pseudo-terminal the modem
// lines a serial adapter has, with RTS and DTR up as the program raises them
// and CTS held down, as a radio that is switched off (or a three-wire cable)
// leaves it.
#include <dlfcn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace {

using IoctlCall = int (*)(int, unsigned long, ...);

IoctlCall realIoctl() {
  static IoctlCall real = reinterpret_cast<IoctlCall>(::dlsym(RTLD_NEXT, "ioctl"));
  return real;
}

// A pseudo-terminal's slave: where the program's port is in the tests.
bool ptySlave(int fd) {
  char name[64];
  return ::ttyname_r(fd, name, sizeof name) == 0 && std::strncmp(name, "/dev/pts/", 9) == 0;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (ptySlave(fd)) {
    switch (request) {
      case TIOCMGET:
        *static_cast<int*>(argument) = TIOCM_RTS | TIOCM_DTR;
        return 0;
      case TIOCMBIS:
      case TIOCMBIC:
      case TIOCMSET:
        return 0;
      default:
        break;
    }
  }
  return realIoctl()(fd, request, argument);
}
