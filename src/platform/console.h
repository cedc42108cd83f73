// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour text console: the program draws into the screen model and the
// console shows it on the terminal when the program is about to wait.
#include "platform/text_screen.h"

namespace veltrano {

class Console {
 public:
  virtual ~Console() = default;
  virtual TextScreen& screen() = 0;
  // Brings the terminal up to date with the screen model; writes nothing to
  // the terminal when no cell and nothing of the cursor has changed.
  virtual void present() = 0;
  virtual void bell() = 0;
  // False while the terminal cannot show the screen and shows a request to
  // be enlarged in its place: keys typed then were typed blind.
  virtual bool usable() const = 0;
  // Gives the terminal back in its normal modes, cursor shown, the full
  // screen left (for a stop, or a shell on the same terminal) ...
  virtual void suspend() = 0;
  // ... and takes it again; the next present repaints every cell.
  virtual void resume() = 0;
};

}  // namespace veltrano
