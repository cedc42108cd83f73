// SPDX-License-Identifier: GPL-3.0-or-later
// The radio on a real pseudo-terminal, opened the way the program opens its
// serial port: raw, 4800 8N2, read with poll().

#include "sim/embedded_radio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/unique_fd.h"

namespace veltrano::sim {
namespace {

UniqueFd openLikeTheProgram(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    return fd;
  }
  termios settings{};
  ::tcgetattr(fd.get(), &settings);
  ::cfmakeraw(&settings);
  settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
  ::cfsetispeed(&settings, B4800);
  ::cfsetospeed(&settings, B4800);
  ::tcsetattr(fd.get(), TCSANOW, &settings);
  return fd;
}

// Reads until `count` replies (";") have arrived or five seconds pass.
std::string readReplies(int fd, int count) {
  std::string text;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::count(text.begin(), text.end(), ';') < count && std::chrono::steady_clock::now() < giveUp) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN) != 0) {
      char buffer[256];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  return text;
}

// Whether the port is still held for one program alone (TIOCEXCL, as the
// program holds it); the radio gives it free once it has seen that program
// close. Asked through a descriptor of our own, opened and closed at once.
bool heldForOneProgram(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;  // refused: held (root is let in and asks)
  int exclusive = 0;
  const bool held = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
  ::close(fd);
  return held;
}

SimulatorOptions fast() {
  SimulatorOptions options;
  options.line.pacing = false;
  options.line.latency = Millis(0);
  return options;
}

TEST(EmbeddedRadio, AnswersThroughThePseudoTerminalUnchanged) {
  EmbeddedRadio radio(fast());
  radio.start();
  const UniqueFd port = openLikeTheProgram(radio.devicePath());
  ASSERT_TRUE(port.valid());
  const std::string poll = "AI1;FL;PT;SL; SH;\r\nid;";
  ASSERT_EQ(::write(port.get(), poll.data(), poll.size()), static_cast<ssize_t>(poll.size()));
  EXPECT_EQ(readReplies(port.get(), 5), "FL007007;PT04;SL00;SH00;ID009;");
}

TEST(EmbeddedRadio, SurvivesTheProgramClosingAndReopeningThePort) {
  EmbeddedRadio radio(fast());
  radio.start();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const UniqueFd port = openLikeTheProgram(radio.devicePath());
    ASSERT_TRUE(port.valid());
    ASSERT_EQ(::write(port.get(), "ID;", 3), 3);
    EXPECT_EQ(readReplies(port.get(), 1), "ID009;");
  }
}

TEST(EmbeddedRadio, ACommandWrittenJustBeforeClosingStillArrives) {
  EmbeddedRadio radio(fast());
  radio.start();
  {
    const UniqueFd port = openLikeTheProgram(radio.devicePath());
    ASSERT_EQ(::write(port.get(), "FA00007000000;", 14), 14);
  }
  const UniqueFd port = openLikeTheProgram(radio.devicePath());
  ASSERT_EQ(::write(port.get(), "FA;", 3), 3);
  EXPECT_EQ(readReplies(port.get(), 1), "FA00007000000;");
}

TEST(EmbeddedRadio, WhatTheRadioHadStillToSendIsLostWhenTheProgramCloses) {
  EmbeddedRadio radio(fast());
  radio.start();
  {
    const UniqueFd port = openLikeTheProgram(radio.devicePath());
    ASSERT_EQ(::ioctl(port.get(), TIOCEXCL), 0);
    ASSERT_EQ(::write(port.get(), "ID;", 3), 3);
  }
  // The next program comes once the radio has seen the last one go, as a
  // person starts it a moment later.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (heldForOneProgram(radio.devicePath()) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(heldForOneProgram(radio.devicePath()));
  const UniqueFd port = openLikeTheProgram(radio.devicePath());
  ASSERT_EQ(::write(port.get(), "FA;", 3), 3);
  EXPECT_EQ(readReplies(port.get(), 1), "FA00014195000;");
}

TEST(EmbeddedRadio, StopsAndStartsAgain) {
  EmbeddedRadio radio(fast());
  radio.start();
  EXPECT_TRUE(radio.running());
  radio.stop();
  EXPECT_FALSE(radio.running());
  radio.start();
  const UniqueFd port = openLikeTheProgram(radio.devicePath());
  ASSERT_EQ(::write(port.get(), "ID;", 3), 3);
  EXPECT_EQ(readReplies(port.get(), 1), "ID009;");
}

}  // namespace
}  // namespace veltrano::sim
