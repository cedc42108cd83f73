// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The context every routine of the program works in: the program state, the
// platform, and the steps through which the main flow reaches the platform.
// Each step first lets the receive handler run if the radio has sent
// characters, so the display follows the radio between any two steps.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/program_hooks.h"
#include "core/program_state.h"
#include "platform/platform.h"
#include "platform/platform_error.h"

namespace veltrano {

struct Settings {
  // The devices behind the title screen's port choices 1 to 4.
  std::array<std::string, 4> portDevices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
  // A few words on the radio screen for as long as the rig server lets in
  // more than this computer's user; empty for none.
  std::string rigServerWarning;
  // The link is watched by the clock: a radio silent for two seconds is
  // said, asked again every second and, when idle, now and then; a port
  // that has gone is opened again every second. Off, nothing falls due by
  // the clock alone (tests that script every wait).
  bool watchLink = true;
};

class Context {
 public:
  Context(Platform& platform, Settings portSettings, ProgramHooks programHooks)
      : io(platform), settings(std::move(portSettings)), hooks(programHooks) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  ProgramState state;
  Platform& io;
  Settings settings;
  ProgramHooks hooks;

  // Screen steps.
  void locate(int row, int column);
  void colour(int foreground, int background);
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  // Position, colour and text in one step, as every piece on the radio screen is written.
  void put(int row, int column, int foreground, int background, std::string_view text);
  void clearScreen();
  void beep(int times = 1);
  const TextScreen& screen() const { return io.console.screen(); }

  // Keyboard steps. While the terminal asks to be enlarged, keys typed are
  // thrown away: they were typed blind.
  std::string inkey();  // never waits
  void discardTypedAhead();
  // The same for the key dispatcher, which counts the presses of `key` in
  // front of the keys typed ahead: up to the first other key, that key
  // included, and everything after it is thrown away. How many there were
  // (0 while typed keys are kept, see below: the next read takes them).
  int countTypedAhead(std::string_view key);
  std::string waitKey();  // keys already waiting are taken
  std::string discardThenWaitKey();

  // Each start-up of the program counts: all state is discarded at each,
  // but the files it left (the journal of contacts) are this run's after
  // the first.
  void startUpBegins() { ++startUps_; }
  bool restartedInThisRun() const { return startUps_ > 1; }

  // The main cycle goes on after the recovery from a reply that could not be
  // decoded. That recovery cuts short whatever the program was doing, most
  // often the dispatcher's wait for a key; keys typed meanwhile were typed at
  // a program waiting for them, so they are not thrown away as typed ahead,
  // and the next key read takes one before the radio's next reply is handled
  // (a radio that answers everything with an error would otherwise resume
  // the cycle again first, every time, and no key would ever count).
  void mainCycleResumed() { keepTypedKeys_ = true; }
  // The same after a cycle that sent a network client's command: the
  // operator saw the program waiting for a key all along, so a key pressed
  // while that cycle ran is taken, not thrown away as typed ahead.
  void clientCycleBegins() { keepTypedKeys_ = true; }

  // A pause inside the receive handler: the screen is shown, the keyboard and
  // the radio wait; a termination signal ends the program at once.
  void pauseInHandler(int ms);
  // A pause of the main flow: the screen is shown and replies from the radio
  // are handled as they arrive until the time is up; keys typed meanwhile
  // stay waiting.
  void pause(int ms);

