// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pseudo-terminal the bench owns, standing in for the radio's serial
// cable: the program opens the slave as its port, the bench plays the radio
// on the master. The bench keeps a descriptor of the slave open itself, so the
// master never reports a hang-up while the program is not there.
#include <string>

namespace bench {

class RadioPty {
 public:
  RadioPty();  // raw, 4800 baud, 8 data bits, 2 stop bits
  ~RadioPty();
  RadioPty(const RadioPty&) = delete;
  RadioPty& operator=(const RadioPty&) = delete;
  int master() const { return master_; }
  const std::string& device() const { return device_; }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  // Characters the program wrote that the radio has not read yet.
  int unread() const;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

// Opens a serial device the way a program does (raw 4800 8N2, not blocking).
int openLikeAPort(const std::string& device);

// Writes everything, waiting while the other side is full; false if it cannot.
bool writeAll(int fd, const std::string& text);

}  // namespace bench
