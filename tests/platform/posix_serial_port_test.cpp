// SPDX-License-Identifier: GPL-3.0-or-later
// The serial adapter on a pseudo-terminal standing in for the radio.
#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/platform_error.h"

namespace veltrano {
namespace {

struct PseudoTerminal {
  int master = -1;
  std::string slave;
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    slave = ::ptsname(master);
  }
  ~PseudoTerminal() {
    if (master >= 0) ::close(master);
  }
  std::string readAll() {
    std::string out;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
      if (out.size() >= 4) break;
    }
    return out;
  }
};

int errorClassOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlatformError& e) {
    return e.errorClass();
  }
  return 0;
}

TEST(PosixSerialPort, WritesBytesUnchangedAndTakesWhatArrives) {
  PseudoTerminal pty;
  PosixSerialPort port;
  port.open(pty.slave);
  port.write("AI1;");
  EXPECT_EQ(pty.readAll(), "AI1;");
  ASSERT_EQ(::write(pty.master, "IF;\n", 4), 4);
  pollfd p{port.fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  EXPECT_EQ(port.waiting(), 4u);
  EXPECT_EQ(port.takeAll(), "IF;\n");  // raw: no line-end translation
  EXPECT_EQ(port.waiting(), 0u);
}

TEST(PosixSerialPort, LineSettingsAreRaw4800EightBitsTwoStops) {
  PseudoTerminal pty;
  PosixSerialPort port;
  port.open(pty.slave);
  termios tio{};
  ASSERT_EQ(::tcgetattr(port.fd(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B4800);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(tio.c_cflag & CSTOPB);
  EXPECT_FALSE(tio.c_cflag & PARENB);
  EXPECT_TRUE(tio.c_cflag & CLOCAL);
  EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
}

TEST(PosixSerialPort, APortInUseCannotBeOpenedTwice) {
  PseudoTerminal pty;
  PosixSerialPort first, second;
  first.open(pty.slave);
  EXPECT_NE(errorClassOf([&] { second.open(pty.slave); }), 0);
  first.close();
  EXPECT_EQ(errorClassOf([&] { second.open(pty.slave); }), 0);  // closing gives the port back
}

TEST(PosixSerialPort, MissingDeviceAndNonTerminalAreRefused) {
  PosixSerialPort port;
  EXPECT_EQ(errorClassOf([&] { port.open("/nonexistent/ttyUSB9"); }), errorClass::deviceUnavailable);
  EXPECT_EQ(errorClassOf([&] { port.open("/dev/null"); }), errorClass::badFileName);
  EXPECT_FALSE(port.isOpen());
}

TEST(PosixSerialPort, RadioThatGoesAwayIsALinkFailure) {
  auto pty = std::make_unique<PseudoTerminal>();
  PosixSerialPort port;
  port.open(pty->slave);
  pty.reset();  // the other end is gone, as when the adapter is unplugged
  EXPECT_EQ(errorClassOf([&] { port.waiting(); }), errorClass::deviceFault);
}

}  // namespace
}  // namespace veltrano
