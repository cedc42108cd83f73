// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace veltrano::sim {

// A symbolic link to the radio's device, removed again on destruction.
class DeviceLink {
 public:
  // Replaces an existing symbolic link at linkPath, never another kind of
  // file. Throws std::system_error on failure.
  DeviceLink(const std::string& target, std::string linkPath);
  ~DeviceLink();
  DeviceLink(DeviceLink&& other) noexcept;
  DeviceLink& operator=(DeviceLink&& other) noexcept;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

 private:
  void remove() noexcept;
  std::string path_;
};

}  // namespace veltrano::sim
