// SPDX-License-Identifier: GPL-3.0-or-later
// A cable whose clear-to-send the test holds down, for the end-to-end tests:
// loaded into the program with LD_PRELOAD, it gives every pseudo-terminal the
// modem lines a serial adapter has, with RTS and DTR up as the program raises
// them and CTS as the file named by VELTRANO_CTS_FILE says ("1" up, anything
// else down); without that variable CTS never rises, as a radio that is
// switched off (or a three-wire cable) leaves it. On the radio's port (the
// terminal the program asked for its modem lines) what is written while CTS
// is down waits here, as it waits in a real port with the RTS/CTS handshake
// on, and goes to the radio once CTS rises; TIOCOUTQ counts it, and tcflush
// with TCOFLUSH throws it away.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

template <class Call>
Call real(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}
using IoctlCall = int (*)(int, unsigned long, ...);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using CloseCall = int (*)(int);
using FlushCall = int (*)(int, int);

IoctlCall realIoctl() {
  static IoctlCall call = real<IoctlCall>("ioctl");
  return call;
}
WriteCall realWrite() {
  static WriteCall call = real<WriteCall>("write");
  return call;
}
CloseCall realClose() {
  static CloseCall call = real<CloseCall>("close");
  return call;
}

// A pseudo-terminal's slave: where the program's port is in the tests.
bool ptySlave(int fd) {
  char name[64];
  return ::ttyname_r(fd, name, sizeof name) == 0 && std::strncmp(name, "/dev/pts/", 9) == 0;
}

bool ctsUp() {
  const char* file = ::getenv("VELTRANO_CTS_FILE");
  if (!file) return false;
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char c = 0;
  const bool up = ::read(fd, &c, 1) == 1 && c == '1';
  realClose()(fd);
  return up;
}

// Whether the port runs with the RTS/CTS handshake: without it, the line
// does not wait for CTS.
bool heldByHandshake(int fd) {
  termios line{};
  return ::tcgetattr(fd, &line) == 0 && (line.c_cflag & CRTSCTS) != 0;
}

// The radio's port and what waits in it for clear-to-send; a thread passes
// it on once CTS rises, looking while anything waits.
struct HeldLine {
  std::mutex lock;
  std::condition_variable waiting;
  int port = -1;
  std::string held;

  void passOn() {
    if (!held.empty() && port >= 0 && ctsUp()) {
      realWrite()(port, held.data(), held.size());
      held.clear();
    }
  }
  void watch() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      waiting.wait(hold, [&] { return !held.empty(); });
      passOn();
      if (!held.empty()) waiting.wait_for(hold, std::chrono::milliseconds(20));
    }
  }
};

HeldLine& line() {
  static HeldLine* held = [] {
    auto* h = new HeldLine;
    std::thread([h] { h->watch(); }).detach();
    return h;
  }();
  return *held;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (ptySlave(fd)) {
    switch (request) {
      case TIOCMGET: {
        HeldLine& l = line();
        std::lock_guard<std::mutex> hold(l.lock);
        l.port = fd;
        *static_cast<int*>(argument) = TIOCM_RTS | TIOCM_DTR | (ctsUp() ? TIOCM_CTS : 0);
        return 0;
      }
      case TIOCMBIS:
      case TIOCMBIC:
      case TIOCMSET:
        return 0;
      case TIOCOUTQ: {
        const int result = realIoctl()(fd, request, argument);
        HeldLine& l = line();
        std::lock_guard<std::mutex> hold(l.lock);
        if (result == 0 && fd == l.port) *static_cast<int*>(argument) += static_cast<int>(l.held.size());
        return result;
      }
      default:
        break;
    }
  }
  return realIoctl()(fd, request, argument);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  HeldLine& l = line();
  {
    std::lock_guard<std::mutex> hold(l.lock);
    if (fd == l.port && heldByHandshake(fd) && (!l.held.empty() || !ctsUp())) {
      l.held.append(static_cast<const char*>(bytes), count);
      l.waiting.notify_one();
      return static_cast<ssize_t>(count);
    }
  }
  return realWrite()(fd, bytes, count);
}

extern "C" int tcflush(int fd, int queue) {
  HeldLine& l = line();
  {
    std::lock_guard<std::mutex> hold(l.lock);
    if (fd == l.port && queue != TCIFLUSH) l.held.clear();
  }
  static FlushCall call = real<FlushCall>("tcflush");
  return call(fd, queue);
}

extern "C" int close(int fd) {
  HeldLine& l = line();
  {
    std::lock_guard<std::mutex> hold(l.lock);
    if (fd == l.port) {
      l.port = -1;
      l.held.clear();
    }
  }
  return realClose()(fd);
}
