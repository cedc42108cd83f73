// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// veltrano --list-ports: the serial ports this computer has, and what the
// kernel knows of each, read from /dev and /sys (given as roots, so that a
// test can lay out a tree of its own).
#include <string>
#include <vector>

namespace veltrano {

struct SerialPortEntry {
  std::string device;  // "/dev/ttyUSB0"
  std::string driver;  // "ftdi_sio", "cdc_acm", "serial"; empty if unknown
  std::string uart;    // a built-in port's UART type ("16550A"), else empty
  std::string usbId;   // "0403:6001" for a USB adapter, else empty
  std::string manufacturer;
  std::string product;
  bool noPermission = false;  // this user may not open it
};

struct StableName {
  std::string link;    // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0"
  std::string target;  // "/dev/ttyUSB0"
};

struct PortListing {
  std::vector<SerialPortEntry> ports;
  std::vector<StableName> stableNames;
  std::string error;  // not empty: the device directory could not be read
};

// Built-in ports /dev/ttyS* count only where a UART answers (the kernel
// names many that have no hardware behind them); every /dev/ttyUSB* and
// /dev/ttyACM* counts, and so does every device a /dev/serial/by-id name leads to.
PortListing listSerialPorts(const std::string& devRoot = "/dev", const std::string& sysRoot = "/sys");

// What --list-ports prints: one line per port, then the stable names.
std::string portListText(const PortListing& listing);
// What --list-ports=names prints for shell completion: the stable names,
// then the ports' devices, one a line.
std::string portNamesText(const PortListing& listing);

}  // namespace veltrano
