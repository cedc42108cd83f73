// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/embedded_radio.h"

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

#include "sim/pseudo_terminal.h"
#include "sim/wake_pipe.h"

namespace veltrano::sim {
namespace {

// Blocks every signal in the calling thread for its lifetime; threads
// started meanwhile keep the block.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous_);
  }
  ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace

struct EmbeddedRadio::Impl {
  explicit Impl(SimulatorOptions opts)
      : options(std::move(opts)), terminal(PseudoTerminal::open()), radio(options.radio) {}

  SimulatorOptions options;
  PseudoTerminal terminal;
  Transceiver radio;
  WakePipe stopSignal;
  std::thread thread;
};

EmbeddedRadio::EmbeddedRadio(SimulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

EmbeddedRadio::~EmbeddedRadio() { stop(); }

EmbeddedRadio::EmbeddedRadio(EmbeddedRadio&&) noexcept = default;

EmbeddedRadio& EmbeddedRadio::operator=(EmbeddedRadio&& other) noexcept {
  if (this != &other) {
    stop();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

std::string EmbeddedRadio::devicePath() const { return impl_ ? impl_->terminal.slavePath() : std::string(); }

void EmbeddedRadio::start() {
  if (!impl_ || impl_->thread.joinable()) {
    return;
  }
  Impl& impl = *impl_;
  // The radio's thread takes no signals, so that they all reach the program's
  // own threads (a handler that expects its poll to be interrupted, for one).
  const AllSignalsBlocked blocked;
  impl.thread = std::thread([&impl] {
    runSerialLine(impl.terminal, impl.stopSignal.readEnd(), impl.radio, impl.options.line, impl.options.trace);
  });
}

void EmbeddedRadio::stop() noexcept {
  if (!impl_ || !impl_->thread.joinable()) {
    return;
  }
  impl_->stopSignal.notify();
  impl_->thread.join();
  impl_->stopSignal.drain();  // so that a later start() runs again
}

bool EmbeddedRadio::running() const { return impl_ && impl_->thread.joinable(); }

}  // namespace veltrano::sim
