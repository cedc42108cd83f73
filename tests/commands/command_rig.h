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

namespace veltrano::testing {

inline std::string fKey(int n) { return extendedKey(scanCode::f1 + n - 1); }
inline const std::string escapeKey = "\x1b";

// Key scripts: an extended key text stays one key; any other text is typed
// one character per key ("14.2\r" is five keys).
using Keys = std::vector<std::string>;

inline void typeKeys(Rig& rig, const Keys& keys) {
  for (const std::string& k : keys) {
    if (!k.empty() && k[0] == '\0')
      rig.key(k);
    else
      rig.keys(k);
  }
}

struct CommandRig {
  Rig rig;
  CommandRig() {
    rig.startedOnPort1();
    drawRadioFrame(rig.cx);
  }
  // The radio reports its state; the display decodes it at once.
  void report(const IfReply& status) {
    rig.serial.input += status.text() + ";";
    rig.cx.betweenSteps();
  }
  // One key dispatched with its dialog answered; true if the dispatcher returned.
  bool dispatch(const Keys& keys) {
    typeKeys(rig, keys);
    return rig.run([](Context& cx) { dispatchKey(cx); });
  }
  const std::string& pending() const { return rig.cx.state.link.pendingCommand; }
};

// One cell range of the screen: text and foreground colour (-1: any) on a background.
struct Cells {
  int row, column;
  std::string text;
  int foreground = -1;
  int background = 0;
};

inline void expectCells(const Rig& rig, const std::vector<Cells>& cells) {
  for (const Cells& c : cells) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
    EXPECT_EQ(rig.text(c.row, c.column, static_cast<int>(c.text.size())), c.text);
    for (int i = 0; i < static_cast<int>(c.text.size()); ++i) {
      if (c.foreground >= 0) {
        EXPECT_EQ(rig.fg(c.row, c.column + i), c.foreground);
      }
      EXPECT_EQ(rig.bg(c.row, c.column + i), c.background);
    }
  }
}

// The message row as a plain cyan bar.
inline void expectPlainMessageRow(const Rig& rig) {
  expectCells(rig, {{13, 1, std::string(80, ' '), -1, 3}});
}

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
    CommandRig r;
    ASSERT_TRUE(r.dispatch(c.keys));
    EXPECT_EQ(r.pending(), c.pending);
    expectPlainMessageRow(r.rig);
  }
}

}  // namespace veltrano::testing
