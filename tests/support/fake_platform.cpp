// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_platform.h"

#include <netinet/in.h>

#include <algorithm>

#include "core/transfers.h"
#include "program/program.h"

namespace veltrano::testing {

// Simulates the serial line, waits, files, shell and connection owners in memory, so the program
// runs without hardware or real delays. FakeWaiter::wait drives it: it moves the shared clock,
// lets the paced line send and delivers the script steps that TestRig queues. Written text goes
// from FakeSerial::write through reachRadio to the responder, whose answer ends up in input. File
// contents are kept by name and open handles by number, so handles on one name share its content.
// An untimed wait with nothing left to deliver throws ScriptExhausted, which runProgram and run
// turn into a return value.
void FakeSerial::open(const std::string& device) {
  // Recorded before the fault check, so failed attempts are listed too.
  opened.push_back(device);
  if (failOpen) throw PlatformError(*failOpen, device + ": cannot open");
  open_ = true;
}

void FakeSerial::close() {
  open_ = false;
  heldByCts.clear();
  unsent = 0;
  answerOnItsWay_.clear();
}

void FakeSerial::write(std::string_view text) {
  if (!open_) throw PlatformError(ErrorKind::deviceGone, "not open");
  if (failWrite) throw PlatformError(*failWrite, "write failed");
  wire.append(text);
  writes.emplace_back(text);
  // New text also queues behind text still held, so it cannot overtake it.
  if (!cts_ || !heldByCts.empty()) {
    heldByCts.append(text);
    return;
  }
  reachRadio(text);
}

void FakeSerial::setCts(bool up) {
  cts_ = up;
  // The exchange empties heldByCts before the responder runs, so a write from there is not queued
  // behind text already leaving.
  if (up && !heldByCts.empty()) reachRadio(std::exchange(heldByCts, {}));
}

void FakeSerial::discardOutput() {
  ++discards;
  heldByCts.clear();
  unsent = 0;
  answerOnItsWay_.clear();
}

void FakeSerial::reachRadio(std::string_view text) {
  toRadio.append(text);
  if (paced) {
    unsent += text.size();
    // The responder runs now, but its answer is parked until linePasses has brought unsent down to
    // 0.
    if (responder) answerOnItsWay_ += responder(text);
    return;
  }
  if (responder) (answersAtNextWait ? inFlight : input) += responder(text);
}

void FakeSerial::linePasses(int ms) {
  if (!cts_) return;
  // Time too short for a whole character is carried over. If a character took 2000 microseconds, 5
  // ms with 3 unsent would send 2 and keep 1000 for the third.
  lineMicros_ += std::int64_t{ms} * 1000;
  const auto sent = std::min<std::int64_t>(static_cast<std::int64_t>(unsent), lineMicros_ / characterMicros);
  unsent -= static_cast<std::size_t>(sent);
  // An empty line saves up no time, or the next text would leave too early.
  lineMicros_ = unsent == 0 ? 0 : lineMicros_ - sent * characterMicros;
  if (unsent == 0 && !answerOnItsWay_.empty()) {
    input += answerOnItsWay_;
    answerOnItsWay_.clear();
    if (onArrival) onArrival();
  }
}

int FakeSerial::msUntilAnswer() const {
  if (answerOnItsWay_.empty()) return -1;
  const std::int64_t micros = static_cast<std::int64_t>(unsent) * characterMicros - lineMicros_;
  // Rounded up to whole milliseconds, so that linePasses with this result gets the last character
  // out: 1500 microseconds give 2 ms, not 1.
  return static_cast<int>((micros + 999) / 1000);
}

std::size_t FakeSerial::waiting() {
  if (failWaiting) throw PlatformError(*failWaiting, "device gone");
  return open_ ? input.size() : 0;
}

std::string FakeSerial::takeAll() {
  std::string out;
  out.swap(input);
  return out;
}

std::optional<uid_t> FakePeerOwners::ownerOf(const sockaddr_storage& peer, const sockaddr_storage&) {
  ++lookups;
  if (silent) return std::nullopt;
  const int port = ntohs(peer.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(peer).sin6_port
                                                    : reinterpret_cast<const sockaddr_in&>(peer).sin_port);
  const auto it = byPort.find(port);
  return it != byPort.end() ? std::optional<uid_t>(it->second) : otherwise;
}

// The first case that applies ends the wait: a step taken ahead of time-outs, a due signal, the
// radio's answer, the time-out, then the next step. Ready network descriptors are noted but do not
// shorten it.
void FakeWaiter::wait(const WaitRequest& request) {
  requests.push_back(request);
  readyNetwork_.clear();
  for (int fd : request.networkFds)
    if (std::find(networkReady.begin(), networkReady.end(), fd) != networkReady.end()) readyNetwork_.push_back(fd);
  // Answers held back by answersAtNextWait arrive here, whichever way the wait ends.
  serial_.input += serial_.inFlight;
  serial_.inFlight.clear();
  if (stepsBeforeTimeOuts && request.keyboardFd >= 0 && !script.empty()) {
    takeStep();
    return;
  }
  // A negative time-out means no limit. At clock 100 with a time-out of 50, a signal set for 150
  // still strikes; one set for 151 is left for a later wait.
  if (signalLater_ != 0 && (request.timeoutMs < 0 || clock_.ms + request.timeoutMs >= signalAtMs_)) {
    clock_.sleepMs(static_cast<int>(std::max<std::int64_t>(0, signalAtMs_ - clock_.ms)));
    signal = signalLater_;
    signalLater_ = 0;
    return;
  }
  // The radio's answer on its way ends a wait that listens for it.
  const int answerDue = request.serialFd >= 0 ? serial_.msUntilAnswer() : -1;
  if (answerDue >= 0 && (request.timeoutMs < 0 || answerDue <= request.timeoutMs)) {
    // Set directly, not through sleepMs, so this wait is neither recorded in sleeps nor runs
    // whileAsleep.
    clock_.ms += answerDue;
    serial_.linePasses(answerDue);
    return;
  }
  if (request.timeoutMs >= 0) {  // a timed wait just lets the time pass
    clock_.sleepMs(request.timeoutMs);
    serial_.linePasses(request.timeoutMs);
    if (duringTimedWait) duringTimedWait();
    return;
  }
  if (script.empty()) throw ScriptExhausted{};
  takeStep();
}

void FakeWaiter::takeStep() {
  // Copied and removed before its action runs, so an action that adds steps or waits itself does
  // not meet this one again.
  Step s = script.front();
  script.pop_front();
  for (auto& k : s.keys) keyboard_.typed.push_back(k);
  serial_.input += s.radio;
  if (s.action) s.action();
  clock_.ms += 10;
  serial_.linePasses(10);
}

FileSystem::Handle FakeFileSystem::add(const std::string& name) {
  // Numbers are not reused, so a closed handle is reported as bad instead of reaching a newer
  // file.
  const int id = next_++;
  open_[id] = OpenFile{name, 0};
  return handleOf(id);
}

FakeFileSystem::OpenFile& FakeFileSystem::find(const Handle& file) {
  auto it = open_.find(file.id());
  if (it == open_.end()) throw PlatformError(ErrorKind::otherFailure, "bad handle");
  return it->second;
}

FileSystem::Handle FakeFileSystem::openForReading(const std::string& path) {
  if (failOpen) throw PlatformError(*failOpen, path + ": cannot open");
  if (!files.contains(path)) throw PlatformError(ErrorKind::fileNotFound, path + ": not found");
  return add(path);
}

FileSystem::Handle FakeFileSystem::openForAppending(const std::string& path) {
  if (failOpen) throw PlatformError(*failOpen, path + ": cannot open");
  // Creates an empty file if there is none and leaves existing content alone.
  files[path];
  return add(path);
}

FileSystem::Handle FakeFileSystem::createBeside(const std::string& beside, std::string& tempPath) {
  if (failOpen) throw PlatformError(*failOpen, beside + ": cannot create");
  // For "a.log" the first name is ".a.log.tmp1"; the counter keeps later ones distinct.
  tempPath = "." + beside + ".tmp" + std::to_string(++temporaries_);
  files[tempPath].clear();
  return add(tempPath);
}

std::size_t FakeFileSystem::read(const Handle& file, char* buffer, std::size_t size) {
  OpenFile& f = find(file);
  if (failRead) throw PlatformError(*failRead, f.name + ": read failed");
  if (onRead) onRead();
  const std::string& content = files[f.name];
  // With 10 bytes of content and the position at 8, a large request yields 2, and the next read 0,
  // the end of the file.
  const std::size_t n = std::min({size, readChunk, content.size() - std::min(f.position, content.size())});
  content.copy(buffer, n, f.position);
  f.position += n;
  bytesRead += n;
  return n;
}

void FakeFileSystem::write(const Handle& file, std::string_view bytes) {
  OpenFile& f = find(file);
  if (onWrite) onWrite(std::string(f.name));
  // With a budget of 10, a write of 6 leaves 4; a second write of 6 then lands 4 bytes and throws.
  // The budget shrinks only while failWrite is set.
  if (failWrite && bytes.size() > writeBudget) {
    files[f.name].append(bytes.substr(0, writeBudget));  // what fitted before the disk filled
    writeBudget = 0;
    throw PlatformError(*failWrite, f.name + ": write failed");
  }
  if (failWrite) writeBudget -= bytes.size();
  files[f.name].append(bytes);
}

void FakeFileSystem::flushToDisk(const Handle& file) {
  OpenFile& f = find(file);
  if (failFlush) throw PlatformError(*failFlush, f.name + ": flush failed");
  flushed.push_back(f.name);
}

std::uint64_t FakeFileSystem::sizeOf(const Handle& file) { return files[find(file).name].size(); }

void FakeFileSystem::truncate(const Handle& file, std::uint64_t size) {
  std::string& content = files[find(file).name];
  // Only shortens; a larger size changes nothing.
  if (size < content.size()) content.resize(size);
}

FileSystem::Handle FakeFileSystem::duplicate(const Handle& file) { return add(find(file).name); }

std::optional<PlatformError> FakeFileSystem::closeFile(int id) noexcept {
  if (open_.erase(id) == 0) return PlatformError(ErrorKind::otherFailure, "bad handle");
  // Closing a handle frees its own locks, even when failClose then reports an error.
  std::erase_if(locks, [&](const auto& held) { return held.second == id; });
  if (failClose) return PlatformError(*failClose, "close failed");
  return std::nullopt;
}

void FakeFileSystem::replace(const std::string& from, const std::string& to) {
  if (failReplace) throw PlatformError(*failReplace, to + ": rename failed");
  // Handles refer to names, so one already open on the target reads the new content from here on.
  files[to] = files[from];
  files.erase(from);
}

void FakeFileSystem::remove(const std::string& path) noexcept { files.erase(path); }

std::vector<std::string> FakeFileSystem::openNames() const {
  std::vector<std::string> names;
  for (const auto& [handle, file] : open_) names.push_back(file.name);
  return names;
}

bool FakeFileSystem::tryLock(const Handle& file, std::uint64_t byte) {
  const std::string name = find(file).name;
  if (failLock) throw PlatformError(*failLock, name + ": lock failed");
  const auto [held, locked] = locks.try_emplace({name, byte}, file.id());
  // Locking again through the same handle succeeds; another handle is refused, even one on the
  // same file.
  return locked || held->second == file.id();
}

void FakeFileSystem::unlock(const Handle& file, std::uint64_t byte) {
  const std::string name = find(file).name;
  if (const auto held = locks.find({name, byte}); held != locks.end() && held->second == file.id()) locks.erase(held);
}

void FakeShell::runInteractive(const std::string& text, ShellCompanion* served) {
  greeting = text;
  if (failStart) throw PlatformError(*failStart, "cannot start a shell");
  ++runs;
  // Set only around whileRunning, the hook in which a test can use the companion.
  companion = served;
  if (whileRunning) whileRunning();
  companion = nullptr;
}

JobControl FakeWaiter::takeJobControl() {
  const JobControl j = jobControl;
  // Reset on reading, so each request is acted on once.
  jobControl = JobControl::none;
  return j;
}

void FakeWaiter::stopUntilContinued() {
  ++stops;
  if (whileStopped) whileStopped();
}

TestRig::TestRig() = default;

TestRig& TestRig::key(const std::string& k) { return step(Step{{k}, ""}); }

TestRig& TestRig::keys(const std::string& ordinaryKeys) {
  // One step per byte, so "ab" takes two waits and a character outside ASCII would be split.
  for (char c : ordinaryKeys) key(std::string(1, c));
  return *this;
}

TestRig& TestRig::radio(const std::string& chars) { return step(Step{{}, chars}); }

TestRig& TestRig::then(std::function<void()> action) { return step(Step{{}, "", std::move(action)}); }

void TestRig::arrive(const std::string& chars) {
  serial.input += chars;
  cx.betweenSteps();
}

void TestRig::report(const IfReply& status) { arrive(status.text() + ";"); }

TestRig& TestRig::step(Step s) {
  waiter.script.push_back(std::move(s));
  return *this;
}

int TestRig::runProgram() {
  try {
    startProgram(cx);
  } catch (const ScriptExhausted&) {
    return -1;
  } catch (const ProgramEnd& e) {
    return e.exitCode;
  }
}

// Only ScriptExhausted is caught; other exceptions, ProgramEnd among them, reach the test.
bool TestRig::run(const std::function<void(Context&)>& routine) {
  try {
    routine(cx);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}

void TestRig::startedOnPort1() {
  cx.state = ProgramState{};
  cx.state.link.comPortChoice = "1";
  setStartValues(cx.state);
  cx.openRadioPort();
  cx.armReception();
}

std::string IfReply::text() const {
  // Field widths are not checked: the reply has 37 characters only if each field keeps its
  // default's length, and a longer one shifts all that follow.
  std::string s = "IF" + frequencyHz + "     " + offset;
  s += rit;
  s += xit;
  s += ' ';
  s += channel;
  s += transmit;
  s += mode;
  s += function;
  s += scan;
  s += split;
  s += tone;
  s += toneNumber;
  s += ' ';
  return s;
}

}  // namespace veltrano::testing
