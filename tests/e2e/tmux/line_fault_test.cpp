// SPDX-License-Identifier: GPL-3.0-or-later
// The serial line as real adapters and radios behave: between the program
// and the simulated radio a relay (tests/e2e/relay) loses, garbles, holds
// back and refuses the radio's bytes, falls silent as a radio switched off,
// and goes away as an unplugged USB adapter, coming back under the same
// /dev/serial/by-id style name. The program says each on its screen, keeps
// the line calm, and takes the port back by itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "radio_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One line to a rig server on the loopback and its answer, up to the line
// end that ends it; empty if nothing came within a few seconds.
std::string askRigServer(int port, const std::string& line) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<std::uint16_t>(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      ::write(fd, (line + "\n").data(), line.size() + 1) == static_cast<ssize_t>(line.size() + 1)) {
    const auto deadline = Clock::now() + Millis(5000);
    while (answer.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

// A TCP port on the loopback that nobody listens on just now.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  ::close(fd);
  return ntohs(at.sin_port);
}

// The CPU time a process has used, in clock ticks (utime + stime).
long cpuTicks(int pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

class LineFaults : public VeltranoTest {
 protected:
  void TearDown() override {
    relay_.stop();
    for (const std::string& lock : locks_) ::unlink(lock.c_str());
    VeltranoTest::TearDown();
  }

  // The relay's port as the program opens it: a by-id style name.
  std::string port() const { return directory() + "/by-id/usb-Relay_TS850_Cable_0001-if00-port0"; }
  std::string relayLog() const { return readFile(directory() + "/relay.log"); }

  // The simulated radio, then the relay in front of it with the given
  // faults; waits until the relay's device is there.
  ::testing::AssertionResult startLine(const std::vector<std::string>& faults = {}) {
    if (auto r = startRadio(); !r) return r;
    fs::create_directories(directory() + "/by-id");
    std::vector<std::string> argv{VELTRANO_E2E_RELAY,
                                  "--radio",
                                  radioLink(),
                                  "--link",
                                  port(),
                                  "--link",
                                  directory() + "/ttyRELAY",
                                  "--control",
                                  directory() + "/relay.ctl"};
    argv.insert(argv.end(), faults.begin(), faults.end());
    if (!relay_.start(argv, directory() + "/relay.log")) return ::testing::AssertionFailure() << "no relay";
    return waitForRelay(1);
  }
  // Waits until the relay has said "ready" this many times in all.
  ::testing::AssertionResult waitForRelay(int times) {
    const auto deadline = Clock::now() + kScreenTimeout;
    while (Clock::now() < deadline) {
      const std::string log = relayLog();
      int ready = 0;
      for (std::size_t at = 0; (at = log.find(" ready ", at)) != std::string::npos; ++at) ++ready;
      if (ready >= times && fs::exists(port())) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(Millis(10));
    }
    return ::testing::AssertionFailure() << "the relay did not come up: " << relayLog();
  }
  // A change of the line while it runs, once the relay has taken it.
  void control(const std::string& line) {
    std::ofstream(directory() + "/relay.ctl") << line << "\n";
    const auto deadline = Clock::now() + kScreenTimeout;
    while (relayLog().find("done: " + line) == std::string::npos && Clock::now() < deadline)
      std::this_thread::sleep_for(Millis(10));
  }
  // What the program wrote, batch by batch, with the relay's time of each.
  struct Written {
    long long atMs;
    std::string text;
  };
  std::vector<Written> written() const {
    std::vector<Written> out;
    std::istringstream lines(relayLog());
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(" pc: ");
      if (at != std::string::npos) out.push_back({std::atoll(line.c_str()), line.substr(at + 5)});
    }
    return out;
  }
  long long relayNowMs() const {
    const std::vector<Written> w = written();
    return w.empty() ? 0 : w.back().atMs;
  }
  // A lock file this test made, removed at its end.
  void lockFile(const std::string& path, const std::string& content) {
    std::ofstream(path) << content;
    locks_.push_back(path);
  }
  std::string realPort() const { return fs::canonical(port()).string(); }

  ChildProcess relay_;
  std::vector<std::string> locks_;
};

const std::string radioSilent = " RADIO NOT ANSWERING - IS IT ON? CHECK THE CABLE AND ITS BAUD RATE (4800) ";
const std::string radioRefuses = " RADIO REFUSES THE PROGRAM'S COMMANDS - CHECK: TS-850S? 4800 BAUD? ITS MENU? ";
const std::string noClearToSend = " RADIO NOT ANSWERING, NO CLEAR-TO-SEND - IS IT ON? 3-WIRE CABLE: --no-handshake";

::testing::AssertionResult rowFourteenEmpty(TmuxSession& screen) {
  return screen.waitUntil("row 14 empty and the radio on the screen", [](const ScreenCapture& s) {
    return s.text(14).find_first_not_of(' ') == std::string::npos && s.text(4, 39, 9) == "VFO A  - " &&
           frequencyFromField(s.text(4, 48, 10)) > 0;
  });
}

TEST_F(LineFaults, ARadioThatRefusesEverythingIsSaidAndTheLineStaysCalm) {
  ASSERT_TRUE(startLine({"--refuse"}));
  ASSERT_TRUE(startProgramWatched({"--com1", port()}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{14, 1, radioRefuses}}));
  // Two seconds on: the program asks again at a calm pace and sleeps between.
  const long long from = relayNowMs();
  const long ticks = cpuTicks(programPid());
  const auto deadline = Clock::now() + kScreenTimeout;
  while (relayNowMs() < from + 2000 && Clock::now() < deadline) std::this_thread::sleep_for(Millis(50));
  int writes = 0;
  for (const Written& w : written()) writes += w.atMs > from && w.atMs <= from + 2000;
  EXPECT_LE(writes, 4) << relayLog().substr(0, 4000);
  EXPECT_LE(cpuTicks(programPid()) - ticks, 20);
}

