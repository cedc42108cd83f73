// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fakes of every platform adapter, and a rig that runs the program on them.
//
// A test scripts what happens while the program waits: each time the program
// blocks waiting for input, the next step of the script arrives (typed keys,
// characters from the radio, or both). Keys arrive only at a wait, so keys
// "typed ahead" are only those a step delivers together. When the script is
// used up and the program waits again, the rig stops the program.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/context.h"
#include "platform/cat_trace.h"
#include "platform/peer_owners.h"
#include "platform/platform.h"
#include "platform/platform_error.h"
#include "platform/tcp_listener.h"
#include "program/program.h"

namespace veltrano {

// A failure's kind in a test's report, by its number.
inline void PrintTo(ErrorKind kind, std::ostream* out) { *out << "error " << errorNumber(kind); }

}  // namespace veltrano

namespace veltrano::testing {

struct ScriptExhausted {};

struct Step {
  std::vector<std::string> keys{};  // key texts, as the keyboard yields them
  std::string radio{};              // characters the radio sends
  std::function<void()> action{};   // anything else that happens then (a fault, say)
};

class FakeConsole : public Console {
 public:
  TextScreen& screen() override { return screen_; }
  const TextScreen& view() const { return screen_; }
  void present() override {
    ++presents;
    if (suspended) ++presentsWhileSuspended;
  }
  void bell() override { ++bells; }
  bool usable() const override { return fits; }
  void suspend() override {
    ++suspends;
    suspended = true;
  }
  void resume() override {
    ++resumes;
    suspended = false;
  }
  int bells = 0;
  int presents = 0;
  bool fits = true;  // false: the terminal is too small and asks to be enlarged
  bool suspended = false;
  int suspends = 0;
  int resumes = 0;
  int presentsWhileSuspended = 0;

 private:
  TextScreen screen_;
};

class FakeKeyboard : public Keyboard {
 public:
  std::string readKey() override {
    if (typed.empty()) return {};
    std::string k = typed.front();
    typed.pop_front();
    return k;
  }
  int fd() const override { return 99; }
  std::deque<std::string> typed;
};

class FakeSerial : public SerialPort {
 public:
  void open(const std::string& device) override;
  void close() override;
  bool isOpen() const override { return open_; }
  void write(std::string_view text) override;
  bool clearToSend() override {
    ++ctsLooks;
    return cts_;
  }
  void discardOutput() override;
  std::size_t outputPending() override { return unsent + heldByCts.size(); }
  std::size_t waiting() override;
  std::string takeAll() override;
  int fd() const override { return open_ ? 100 : -1; }
  PortOpening opening() const override { return open_ ? openingNotes : PortOpening{}; }

  // Everything the program wrote, in order, and each write on its own.
  std::string wire;
  std::vector<std::string> writes;
  // The radio's clear-to-send, as the handshake has it: while it is down,
  // what is written waits in the port (heldByCts) and reaches the radio
  // (toRadio, and the responder) once it rises, unless thrown away first;
  // a paced line carries nothing meanwhile.
  void setCts(bool up);
  std::string heldByCts;
  std::string toRadio;              // everything that left the port for the radio, in order
  int ctsLooks = 0;                 // how often the program looked at clear-to-send
  int discards = 0;                 // how often it threw away what had not left
  std::vector<std::string> opened;  // devices, in the order they were opened
  std::string input;                // arrived and not yet taken
  PortOpening openingNotes;         // what an opening tells

  // Faults on demand: what goes wrong, none by default.
  std::optional<ErrorKind> failOpen;
  std::optional<ErrorKind> failWrite;    // every write fails
  std::optional<ErrorKind> failWaiting;  // the device disappears
  // Answers the radio gives to what is written: at once, or, with
  // answersAtNextWait, while the program next waits (as a real radio's
  // answers take their time).
  std::function<std::string(std::string_view)> responder;
  bool answersAtNextWait = false;
  std::string inFlight;  // answered and not yet arrived

  // The line at 4800 baud: with paced set, what is written stays in the port
  // and leaves one character per character time as the clock advances, and
  // the responder's answer arrives once everything written has left.
  bool paced = false;
  std::size_t unsent = 0;
  std::function<void()> onArrival;  // runs as an answer arrives (a key typed meanwhile, say)
  void linePasses(int ms);
  // How long until the answer on its way arrives; -1 if none is.
  int msUntilAnswer() const;

