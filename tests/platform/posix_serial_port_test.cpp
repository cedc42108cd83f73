// SPDX-License-Identifier: GPL-3.0-or-later
// The serial adapter on a pseudo-terminal standing in for the radio.
#include "platform/posix_serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/platform_error.h"
#include "platform/posix_device_users.h"
#include "platform/posix_port_lock.h"
#include "support/temp_directory.h"

namespace veltrano {
namespace {

using testing::TempDirectory;

// Checks the serial port adapter against a pseudo-terminal: the port opens the slave side while
// the test holds the master and plays the radio. PortTest gives the ports a lock directory of
// their own, so lock files can be read, planted and found gone. Where a second program is needed,
// OtherProcess forks a child that acts on the port and stays alive until its object is destroyed.
// Failures arrive as PlatformError, which kindOf and failureOf turn into values to compare.
struct PseudoTerminal {
  int master = -1;
  std::string slave;
  PseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal. The slave
    // cannot be opened until it has been granted and unlocked, so both come before its name is
    // handed out.
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    // ptsname returns storage that a later call may overwrite; the string keeps a copy.
    slave = ::ptsname(master);
  }
  // Closing the master hangs up the slave once no other process holds a copy; a forked child has
  // one until it closes it or ends.
  ~PseudoTerminal() {
    if (master >= 0) ::close(master);
  }
  std::string readAll() {
    std::string out;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    // Each round waits up to 200 ms, so silence, a hang-up or an error ends the reading. Four
    // bytes, the length of "AI1;", end it early and save the last wait.
    while (::poll(&p, 1, 200) > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
      if (out.size() >= 4) break;
    }
    return out;
  }
};

// An empty result means that the step went through; an exception of another type is not caught and
// fails the test.
std::optional<ErrorKind> kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlatformError& e) {
    return e.kind();
  }
  return std::nullopt;
}

// The message and not the kind, for tests that check whom it names; empty when nothing was thrown.
std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PlatformError& e) {
    return e.what();
  }
  return "";
}

// The lock files of the tests' ports go to a directory of their own.
struct PortTest : ::testing::Test {
  TempDirectory locks;
  PosixPortOptions options() const { return PosixPortOptions{true, {locks.path().string()}}; }
  std::string lockOf(const std::string& device) const { return locks / posix::lockFileName(device); }
};