TEST_F(LineFaults, ARadioSilentFromTheStartIsSaidAndTheScreenComesBackByItself) {
  ASSERT_TRUE(startLine({"--silent"}));
  ASSERT_TRUE(startProgram({"--com1", port()}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen({{14, 1, radioSilent}, {12, 28, "KENWOOD VELTRANO"}}));
  control("silent off");
  // No key: the program keeps asking, and the radio's answer fills the screen.
  ASSERT_TRUE(rowFourteenEmpty(screen()));
}

TEST_F(LineFaults, ARadioThatFallsSilentIsSaidAndTheRigServerAnswersErrors) {
  const int rigPort = freePort();
  ASSERT_TRUE(startLine());
  ASSERT_TRUE(startProgram({"--com1", port(), "--rig-server", std::to_string(rigPort)}));
  ASSERT_TRUE(chooseComPort1());
  EXPECT_EQ(askRigServer(rigPort, "f"), "14195000\n");
  control("silent on");
  screen().press("Up");
  ASSERT_TRUE(screen().waitForScreen({{14, 1, radioSilent}}));
  EXPECT_EQ(askRigServer(rigPort, "f"), "RPRT -5\n");
  control("silent off");
  ASSERT_TRUE(rowFourteenEmpty(screen()));
  EXPECT_EQ(askRigServer(rigPort, "f").back(), '\n');
}

TEST_F(LineFaults, AnUnpluggedAdapterComesBackByItselfAndTheDialogStays) {
  const int rigPort = freePort();
  ASSERT_TRUE(startLine());
  ASSERT_TRUE(startProgram({"--com1", port(), "--rig-server", std::to_string(rigPort)}));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(openDialog("M-e", 2, "ENTER CALLSIGN :"));
  screen().type("W1AW");
  ASSERT_TRUE(screen().waitForScreen({{13, 2, "ENTER CALLSIGN : W1AW"}}));
  control("unplug 2000");
  // The device named, the dialog and what was typed as they were.
  const std::string gone = port().substr(port().size() - 30) + " HAS GONE - OPENING IT AGAIN EVERY SECOND ";
  ASSERT_TRUE(screen().waitForScreen({{14, 0, gone}, {13, 2, "ENTER CALLSIGN : W1AW"}}));
  EXPECT_EQ(askRigServer(rigPort, "f"), "RPRT -6\n");
  EXPECT_EQ(askRigServer(rigPort, "T 1"), "RPRT -6\n");
  // Back under the same name: opened again without a key.
  ASSERT_TRUE(waitForRelay(2));
  ASSERT_TRUE(rowFourteenEmpty(screen()));
  EXPECT_TRUE(waitForTrace("AI1;if;"));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 2, "Signal Report (RST):"}}));
  screen().type("599");
  screen().press("Enter");
  ASSERT_TRUE(screen().waitForScreen({{13, 2, "NOTES (60 chars max):"}}));
  screen().press("Enter");
  ASSERT_TRUE(screen().waitUntil("the entry done", [](const ScreenCapture& s) {
    return s.text(13).find("NOTES") == std::string::npos && !s.contains("EARLIER RUN");
  }));
  screen().press("M-v");
  ASSERT_TRUE(
      screen().waitUntil("the contact in the session list", [](const ScreenCapture& s) { return s.contains("W1AW"); }));
}