  // The radio's port. Closing it after anything was written sends the
  // receive command first and waits (a second at most) until it has left:
  // however the program ends or starts again, it never leaves the radio
  // transmitting. What has not left by then is thrown away.
  void openRadioPort();
  void closeRadioPort();
  // The device of the port chosen on the title screen; empty before.
  std::string radioDevice() const;
  // A text of more than a few commands goes a few at a time, as the line
  // takes them (the rest is held back meanwhile, and written between any two
  // steps), so that a command written at once can go between two of its
  // commands. Nothing goes out while the port is down (it is being opened
  // again) or the radio holds clear-to-send down, and nothing is kept for
  // later.
  void writeToRadio(std::string_view text);
  // Written ahead of whatever is held back: the receive command, which never
  // waits behind a long text.
  void writeToRadioAtOnce(std::string_view text);
  // Once the radio screen stands, a write does not wait for the radio's
  // clear-to-send: what it writes waits in the port, and a clear-to-send
  // found down is noted for the link's watch (state.link). Before, and
  // behind the database screens, a write waits a second at most for it.
  // What is held back and what has not left the port are thrown away.
  void discardRadioOutput();
  // Characters handed to the port so far, held back ones included; how long
  // until the first `count` of them have left the port for the line (0 once
  // they have), as the port tells or as a 4800-baud line would take them,
  // whichever is later.
  std::uint64_t radioCharactersHandedOver() const { return handedOver_; }
  int msUntilLeftPort(std::uint64_t count);
  // Waits until the characters written have left the port for the line (as
  // long as they need there, and a second more at most). The receive handler
  // runs meanwhile, and the network clients are served; typed keys stay
  // waiting.
  void waitUntilSent();

  // File reading steps. Each lets reception run first, and a termination
  // signal ends the program between two reads; a failure goes to the error
  // handling in force, and where that carries on the step yields nothing
  // (a handle that is not open, no bytes). A file left by a transfer (a
  // file message, a failing radio port) is closed by its handle.
  using FileHandle = FileSystem::Handle;
  FileHandle openForReading(const std::string& path);
  std::size_t readFile(const FileHandle& file, char* buffer, std::size_t size);
  void closeFile(FileHandle& file);

  // Runs one platform step. A failure goes to the error handling in force;
  // where that handling carries on after the failing operation, the step
  // yields the fallback.
  template <class Step, class Result = std::invoke_result_t<Step&>>
  Result guarded(Step&& step, Result fallback = Result{}) {
    try {
      return step();
    } catch (const PlatformError& e) {
      raiseRunTimeError(e.kind());
      return fallback;
    }
  }
  template <class Step>
  requires std::is_void_v<std::invoke_result_t<Step&>>
  void guarded(Step&& step) {
    try {
      step();
    } catch (const PlatformError& e) {
      raiseRunTimeError(e.kind());
    }
  }

  // Runs a step that writes a file (a save, an append) after letting
  // reception run. Whatever stops it goes to the error handling in force as
  // a write error, since the file was not written; true when it went through.
  template <class Step>
  bool guardedWrite(Step&& step) {
    betweenSteps();
    return guarded(
        [&] {
          try {
            step();
          } catch (const PlatformError& e) {
            throw PlatformError(ofFailedWrite(e.kind()), e.what());
          }
          return true;
        },
        false);
  }

  // A step on the radio's port: as guarded, and the port's own words for
  // the failure are kept for the screen (state.link.lastPortFailure).
  template <class Step, class Result = std::invoke_result_t<Step&>>
  Result guardedPort(Step&& step, Result fallback = Result{}) {
    try {
      return step();
    } catch (const PlatformError& e) {
      portFailed(e);
      return fallback;
    }
  }
  template <class Step>
  requires std::is_void_v<std::invoke_result_t<Step&>>
  void guardedPort(Step&& step) {
    try {
      step();
    } catch (const PlatformError& e) {
      portFailed(e);
    }
  }

  // Reports a failure to the handling in force.
  // Returns only where the handling continues right after the failing
  // operation. While failures are held (see below) the first is kept
  // instead, and the step yields its fallback.
  void raiseRunTimeError(ErrorKind failure);

  // While one of these lives, a failure is held instead of handled: the
  // network clients are served inside a wait, and the handling a failing
  // port leads to (the port error prompt) waits for keys itself; the
  // program's shell owns the terminal. The failure held is handled once the
  // program can, by raiseHeldError.
  class FailuresHeld {
   public:
    explicit FailuresHeld(Context& cx) : cx_(cx) { ++cx_.failuresHeld_; }
    ~FailuresHeld() { --cx_.failuresHeld_; }
    FailuresHeld(const FailuresHeld&) = delete;
    FailuresHeld& operator=(const FailuresHeld&) = delete;

