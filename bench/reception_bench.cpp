// SPDX-License-Identifier: GPL-3.0-or-later
// The radio sends a character every 2.3 ms at 4800 baud; the receive handler
// must stay far below that for a character and for a whole refresh.
#include <benchmark/benchmark.h>

#include "display/help_screens.h"
#include "display/radio_frame.h"
#include "support/fake_platform.h"

namespace veltrano::testing {
namespace {

void prepare(TestRig& rig) {
  rig.startedOnPort1();
  drawRadioFrame(rig.cx);
  showHelpScreen1(rig.cx);
  rig.serial.input = IfReply{}.text() + ";";
  rig.cx.betweenSteps();
}

// One poll's answer (FL, PT, SL, SH and IF replies), taken in one read:
// five complete refreshes and 75 characters.
void BM_PollAnswer(benchmark::State& state) {
  TestRig rig;
  prepare(rig);
  const std::string answer = "FL002009;PT04;SL07;SH07;" + IfReply{}.text() + ";";
  for (auto _ : state) {
    rig.serial.input = answer;
    rig.cx.betweenSteps();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(BM_PollAnswer);

// Characters arriving one at a time, without a ";" (no refresh).
void BM_CharacterWithoutRefresh(benchmark::State& state) {
  TestRig rig;
  prepare(rig);
  const std::string reply = IfReply{}.text();
  std::size_t i = 0;
  for (auto _ : state) {
    rig.serial.input = reply[i];
    rig.cx.betweenSteps();
    if (++i == reply.size()) {
      i = 0;
      rig.cx.state.replies.replyBuffer.clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterWithoutRefresh);

// Line noise: characters that never end a reply.
void BM_NoiseWithoutEnd(benchmark::State& state) {
  TestRig rig;
  prepare(rig);
  const std::string noise(4096, 'x');
  for (auto _ : state) {
    rig.serial.input = noise;
    rig.cx.betweenSteps();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(noise.size()));
}
BENCHMARK(BM_NoiseWithoutEnd);

}  // namespace
}  // namespace veltrano::testing