 private:
  void reachRadio(std::string_view text);
  bool open_ = false;
  bool cts_ = true;
  std::string answerOnItsWay_;
  std::int64_t lineMicros_ = 0;  // time already spent on the next character
};

// The CAT trace: each line as "> FA;" (mark, blank, text), without the time.
class FakeTrace : public CatTrace {
 public:
  void record(TraceMark mark, std::string_view text) override {
    lines.push_back(std::string(1, static_cast<char>(mark)) + " " + std::string(text));
  }
  std::vector<std::string> lines;
};

// Time passes in the waiter's timed waits, each recorded in sleeps.
class FakeClock : public Clock {
 public:
  std::int64_t monotonicMs() override { return ms; }
  virtual void sleepMs(int n) {
    ms += n;
    sleeps.push_back(n);
    if (whileAsleep) whileAsleep();
  }
  LocalDateTime localNow() override { return now; }
  std::int64_t ms = 0;
  std::vector<int> sleeps;
  std::function<void()> whileAsleep;  // runs in each pause, say to copy the screen
  LocalDateTime now{2026, 12, 20, 21, 5, 9};
};

// Files in memory, with faults on demand.
class FakeFileSystem : public FileSystem {
 public:
  Handle openForReading(const std::string& path) override;
  Handle openForAppending(const std::string& path) override;
  Handle createBeside(const std::string& beside, std::string& tempPath) override;
  std::size_t read(const Handle& file, char* buffer, std::size_t size) override;
  void write(const Handle& file, std::string_view bytes) override;
  void flushToDisk(const Handle& file) override;
  std::uint64_t sizeOf(const Handle& file) override;
  void truncate(const Handle& file, std::uint64_t size) override;
  Handle duplicate(const Handle& file) override;
  void replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) noexcept override;
  bool tryLock(const Handle& file, std::uint64_t byte) override;
  void unlock(const Handle& file, std::uint64_t byte) override;

  std::map<std::string, std::string> files;  // name -> content
  // Held locks, as the file's name and the byte: the number of the handle
  // holding each. Two programs in one directory share one fake: a lock
  // belongs to a handle.
  std::map<std::pair<std::string, std::uint64_t>, int> locks;
  std::size_t openFiles() const { return open_.size(); }
  std::vector<std::string> openNames() const;  // the files open, a name for each handle
  std::vector<std::string> flushed;            // names flushed to disk, in order

  // Faults on demand: what goes wrong, none by default.
  std::optional<ErrorKind> failOpen;
  std::optional<ErrorKind> failWrite;  // strikes once writeBudget bytes have been written
  std::size_t writeBudget = std::numeric_limits<std::size_t>::max();
  std::optional<ErrorKind> failRead;
  std::optional<ErrorKind> failFlush;
  std::optional<ErrorKind> failClose;  // the file is closed all the same
  std::optional<ErrorKind> failReplace;
  std::size_t readChunk = 4096;  // the most one read yields
  std::size_t bytesRead = 0;     // by every read so far
  std::function<void()> onRead;  // runs in each read, say to send a signal
  std::optional<ErrorKind> failLock;
  // Runs in each write before its bytes land (another copy of the program
  // at work meanwhile, say), with the file's name.
  std::function<void(const std::string& name)> onWrite;

 private:
  struct OpenFile {
    std::string name;
    std::size_t position = 0;
  };
  std::optional<PlatformError> closeFile(int id) noexcept override;
  Handle add(const std::string& name);
  OpenFile& find(const Handle& file);
  std::map<int, OpenFile> open_;
  int next_ = 3;
  int temporaries_ = 0;
};

// Whose the far end of a connection is, by that end's port, as the test says;
// counts the look-ups.
class FakePeerOwners : public PeerOwners {
 public:
  std::optional<uid_t> ownerOf(const sockaddr_storage& peer, const sockaddr_storage& self) override;
  std::map<int, uid_t> byPort;
  std::optional<uid_t> otherwise;  // any other port's; nothing: not on this computer
  bool silent = false;             // the system says nothing of any connection
  int lookups = 0;
};

// The rig server's port: a test connects clients, sends their bytes and
// reads what each was answered.
class FakeTcpListener : public TcpListener {
 public:
  std::span<const int> fds() const override { return fds_; }
  void markReady(std::span<const int> ready) override {
    markedReady.insert(markedReady.end(), ready.begin(), ready.end());
  }
  // Everything the test put in, whatever was marked ready.
  std::vector<NetworkEvent> take() override { return std::exchange(pending, {}); }
  void send(ClientId client, std::string_view text) override { answers[client] += text; }
  void drop(ClientId client) override { dropped.push_back(client); }

  ClientId connect() {
    pending.push_back({NetworkEvent::Kind::connected, next_, {}});
    return next_++;
  }
  void sendFrom(ClientId client, std::string bytes) {
    pending.push_back({NetworkEvent::Kind::received, client, std::move(bytes)});
  }
  void hangUp(ClientId client) { pending.push_back({NetworkEvent::Kind::closed, client, {}}); }

  std::vector<NetworkEvent> pending;
  std::map<ClientId, std::string> answers;
  std::vector<ClientId> dropped;
  std::vector<int> markedReady;

