// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/context.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/transfers.h"
#include "platform/clear_to_send.h"
#include "platform/platform_error.h"

namespace veltrano {

namespace {

// A text longer than this goes to the port a few commands at a time: at
// most chunkCharacters at once (whole commands, one at least), the next once
// no more than lineAhead characters are still to cross the line, so that the
// line never runs dry and a command written at once waits behind little.
constexpr std::size_t longText = 64;
constexpr std::size_t chunkCharacters = 48;
constexpr std::size_t lineAhead = 16;

// The receive command sent before the port is closed, and how long its
// leaving is waited for beyond its line time.
constexpr const char* receiveCommand = "RX;";
constexpr int closingWaitMs = 1000;

std::int64_t nowUs(Clock& clock) { return clock.monotonicMs() * 1000; }

}  // namespace

void Context::locate(int row, int column) {
  betweenSteps();
  screenModel().moveTo(row, column);
}

void Context::colour(int foreground, int background) {
  betweenSteps();
  screenModel().setColour(foreground, background);
}

void Context::print(std::string_view text) {
  betweenSteps();
  screenModel().write(text);
}

void Context::printLine(std::string_view text) {
  betweenSteps();
  screenModel().write(text);
  screenModel().lineEnd();
}

// Reception gets its chance only once, before the move, so the handler can't draw between the
// position, the colour and the text.
void Context::put(int row, int column, int foreground, int background, std::string_view text) {
  betweenSteps();
  TextScreen& s = screenModel();
  s.moveTo(row, column);
  s.setColour(foreground, background);
  s.write(text);
}

void Context::clearScreen() {
  betweenSteps();
  screenModel().clear();
}

void Context::beep(int times) {
  for (int i = 0; i < times; ++i) {
    betweenSteps();
    io.console.bell();
  }
}

std::string Context::inkey() {
  // The flag counts for one read only. If no key is waiting, the normal order follows: reception
  // first, then the keyboard.
  if (std::exchange(keepTypedKeys_, false)) {
    if (std::string key = readKeyboard(); !key.empty()) return key;
  }
  betweenSteps();
  return readKeyboard();
}

std::string Context::readKeyboard() {
  std::string key = io.keyboard.readKey();
  if (io.console.usable()) return key;
  while (!key.empty()) key = io.keyboard.readKey();
  return key;
}

void Context::discardTypedAhead() { countTypedAhead({}); }

int Context::countTypedAhead(std::string_view key) {
  if (keepTypedKeys_) return 0;
  int presses = 0;
  bool counting = !key.empty();
  for (std::string typed = inkey(); !typed.empty(); typed = inkey()) {
    counting = counting && typed == key;
    if (counting) ++presses;
  }
  return presses;
}

std::string Context::waitKey() {
  for (;;) {
    std::string key = inkey();
    if (!key.empty()) return key;
    waitForActivity(-1);
  }
}

std::string Context::discardThenWaitKey() {
  discardTypedAhead();
  return waitKey();
}

void Context::pauseInHandler(int ms) {
  const std::int64_t end = io.clock.monotonicMs() + ms;
  for (std::int64_t left = ms; left > 0; left = end - io.clock.monotonicMs()) {
    io.console.present();
    WaitRequest request{-1, -1, static_cast<int>(left)};
    // The network clients are heard even here: the receive command a client
    // sends goes to the radio at once, whatever the screen is doing.
    if (clients_) {
      {
        FailuresHeld held(*this);
        clients_->serve(*this);
      }
      request.networkFds = clients_->fds();
    }
    io.waiter.wait(request);
    if (clients_ && !request.networkFds.empty()) clients_->fdsReady(io.waiter.readyNetworkFds());
    actOnSignals();
  }
}

void Context::pause(int ms) {
  const std::int64_t end = io.clock.monotonicMs() + ms;
  for (;;) {
    // This runs before the time check, so even a pause of 0 ms handles what the radio has sent.
    betweenSteps();
    const std::int64_t left = end - io.clock.monotonicMs();
    if (left <= 0) return;
    waitForActivity(static_cast<int>(left), WaitFor::clients);
  }
}

void Context::waitForActivity(int timeoutMs, WaitFor what) {
  io.console.present();
  const bool forKeys = what == WaitFor::keys;
  WaitRequest request;
  request.keyboardFd = forKeys ? io.keyboard.fd() : -1;
  request.serialFd = receptionMayRun() ? io.serial.fd() : -1;
  auto until = [&](int due) {
    if (due >= 0) timeoutMs = timeoutMs < 0 ? due : std::min(timeoutMs, due);
  };
  if (forKeys) until(io.keyboard.msUntilKeyDue());
  until(msUntilHeldBackDue());
  if (clients_) {
    {
      FailuresHeld held(*this);
      clients_->serve(*this);
    }
    raiseHeldError();
    request.networkFds = clients_->fds();
    until(clients_->msUntilDue());
    until(msUntilHeldBackDue());
  }
  if (const std::int64_t due = linkWatchDueMs(); due >= 0) {
    until(static_cast<int>(std::max<std::int64_t>(0, due - io.clock.monotonicMs())));
  }
  if (request.serialFd >= 0 && portQuietUntilMs_ > 0) {
    const std::int64_t quiet = portQuietUntilMs_ - io.clock.monotonicMs();
    if (quiet > 0) {
      request.serialFd = -1;
      until(static_cast<int>(quiet));
    }
  }
  request.timeoutMs = timeoutMs;
  io.waiter.wait(request);
  if (clients_ && !request.networkFds.empty()) clients_->fdsReady(io.waiter.readyNetworkFds());
  actOnSignals();
}

void Context::actOnSignals() {
  // The exit status follows the shell convention of 128 plus the signal number: SIGTERM, 15, gives
  // 143.
  if (int sig = io.waiter.terminationSignal(); sig != 0) throw ProgramEnd{128 + sig};
  switch (io.waiter.takeJobControl()) {
    case JobControl::stop:
      io.console.suspend();
      io.waiter.stopUntilContinued();
      io.console.resume();
      // Asked again because a termination signal may have arrived while the program was stopped.
      if (int sig = io.waiter.terminationSignal(); sig != 0) throw ProgramEnd{128 + sig};
      break;
    case JobControl::continued:
      io.console.resume();
      break;
    case JobControl::none:
      break;
  }
}

std::string Context::radioDevice() const {
  const std::string& choice = state.link.comPortChoice;
  const int index = choice.size() == 1 ? choice[0] - '1' : -1;
  return index < 0 || index > 3 ? std::string() : settings.portDevices[static_cast<std::size_t>(index)];
}

void Context::openRadioPort() {
  const std::string device = radioDevice();
  if (device.empty()) {
    raiseRunTimeError(ErrorKind::otherFailure);
    return;
  }
  guardedPort([&] { io.serial.open(device); });
  wroteSinceOpen_ = false;
  lineBusyUntilUs_ = 0;
}

void Context::closeRadioPort() {
  heldBack_.clear();
  if (io.serial.isOpen() && wroteSinceOpen_) sendReceiveCommandBeforeClosing();
  io.serial.close();
  portQuietUntilMs_ = 0;
  wroteSinceOpen_ = false;
}

void Context::sendReceiveCommandBeforeClosing() {
  // Whatever keyed the radio (F10, a network client, a command cut short),
  // it is not left transmitting. Nothing here is reported: the port is
  // being given up, and a failure only ends the wait. What has not left
  // by the end of the wait (a radio holding clear-to-send down) is thrown
  // away, so that nothing of this run reaches the radio when it comes back.
  try {
    io.serial.write(receiveCommand);
    const std::int64_t end = io.clock.monotonicMs() + closingWaitMs;
    lineBusyUntilUs_ = std::max(lineBusyUntilUs_, nowUs(io.clock)) + 3 * std::int64_t{characterMicros};
    for (;;) {
      const std::int64_t now = io.clock.monotonicMs();
      const std::int64_t lineMs = (lineBusyUntilUs_ - now * 1000 + 999) / 1000;
      const std::size_t inPort = io.serial.outputPending();
      if (inPort == 0 && lineMs <= 0) return;
      if (now >= end) {
        if (inPort > 0) io.serial.discardOutput();
        return;
      }
      const std::int64_t waitMs =
          std::max<std::int64_t>({1, lineMs, static_cast<std::int64_t>((inPort * characterMicros + 999) / 1000)});
      io.waiter.wait(WaitRequest{-1, -1, static_cast<int>(std::min(waitMs, end - now))});
    }
  } catch (const PlatformError&) {
  }
}

bool Context::clearToSendWatched() const {
  return armed_ && settings.watchLink && hooks.linkWatchDueMs && !state.replies.databaseScreenActive;
}

void Context::writeNow(std::string_view text) {
  const bool written = guardedPort(
      [&] {
        std::int64_t& downSince = state.link.clearToSendDownSinceMs;
        if (!clearToSendWatched()) {
          awaitClearToSend(io.serial, io.waiter, io.clock, radioDevice());
        } else if (io.serial.clearToSend()) {
          downSince = -1;
        } else if (downSince < 0) {
          // Held in the port, as the handshake holds what is written while
          // the radio is busy; the link's watch looks again in a second.
          downSince = io.clock.monotonicMs();
        }
        io.serial.write(text);
        return true;
      },
      false);
  if (!written) return;
  wroteSinceOpen_ = true;
  lineBusyUntilUs_ =
      std::max(lineBusyUntilUs_, nowUs(io.clock)) + static_cast<std::int64_t>(text.size()) * characterMicros;
  // What the radio is to answer, from when it has left the port (the
  // memory-file loader's writes, which the radio takes without a word, do
  // not count).
  if (state.replies.databaseScreenActive) return;
  LinkState& link = state.link;
  const std::int64_t left = (lineBusyUntilUs_ + 999) / 1000;
  if (link.unansweredSinceMs < 0) link.unansweredSinceMs = left;
  link.lastWriteMs = left;
}

void Context::portFailed(const PlatformError& e) {
  state.link.lastPortFailure = {e.kind(), e.what()};
  raiseRunTimeError(e.kind());
}

void Context::writeToRadio(std::string_view text) {
  LinkState& link = state.link;
  if (link.condition == LinkCondition::portDown) {
    // The memory-file loader counts on what it writes: it hears that the
    // port has gone. Anything else is simply not sent.
    if (state.replies.databaseScreenActive) {
      link.lastPortFailure = {ErrorKind::deviceGone, link.portTrouble};
      raiseRunTimeError(ErrorKind::deviceGone);
    }
    return;
  }
  // Nor while the radio holds clear-to-send down, except behind the
  // database screens, where a write waits for it as at the start.
  if (link.condition == LinkCondition::noClearToSend && !state.replies.databaseScreenActive) return;
  handedOver_ += text.size();
  if (heldBack_.empty() && text.size() <= longText) {
    writeNow(text);
    return;
  }
  heldBack_ += text;
  writeHeldBack();
}

void Context::writeToRadioAtOnce(std::string_view text) {
  if (sendsNothing(state.link.condition)) return;
  handedOver_ += text.size();
  writeNow(text);
}

void Context::discardRadioOutput() {
  heldBack_.clear();
  lineBusyUntilUs_ = std::min(lineBusyUntilUs_, nowUs(io.clock));
  guardedPort([&] { io.serial.discardOutput(); });
}

std::size_t Context::charactersInPort() {
  const std::int64_t lineLeftUs = std::max<std::int64_t>(0, lineBusyUntilUs_ - nowUs(io.clock));
  const auto onLine = static_cast<std::size_t>((lineLeftUs + characterMicros - 1) / characterMicros);
  const std::size_t inPort = guardedPort([&] { return io.serial.outputPending(); }, std::size_t{0});
  return std::max(onLine, inPort);
}

void Context::writeHeldBack() {
  while (!heldBack_.empty() && io.serial.isOpen() && charactersInPort() <= lineAhead) {
    // Whole commands, as many as fit, one at least.
    std::size_t end = 0;
    for (std::size_t semicolon = heldBack_.find(';'); semicolon != std::string::npos;
         semicolon = heldBack_.find(';', semicolon + 1)) {
      if (end > 0 && semicolon + 1 > chunkCharacters) break;
      end = semicolon + 1;
    }
    if (end == 0) end = heldBack_.size();
    const std::string chunk = heldBack_.substr(0, end);
    heldBack_.erase(0, end);
    writeNow(chunk);
  }
  if (!io.serial.isOpen()) heldBack_.clear();
}

int Context::msUntilHeldBackDue() {
  if (heldBack_.empty()) return -1;
  const std::size_t inPort = charactersInPort();
  if (inPort <= lineAhead) return 0;
  return static_cast<int>(((inPort - lineAhead) * characterMicros + 999) / 1000);
}

int Context::msUntilLeftPort(std::uint64_t count) {
  if (count > handedOver_) count = handedOver_;
  const std::uint64_t stillToGo = heldBack_.size() + charactersInPort();
  const std::uint64_t left = handedOver_ - std::min(handedOver_, stillToGo);
  if (left >= count) return 0;
  return static_cast<int>(((count - left) * characterMicros + 999) / 1000);
}

void Context::raiseRunTimeError(ErrorKind failure) {
  if (failuresHeld_ > 0) {
    if (!heldFailure_) heldFailure_ = failure;
    return;
  }
  hooks.runTimeError(*this, failure);
}

void Context::raiseHeldError() {
  if (failuresHeld_ > 0 || !heldFailure_) return;
  const ErrorKind failure = *std::exchange(heldFailure_, std::nullopt);
  raiseRunTimeError(failure);
}

void Context::serveWhileTerminalLent(std::span<const int> readyNetworkFds) {
  FailuresHeld held(*this);
  if (clients_) clients_->fdsReady(readyNetworkFds);
  if (failureHeld()) return;
  writeHeldBack();
  betweenSteps();
  if (clients_) clients_->serve(*this);
  betweenSteps();
}

void Context::waitUntilSent() {
  auto pending = [&] {
    return heldBack_.size() + guardedPort([&] { return io.serial.outputPending(); }, std::size_t{0});
  };
  std::size_t left = pending();
  // The line's own time for what is queued, and the handshake's second on top.
  const std::int64_t giveUp = io.clock.monotonicMs() + static_cast<std::int64_t>(left) * characterMicros / 1000 + 1000;
  while (left > 0) {
    const std::int64_t now = io.clock.monotonicMs();
    if (now >= giveUp) return;
    // Nothing leaves while clear-to-send is down: no looking every line
    // time then (the link's watch ends the wait when it looks again).
    const std::int64_t lineTime = state.link.clearToSendDownSinceMs >= 0
                                      ? giveUp - now
                                      : (static_cast<std::int64_t>(left) * characterMicros + 999) / 1000;
    waitForActivity(static_cast<int>(std::min(lineTime, giveUp - now)), WaitFor::clients);
    betweenSteps();
    left = pending();
  }
}

Context::FileHandle Context::openForReading(const std::string& path) {
  betweenSteps();
  return guarded([&] { return io.files.openForReading(path); }, FileHandle{});
}

std::size_t Context::readFile(const FileHandle& file, char* buffer, std::size_t size) {
  betweenSteps();
  actOnSignals();
  if (!file.isOpen()) return 0;
  return guarded([&] { return io.files.read(file, buffer, size); }, std::size_t{0});
}

void Context::closeFile(FileHandle& file) {
  betweenSteps();
  if (file.isOpen()) guarded([&] { io.files.close(file); });
}

bool Context::receptionMayRun() const {
  // The depth is a count because error handling scopes can nest; reception resumes when the
  // outermost one ends.
  return armed_ && !inHandler_ && errorHandlingDepth_ == 0 && io.serial.isOpen();
}

std::int64_t Context::linkWatchDueMs() const {
  if (!settings.watchLink || !hooks.linkWatchDueMs || !linkWatchMayRun()) return -1;
  return hooks.linkWatchDueMs(*this);
}

void Context::betweenSteps() {
  if (!heldBack_.empty()) writeHeldBack();
  if (const std::int64_t due = linkWatchDueMs(); due >= 0 && io.clock.monotonicMs() >= due) {
    runAsReception(hooks.linkWatch);
  }
  if (!receptionMayRun()) return;
  // Characters a recovery left unhandled come first.
  const ReplyState& r = state.replies;
  const bool leftOver = r.unhandledFrom < r.unhandled.size();
  const std::size_t waiting = leftOver ? 0 : guardedPort([&] { return io.serial.waiting(); }, std::size_t{0});
  if (waiting == 0 && !leftOver) return;
  runReceiveHandler();
  noteReplyUnderWay(waiting);
}

void Context::noteReplyUnderWay(std::size_t taken) {
  const std::int64_t quietMs = hooks.replyQuietMs(state.replies, taken);
  // Zero marks no quiet time, which also clears one left from an earlier reply.
  portQuietUntilMs_ = quietMs > 0 ? io.clock.monotonicMs() + quietMs : 0;
}

void Context::redrawRadioDisplay() {
  if (!inHandler_) runAsReception(hooks.redrawFromKeptReplies);
}

void Context::runReceiveHandler() { runAsReception(hooks.receiveHandler); }

void Context::runAsReception(void (*routine)(Context&)) {
  // The handler is never re-entered, and the interrupted work gets its
  // cursor and colour back, so its next piece lands where it meant it to.
  struct Guard {
    Context& cx;
    int row, column, foreground, background;
    explicit Guard(Context& c)
        : cx(c),
          row(c.screen().row()),
          column(c.screen().column()),
          foreground(c.screen().foreground()),
          background(c.screen().background()) {
      cx.inHandler_ = true;
    }
    // This also runs when the routine leaves by an exception, so inHandler_ can't stay set and
    // shut reception off. The screen model is used directly because locate and colour would call
    // betweenSteps and could start the handler again from here.
    ~Guard() {
      cx.inHandler_ = false;
      cx.screenModel().moveTo(row, column);
      cx.screenModel().setColour(foreground, background);
    }
  } guard(*this);
  routine(*this);
}

}  // namespace veltrano
