// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio screen right after start-up, with a status reply kept, so that
// each reply that arrives refreshes the whole display.
#include <gtest/gtest.h>

#include "display/radio_frame.h"
#include "support/fake_platform.h"
#include "support/screen_cells.h"

namespace veltrano::testing {

struct RadioScreen : ::testing::Test {
  TestRig rig;
  void SetUp() override {
    rig.startedOnPort1();
    drawRadioFrame(rig.cx);
    rig.report(IfReply{});
  }
  // Characters of a row from a column, as code page 437 bytes.
  std::string at(int row, int column, int length) const { return rig.text(row, column, length); }
};

}  // namespace veltrano::testing