 private:
  std::vector<int> fds_{200};
  ClientId next_ = 1;
};

// The shell: counts its runs, or fails to start.
class FakeShell : public Shell {
 public:
  void runInteractive(const std::string& greeting, ShellCompanion* companion) override;
  std::string greeting;
  ShellCompanion* companion = nullptr;  // while it runs
  int runs = 0;
  std::optional<ErrorKind> failStart;  // none: the shell starts
  std::function<void()> whileRunning;
};

class FakeWaiter : public Waiter {
 public:
  FakeWaiter(FakeKeyboard& keyboard, FakeSerial& serial, FakeClock& clock)
      : keyboard_(keyboard), serial_(serial), clock_(clock) {}
  void wait(const WaitRequest& request) override;
  std::span<const int> readyNetworkFds() const override { return readyNetwork_; }
  int terminationSignal() const override { return signal; }
  JobControl takeJobControl() override;
  void stopUntilContinued() override;

  // A termination signal that comes when the clock reaches a time: a wait
  // that would last past it ends then.
  void signalAt(std::int64_t ms, int sig) {
    signalAtMs_ = ms;
    signalLater_ = sig;
  }

  std::deque<Step> script;
  // The network descriptors every wait finds ready, of those it waits on.
  std::vector<int> networkReady;
  int signal = 0;
  JobControl jobControl = JobControl::none;  // taken by the program after a wait
  std::vector<WaitRequest> requests;
  int stops = 0;
  std::function<void()> whileStopped;
  // What happens during a timed wait (the radio answers in a pause, say).
  std::function<void()> duringTimedWait;
  void takeStep();
  // A key wait takes the script's next step even when it has a time-out,
  // as if the key came first; time passes only once the script is used up
  // (for a program whose key waits are all timed, as with the link watched).
  bool stepsBeforeTimeOuts = false;

 private:
  FakeKeyboard& keyboard_;
  FakeSerial& serial_;
  FakeClock& clock_;
  std::vector<int> readyNetwork_;
  std::int64_t signalAtMs_ = 0;
  int signalLater_ = 0;
};

// A complete 37-character IF reply. Fields are given as the radio sends them.
struct IfReply {
  std::string frequencyHz = "00014250000";  // 11 digits
  std::string offset = "+0000";             // sign and four digits
  char rit = '0', xit = '0';
  std::string channel = "00";
  char transmit = '0', mode = '2', function = '0', scan = '0', split = '0', tone = '0';
  std::string toneNumber = "08";
  std::string text() const;  // without the ";"
};

// A VFO A status reply with the given frequency and mode.
inline IfReply vfoA(const std::string& frequencyHz = "00014195000", char mode = '2') {
  IfReply r;
  r.frequencyHz = frequencyHz;
  r.mode = mode;
  return r;
}

// The program on fakes.
class TestRig {
 public:
  TestRig();
  FakeConsole console;
  FakeKeyboard keyboard;
  FakeSerial serial;
  FakeClock clock;
  FakeWaiter waiter{keyboard, serial, clock};
  FakeFileSystem files;
  FakeShell shell;
  Platform platform{console, keyboard, serial, clock, waiter, files, shell};
  // The link's watch is off: nothing falls due by the clock alone, so a
  // script's waits are the program's own (a test of the watch turns it on).
  Context cx{platform, scriptedSettings(), programHooks()};
  static Settings scriptedSettings() {
    Settings s;
    s.watchLink = false;
    return s;
  }

  // Script steps.
  TestRig& key(const std::string& k);              // one key, typed while the program waits
  TestRig& keys(const std::string& ordinaryKeys);  // each character, a step of its own
  TestRig& radio(const std::string& chars);        // the radio sends these while the program waits
  TestRig& step(Step s);
  TestRig& then(std::function<void()> action);  // happens while the program waits

  // Characters from the radio, taken at once by the receive handler (not a
  // script step: nothing waits for them).
  void arrive(const std::string& chars);
  // The radio reports its state; the display decodes it at once.
  void report(const IfReply& status);

  // Runs the whole program from its start until the script is used up;
  // returns how it ended: -1 stopped by the rig, else the exit code.
  int runProgram();
  // Runs one routine on the context until it returns or the script is used up;
  // true if it returned.
  bool run(const std::function<void(Context&)>& routine);

  // The screen.
  const TextScreen& screen() const { return console.view(); }
  std::string text(int row, int column, int length) const { return screen().text(row, column, length); }
  int fg(int row, int column) const { return screen().at(row, column).fg + (screen().at(row, column).blink ? 16 : 0); }
  int bg(int row, int column) const { return screen().at(row, column).bg; }

  // Puts the program into the state right after start-up on port 1, reception
  // armed, without running the title screen.
  void startedOnPort1();
};

}  // namespace veltrano::testing
