// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program on the fakes, except that its files are real ones: the POSIX
// file adapter, in whatever directory the test is in. Right after start-up on
// port 1, reception armed.
#include "platform/posix_file_system.h"
#include "program/program.h"
#include "support/fake_platform.h"

namespace veltrano::testing {

struct RealFilesTestRig {
  TestRig rig;
  PosixFileSystem files;
  Platform platform{rig.console, rig.keyboard, rig.serial, rig.clock, rig.waiter, files, rig.shell};
  Context cx{platform, Settings{}, programHooks()};
  RealFilesTestRig() {
    cx.state.link.comPortChoice = "1";
    setStartValues(cx.state);
    cx.openRadioPort();
    cx.armReception();
  }
  // The program's end lets go of its logbook locks, as a process's end does:
  // the context goes before the files, and its lock file with it.
  RealFilesTestRig(const RealFilesTestRig&) = delete;
  RealFilesTestRig& operator=(const RealFilesTestRig&) = delete;
};

}  // namespace veltrano::testing
