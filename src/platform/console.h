#pragma once
// The colour text console: the program draws into the screen model and the
// console shows it on the terminal when the program is about to wait.
#include "platform/text_screen.h"

namespace veltrano {

class Console {
 public:
  virtual ~Console() = default;
  virtual TextScreen& screen() = 0;
  // Brings the terminal up to date with the screen model.
  virtual void present() = 0;
  virtual void bell() = 0;
};

}  // namespace veltrano
