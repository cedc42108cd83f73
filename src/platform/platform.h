// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform facilities the program runs on, handed to it as one bundle.
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/serial_port.h"
#include "platform/shell.h"
#include "platform/waiter.h"

namespace veltrano {

struct Platform {
  Console& console;
  Keyboard& keyboard;
  SerialPort& serial;
  Clock& clock;
  Waiter& waiter;
  FileSystem& files;
  Shell& shell;
};

}  // namespace veltrano