TEST_F(LineFaults, APortLockedByALiveProcessNamesItOnTheScreenAndOnStderr) {
  ASSERT_TRUE(startLine());
  ChildProcess holder;
  ASSERT_TRUE(holder.start({"sleep", "30"}, directory() + "/holder.log"));
  const std::string pid = std::to_string(holder.pid());
  const std::string lockName = "LCK.." + fs::path(realPort()).filename().string();
  lockFile("/run/lock/" + lockName, std::string(10 - pid.size(), ' ') + pid + "\n");
  ASSERT_TRUE(startProgramWatched({"--com1", port()}));
  screen().type("1");
  const std::string said = port() + ": in use by process " + pid + " (sleep), its lock file " + lockName;
  ASSERT_TRUE(screen().waitForScreen({{12, 3, " An I/O ERROR was detected"},
                                      {10, 3, " " + said.substr(0, 76)},
                                      {18, 3, " Quit the program that has it, or choose another Comport."}}));
  screen().type("Q");
  ASSERT_TRUE(waitForWatchedEnd());
  ASSERT_TRUE(screen().waitUntil("stderr naming the process",
                                 [&](const ScreenCapture& s) { return s.contains("in use by process " + pid); }));
}

TEST_F(LineFaults, AStaleLockIsTakenOverAndAProcessSharingThePortIsNoted) {
  ASSERT_TRUE(startLine());
  const std::string lock = "/run/lock/LCK.." + fs::path(realPort()).filename().string();
  lockFile(lock, "  99999999\n");  // a process that has gone
  ChildProcess sharer;
  ASSERT_TRUE(sharer.start({"sh", "-c", "exec sleep 30 < " + port()}, directory() + "/sharer.log"));
  ASSERT_TRUE(startProgramWatched({"--com1", port()}));
  ASSERT_TRUE(chooseComPort1());
  ASSERT_TRUE(screen().waitUntil("the port noted as shared", [](const ScreenCapture& s) {
    return s.text(14).starts_with(" PORT ALSO OPEN IN process ") && s.text(14).find("(sleep)") != std::string::npos;
  }));
  const std::string held = readFile(lock);
  EXPECT_EQ(std::atoi(held.c_str()), programPid());
  EXPECT_EQ(held.size(), 11u);
  screen().type("Q");
  ASSERT_TRUE(waitForWatchedEnd());
  EXPECT_FALSE(fs::exists(lock));  // given back with the port
  ASSERT_TRUE(screen().waitUntil(
      "stderr's warning", [](const ScreenCapture& s) { return s.contains("warning:") && s.contains("(sleep) too"); }));
}

TEST_F(LineFaults, ACableWithoutClearToSendIsSaidAtThePortPrompt) {
  ASSERT_TRUE(startLine());
  const std::string ctsLow = std::string("LD_PRELOAD=") + VELTRANO_E2E_CTS_LOW;
  ASSERT_TRUE(startProgramWatched({"--com1", port()}, {ctsLow}));
  screen().type("1");
  ASSERT_TRUE(screen().waitForScreen(
      {{12, 3, " An I/O ERROR was detected"},
       {10, 3, " " + (port() + ": no clear-to-send from the radio within a second").substr(0, 76)},
       {18, 3, " Is the radio on? A cable without RTS/CTS needs --no-handshake."}}));
  screen().type("Q");
  ASSERT_TRUE(waitForWatchedEnd());
}

TEST_F(LineFaults, ACableWithoutClearToSendRunsWithNoHandshake) {
  ASSERT_TRUE(startLine());
  const std::string ctsLow = std::string("LD_PRELOAD=") + VELTRANO_E2E_CTS_LOW;
  ASSERT_TRUE(startProgramWatched({"--com1", port(), "--no-handshake"}, {ctsLow}));
  ASSERT_TRUE(chooseComPort1());
}

