// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/radio_line.h"

#include <utility>

#include "core/context.h"

namespace veltrano {

// Lets database work share the program's port: while this object lives the receive handler copies
// incoming text to databaseReplies, which received() empties. Clearing at both ends keeps old text
// out of the next read.
ProgramRadioLine::ProgramRadioLine(Context& cx) : cx_(cx) {
  cx_.state.replies.databaseReplies.clear();
  cx_.state.replies.databaseReadsRadio = true;
}

ProgramRadioLine::~ProgramRadioLine() {
  cx_.state.replies.databaseReadsRadio = false;
  cx_.state.replies.databaseReplies.clear();
}

void ProgramRadioLine::write(std::string_view text) { cx_.writeToRadio(text); }

std::size_t ProgramRadioLine::inPort() {
  return cx_.guardedPort([&] { return cx_.io.serial.outputPending(); }, std::size_t{0});
}

// Emptying it also makes room: the handler adds nothing once 4096 characters are waiting here.
std::string ProgramRadioLine::received() { return std::exchange(cx_.state.replies.databaseReplies, {}); }

void ProgramRadioLine::wait(int ms) {
  // Network clients are answered meanwhile, as behind any screen; keys wait.
  cx_.waitForActivity(ms, Context::WaitFor::clients);
  cx_.betweenSteps();
}

std::int64_t ProgramRadioLine::nowMs() { return cx_.io.clock.monotonicMs(); }

}  // namespace veltrano
