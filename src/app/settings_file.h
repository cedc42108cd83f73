// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: where it is looked for, and the options in force, the
// command line's over the file's. The file is only ever read.
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/file_system.h"

namespace veltrano {

// $XDG_CONFIG_HOME/veltrano/veltrano.conf, else $HOME/.config/veltrano/veltrano.conf
// (an XDG_CONFIG_HOME that is not an absolute path counts as not set); empty
// when neither is set.
std::string usualSettingsFile(const char* xdgConfigHome, const char* home);

// The command line over the settings file: the one named by --config, which
// has to be there, or the usual one, which may be missing; none with
// --no-config, and none for --help and --version. A wrong command line or
// settings file leaves its error in .error, the file's as "FILE:LINE: why".
Options optionsInForce(const std::vector<std::string>& arguments, FileSystem& files, const std::string& usualFile);

}  // namespace veltrano
