// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio screen right after start-up on port 1, a status reply from the
// radio when a case names one, and the operator's keys scripted one per wait.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/dispatcher.h"
#include "display/radio_frame.h"
#include "platform/keyboard.h"
#include "support/fake_platform.h"
#include "support/screen_cells.h"

namespace veltrano::testing {

inline std::string fKey(int n) { return extendedKey(scanCode::f1 + n - 1); }
inline const std::string escapeKey = "\x1b";

// Key scripts: an extended key text stays one key; any other text is typed
// one character per key ("14.2\r" is five keys).
using Keys = std::vector<std::string>;

inline void typeKeys(TestRig& rig, const Keys& keys) {
  for (const std::string& k : keys) {
    if (!k.empty() && k[0] == '\0')
      rig.key(k);
    else
      rig.keys(k);
  }
}

struct CommandTestRig {
  TestRig rig;
  CommandTestRig() {
    rig.startedOnPort1();
    drawRadioFrame(rig.cx);
  }
  // One key dispatched with its dialog answered; true if the dispatcher returned.
  bool dispatch(const Keys& keys) {
    typeKeys(rig, keys);
    return rig.run([](Context& cx) { dispatchKey(cx); });
  }
  const std::string& pending() const { return rig.cx.state.link.pendingCommand; }
};

// Keys in, the command queued for the next cycle out, and the message row a
// plain cyan bar again afterwards.
struct QueuedCase {
  const char* name;
  Keys keys;
  std::string pending;
};

inline void expectQueued(const std::vector<QueuedCase>& cases) {
  for (const QueuedCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommandTestRig r;
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
    expectPlainMessageRow(r.rig);
  }
}

}  // namespace veltrano::testing