// Another process that does something with the port and then waits until
// it is let go (the test's end).
class OtherProcess {
 public:
  template <class Act>
  explicit OtherProcess(Act act) {
    // Two pipes: through ready the child reports that act is done, and release_ holds the child
    // until the parent closes its end.
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(release_[1]);
      ::close(ready[0]);
      // This runs after the fork, so a descriptor opened here belongs to the child alone and stays
      // open, with any flock on it, until the child exits.
      act();
      char c = 1;
      [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
      // Nobody writes to this pipe: the read ends when the last write end closes, which is why the
      // child has closed its own copy above. _exit then skips the destructors of objects copied by
      // the fork, which would otherwise act on the parent's files.
      n = ::read(release_[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char c;
    // The constructor returns once act has finished, so a test can rely on its effect. Should the
    // child die first, the read sees the end of the pipe and does not hang.
    [[maybe_unused]] ssize_t n = ::read(ready[0], &c, 1);
    ::close(ready[0]);
  }
  // The pipe must be closed before the wait, or both processes would wait for each other. After
  // waitpid the child is gone entirely, so its id counts as that of an ended process.
  ~OtherProcess() {
    ::close(release_[1]);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

TEST_F(PortTest, WritesBytesUnchangedAndTakesWhatArrives) {
  PseudoTerminal pty;
  PosixSerialPort port(options());
  port.open(pty.slave);
  port.write("AI1;");
  EXPECT_EQ(pty.readAll(), "AI1;");
  ASSERT_EQ(::write(pty.master, "IF;\n", 4), 4);
  pollfd p{port.fd(), POLLIN, 0};
  // Bytes written to the master may take a moment to reach the slave, so the test waits for them
  // before counting.
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  EXPECT_EQ(port.waiting(), 4u);
  EXPECT_EQ(port.takeAll(), "IF;\n");  // raw: no line-end translation
  EXPECT_EQ(port.waiting(), 0u);
}

TEST_F(PortTest, LineSettingsAreRaw4800EightBitsTwoStops) {
  PseudoTerminal pty;
  PosixSerialPort port(options());
  port.open(pty.slave);
  termios tio{};
  ASSERT_EQ(::tcgetattr(port.fd(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), B4800);
  // CSIZE is a mask over several bits, so the masked field is compared as a whole.
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(tio.c_cflag & CSTOPB);
  EXPECT_FALSE(tio.c_cflag & PARENB);
  // With CLOCAL the line ignores the modem's carrier signal, so a missing carrier is not taken for
  // a hang-up.
  EXPECT_TRUE(tio.c_cflag & CLOCAL);
  EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
}

TEST_F(PortTest, APortInUseCannotBeOpenedTwice) {
  PseudoTerminal pty;
  PosixSerialPort first(options()), second(options());
  first.open(pty.slave);
  // Both ports are in one process, so its id cannot tell them apart. Which kind of error comes is
  // left open here.
  EXPECT_NE(kindOf([&] { second.open(pty.slave); }), std::nullopt);
  first.close();
  EXPECT_EQ(kindOf([&] { second.open(pty.slave); }), std::nullopt);  // closing gives the port back
}

TEST_F(PortTest, MissingDeviceAndNonTerminalAreRefused) {
  PosixSerialPort port(options());
  EXPECT_EQ(kindOf([&] { port.open("/nonexistent/ttyUSB9"); }), ErrorKind::noSuchDevice);
  // /dev/null exists and opens, but it has no terminal settings, so it gets a different kind from
  // a missing device.
  EXPECT_EQ(kindOf([&] { port.open("/dev/null"); }), ErrorKind::otherFailure);
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PortTest, RadioThatGoesAwayIsALinkFailure) {
  auto pty = std::make_unique<PseudoTerminal>();
  PosixSerialPort port(options());
  port.open(pty->slave);
  pty.reset();  // the other end is gone, as when the adapter is unplugged
  EXPECT_EQ(kindOf([&] { port.waiting(); }), ErrorKind::deviceGone);
}

TEST_F(PortTest, TheLineIsLeftAsItWasFound) {
  PseudoTerminal pty;
  {
    // Gives the line settings unlike the port's own, 9600 baud with line editing and echo, so that
    // a port that restored nothing would show. They outlast this descriptor because the master
    // stays open.
    const int other = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    termios tio{};
    ASSERT_EQ(::tcgetattr(other, &tio), 0);
    tio.c_lflag |= ICANON | ECHO;
    ::cfsetospeed(&tio, B9600);
    ::cfsetispeed(&tio, B9600);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &tio), 0);
    ::close(other);
  }
  PosixSerialPort port(options());
  port.open(pty.slave);
  port.close();
  const int after = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  termios tio{};
  ASSERT_EQ(::tcgetattr(after, &tio), 0);
  ::close(after);
  EXPECT_EQ(::cfgetospeed(&tio), B9600);
  EXPECT_TRUE(tio.c_lflag & ICANON);
  EXPECT_TRUE(tio.c_lflag & ECHO);
}

TEST_F(PortTest, APseudoTerminalHasNoModemLinesAndSoNoHandshake) {
  PseudoTerminal pty;
  PosixSerialPort port(options());
  port.open(pty.slave);
  // The lock file's full path is part of the line, and closing the port empties it.
  EXPECT_EQ(port.opening().line,
            "no modem lines (a pseudo-terminal): no hardware handshake, lock " + lockOf(pty.slave));
  termios tio{};
  ASSERT_EQ(::tcgetattr(port.fd(), &tio), 0);
  EXPECT_FALSE(tio.c_cflag & CRTSCTS);
  EXPECT_TRUE(port.clearToSend());  // nothing to wait for
  port.write("AI1;");
  EXPECT_EQ(pty.readAll(), "AI1;");
  port.close();
  EXPECT_EQ(port.opening().line, "");
}

TEST_F(PortTest, TheLockFileHoldsTheProgramsIdWhileThePortIsOpen) {
  PseudoTerminal pty;
  PosixSerialPort port(options());
  port.open(pty.slave);
  char expected[16];
  // The id is right-aligned in ten places and ends with a newline: 1234 is written as six blanks,
  // 1234 and the newline, 11 bytes in all.
  std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
  EXPECT_EQ(locks.read(posix::lockFileName(pty.slave)), expected);
  port.close();
  EXPECT_EQ(::access(lockOf(pty.slave).c_str(), F_OK), -1);
}

TEST_F(PortTest, ALockFileOfALiveProcessIsHonouredAndAStaleOneTakenOver) {
  PseudoTerminal pty;
  {
    // The child does nothing to the port; its being alive is what makes the planted lock file
    // count.
    OtherProcess holder([] {});
    locks.write(posix::lockFileName(pty.slave), std::to_string(holder.pid()) + "\n");
    PosixSerialPort port(options());
    EXPECT_EQ(failureOf([&] { port.open(pty.slave); }), pty.slave + ": in use by " + posix::processText(holder.pid()) +
                                                            ", its lock file " + posix::lockFileName(pty.slave));
    EXPECT_EQ(kindOf([&] { port.open(pty.slave); }), ErrorKind::deviceInUse);
    EXPECT_FALSE(port.isOpen());
    // A refused open must leave the other program's lock file in place.
    EXPECT_TRUE(locks.read(posix::lockFileName(pty.slave)).starts_with(std::to_string(holder.pid())));
  }
  // The holder has ended: its lock is stale.
  PosixSerialPort port(options());
  EXPECT_EQ(kindOf([&] { port.open(pty.slave); }), std::nullopt);
  port.close();
  // So is one with this process's own id, left by an earlier process that
  // had it (a container gives the same ids at each start).
  locks.write(posix::lockFileName(pty.slave), std::to_string(::getpid()) + "\n");
  EXPECT_EQ(kindOf([&] { port.open(pty.slave); }), std::nullopt);
}

TEST_F(PortTest, AnotherProgramsHoldOnThePortNamesIt) {
  PseudoTerminal pty;
  // The child drops the master it inherited, as a process holding that would pass for the line's
  // other end and not for another user of the port.
  OtherProcess holder([&] {
    ::close(pty.master);
    const int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ::flock(fd, LOCK_EX);
  });
  // No lock directory is given, so the holder has to be found through its flock, and the message
  // names no lock file.
  PosixSerialPort port(PosixPortOptions{true, {}});
  EXPECT_EQ(failureOf([&] { port.open(pty.slave); }), pty.slave + ": in use by " + posix::processText(holder.pid()));
  EXPECT_EQ(kindOf([&] { port.open(pty.slave); }), ErrorKind::deviceInUse);
}

TEST_F(PortTest, AnotherProcessWithThePortOpenIsNamedButTheLinesOtherEndIsNot) {
  PseudoTerminal pty;
  {
    // A child holding the pseudo-terminal's other end (as a relay or the
    // simulated radio does) is the line itself.
    OtherProcess otherEnd([&] { [[maybe_unused]] int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY); });
    // The child has the slave open too, yet because it kept the inherited master it is not
    // reported.
    PosixSerialPort port(options());
    port.open(pty.slave);
    EXPECT_EQ(port.opening().sharedWith, "");
  }
  OtherProcess reader([&] {
    ::close(pty.master);
    [[maybe_unused]] int fd = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
  });
  PosixSerialPort port(options());
  // Another process having the port open without a lock does not prevent opening; it is merely
  // named in sharedWith.
  port.open(pty.slave);
  EXPECT_EQ(port.opening().sharedWith, posix::processText(reader.pid()));
}

TEST(DeviceUsers, TheFlockHolderIsReadFromTheKernelsTable) {
  const char* table =
      "1: POSIX  ADVISORY  WRITE 400 00:1e:3 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 500 00:1e:4 0 EOF\n"
      "2: -> FLOCK  ADVISORY  WRITE 600 00:1e:3 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 8742 00:1e:3 0 EOF\n";
  EXPECT_EQ(posix::flockHolderInTable(table, 0x00, 0x1e, 3), 8742);
  EXPECT_EQ(posix::flockHolderInTable(table, 0x00, 0x1e, 4), 500);
  EXPECT_EQ(posix::flockHolderInTable(table, 0x00, 0x1f, 3), std::nullopt);
  EXPECT_EQ(posix::flockHolderInTable("", 0, 0x1e, 3), std::nullopt);
}

TEST(DeviceUsers, LockFilesAreNamedAfterTheDeviceItself) {
  EXPECT_EQ(posix::lockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
  EXPECT_EQ(posix::lockFileName("/dev/pts/5"), "LCK..5");
  // rfind from position 0 tests the beginning alone, as the program name in the brackets depends
  // on how the test was built.
  EXPECT_EQ(posix::processText(::getpid()).rfind("process " + std::to_string(::getpid()) + " (", 0), 0u);
}

}  // namespace
}  // namespace veltrano
