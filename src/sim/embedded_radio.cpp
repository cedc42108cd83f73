#include "sim/embedded_radio.h"

#include <thread>
#include <utility>

#include "sim/pseudo_terminal.h"
#include "sim/wake_pipe.h"

namespace veltrano::sim {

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
  impl.thread = std::thread([&impl] {
    runSerialLine(impl.terminal.master(), impl.stopSignal.readEnd(), impl.radio, impl.options.line,
                  impl.options.trace);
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