   private:
    Context& cx_;
  };
  bool failureHeld() const { return heldFailure_.has_value(); }
  void raiseHeldError();

  // What ends a wait besides the radio, a signal and the time-out: a key or
  // a network client (every key wait); a network client alone (a pause the
  // operator sits through, and the waits for the radio, which no key ends).
  // The clients are served first in every wait.
  enum class WaitFor { keys, clients };
  // Blocks until one of them comes.
  void waitForActivity(int timeoutMs, WaitFor what = WaitFor::keys);
  // The network rig server, when the program runs one.
  void attachClients(KeyWaitClients* clients) { clients_ = clients; }
  KeyWaitClients* clients() const { return clients_; }

  // After every wait (and whatever else may have taken a signal, such as the
  // user's shell): a termination signal ends the program; a stop request
  // gives the terminal back until the program is continued.
  void actOnSignals();

  // Reception.
  void armReception() { armed_ = true; }
  void disarmReception() { armed_ = false; }
  bool receptionArmed() const { return armed_; }
  bool receptionMayRun() const;
  bool inErrorHandling() const { return errorHandlingDepth_ > 0; }
  void betweenSteps();
  // While the user's shell has the terminal: the radio's replies taken and
  // kept (nothing is drawn, the screen is hidden), what is held back written,
  // the network clients served (given those of their descriptors the wait
  // found ready); a failure is held for after the shell.
  void serveWhileTerminalLent(std::span<const int> readyNetworkFds);
  // How long a wait may last before held-back characters are due at the
  // port; -1 when none are held back.
  int msUntilHeldBackDue();
  // The radio display drawn again from the kept replies, as if the status
  // reply had just arrived (a full-screen listing has covered it meanwhile).
  void redrawRadioDisplay();

  // While an error handling runs, the receive handler does not.
  class ErrorHandlingScope {
   public:
    explicit ErrorHandlingScope(Context& cx) : cx_(cx) { ++cx_.errorHandlingDepth_; }
    ~ErrorHandlingScope() { --cx_.errorHandlingDepth_; }
    ErrorHandlingScope(const ErrorHandlingScope&) = delete;
    ErrorHandlingScope& operator=(const ErrorHandlingScope&) = delete;

   private:
    Context& cx_;
  };

 private:
  void noteReplyUnderWay(std::size_t taken);
  void writeNow(std::string_view text);
  void writeHeldBack();
  std::size_t charactersInPort();
  void sendReceiveCommandBeforeClosing();
  // Whether the link's watch minds the radio's clear-to-send (the radio
  // screen stands, and the database screens are not open).
  bool clearToSendWatched() const;
  void portFailed(const PlatformError& e);
  bool linkWatchMayRun() const { return armed_ && !inHandler_ && errorHandlingDepth_ == 0; }
  // When the link's watch is due, where it may run; -1 for not.
  std::int64_t linkWatchDueMs() const;
  std::string readKeyboard();
  void runReceiveHandler();
  // Runs a routine the way the receive handler runs: never re-entered, and
  // the interrupted work gets its cursor and colour back.
  void runAsReception(void (*routine)(Context&));
  TextScreen& screenModel() { return io.console.screen(); }

  // Until when a wait need not listen to the port: the status reply under way
  // cannot be complete before, and nothing shows until it is.
  std::int64_t portQuietUntilMs_ = 0;
  bool armed_ = false;
  bool inHandler_ = false;
  int errorHandlingDepth_ = 0;
  bool keepTypedKeys_ = false;
  int startUps_ = 0;
  KeyWaitClients* clients_ = nullptr;
  int failuresHeld_ = 0;
  std::optional<ErrorKind> heldFailure_;
  // The port's output: what a long text still holds back, every character
  // handed over, when a 4800-baud line would have carried all written so
  // far, and whether anything was written since the port opened.
  std::string heldBack_;
  std::uint64_t handedOver_ = 0;
  std::int64_t lineBusyUntilUs_ = 0;
  bool wroteSinceOpen_ = false;
};

}  // namespace veltrano