// The radio switched off mid-session with a full RS-232 cable: its
// interface drops clear-to-send, and whatever the program wrote would wait
// in the port for the radio's return. F10 pressed before and after the
// program has said so never reaches the radio, also once it is back; no key
// is needed for the screen to come back.
TEST_F(LineFaults, F10WhileClearToSendIsDownNeverKeysTheRadioWhenItIsBack) {
  ASSERT_TRUE(startLine());
  const std::string cts = directory() + "/cts";
  const auto setCts = [&](bool up) { std::ofstream(cts) << (up ? "1" : "0") << "\n"; };
  setCts(true);
  ASSERT_TRUE(startProgramWatched({"--com1", port()},
                                  {std::string("LD_PRELOAD=") + VELTRANO_E2E_CTS_LOW, "VELTRANO_CTS_FILE=" + cts}));
  ASSERT_TRUE(chooseComPort1());
  setCts(false);
  screen().press("F10");
  ASSERT_TRUE(screen().waitForScreen({{14, 1, noClearToSend}, {12, 28, "KENWOOD VELTRANO"}}));
  // The help screens behind it show that the program takes keys, F10 among them.
  ASSERT_TRUE(screen().sendUntil("PgDn", {{18, 1, "! KEY: RESET PROGRAM"}, {14, 1, noClearToSend}}));
  screen().press("F10");
  ASSERT_TRUE(screen().sendUntil("PgUp", {{24, 2, "F10: XMIT/RCVE"}, {14, 1, noClearToSend}}));
  setCts(true);
  ASSERT_TRUE(rowFourteenEmpty(screen()));
  // Asked afresh, and nothing keyed the radio.
  EXPECT_TRUE(waitForTrace("AI1;if;"));
  const std::string said = radioTrace();
  std::string upper = said;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(upper.find("TX;"), std::string::npos) << said;
  screen().type("Q");
  ASSERT_TRUE(waitForWatchedEnd());
}

TEST_F(LineFaults, WithBytesLostNoUpSendsAFrequencyNoGoodStatusCarried) {
  ASSERT_TRUE(startLine({"--drop", "5", "--seed", "7"}));
  ASSERT_TRUE(startProgram({"--com1", port()}));
  ASSERT_TRUE(chooseComPort1());
  // Up, again and again, until five steps have gone out: a press while the
  // program awaits the radio's answer is thrown away, so it is pressed again.
  const std::regex tuned("fa([0-9]{11});");
  auto stepsSent = [&] {
    int n = 0;
    for (const Written& w : written())
      n += static_cast<int>(
          std::distance(std::sregex_iterator(w.text.begin(), w.text.end(), tuned), std::sregex_iterator()));
    return n;
  };
  const auto deadline = Clock::now() + Millis(6000);
  while (stepsSent() < 5 && Clock::now() < deadline) {
    const std::size_t before = written().size();
    screen().press("Up");
    const auto pressed = Clock::now();
    while (written().size() == before && Clock::now() < pressed + Millis(1200)) std::this_thread::sleep_for(Millis(10));
  }
  // Every frequency a status reply of the radio carried whole, and every
  // one that Up sent: each of these is one of those, a step of 10 Hz for
  // each press counted into it away.
  std::set<long> carried;
  const std::regex status("IF([0-9]{11})");
  const std::string said = radioTrace();
  for (auto it = std::sregex_iterator(said.begin(), said.end(), status); it != std::sregex_iterator(); ++it)
    carried.insert(std::stol((*it)[1]));
  int steps = 0;
  for (const Written& w : written()) {
    for (auto it = std::sregex_iterator(w.text.begin(), w.text.end(), tuned); it != std::sregex_iterator(); ++it) {
      const long hz = std::stol((*it)[1]);
      SCOPED_TRACE(w.text);
      bool fromCarried = false;
      for (long presses = 1; presses <= 10 && !fromCarried; ++presses)
        fromCarried = carried.contains(hz - 10 * presses);
      EXPECT_TRUE(fromCarried) << hz;
      ++steps;
    }
  }
  EXPECT_GE(steps, 3);
}

TEST_F(LineFaults, SlowRepliesDoNotMultiplyThePolls) {
  ASSERT_TRUE(startLine({"--gaps", "50", "300"}));
  ASSERT_TRUE(startProgram({"--com1", port()}));
  ASSERT_TRUE(chooseComPort1());
  // What went out until the screen showed the radio: the start-up alone.
  std::string sent;
  for (const Written& w : written()) sent += w.text;
  EXPECT_EQ(sent, "AI1;FL;PT;SL; SH;IF;") << relayLog();
}

}  // namespace
}  // namespace e2e
