// SPDX-License-Identifier: GPL-3.0-or-later
// --list-ports on a /dev and a /sys laid out in a directory of the test's own,
// the way the kernel lays them out for a built-in UART, the serial core's
// placeholders, a USB-serial adapter and a USB modem.
#include "app/serial_port_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace veltrano {
namespace {

namespace fs = std::filesystem;

// Lists serial ports out of a throwaway directory tree, so the result does not depend on the
// hardware of the machine that runs the test. SetUp makes the root; the helpers then put empty
// files, attribute files and symbolic links under it, and tty() combines them into one /sys entry.
// Helper paths are relative to root_, which is empty before SetUp, while dev() and sys() give the
// two paths handed to listSerialPorts. The first test holds the listing against a table and then
// against its two text forms; the second takes an empty result and a directory that is not there.
class SerialPortList : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
    // writable string and root_ can be set only after the call.
    std::string pattern = (fs::temp_directory_path() / "port-list-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // remove_all deletes a symbolic link itself and does not follow it, so links that lead out of a
  // directory or to nothing do no harm here.
  void TearDown() override { fs::remove_all(root_); }

  void file(const std::string& path, const std::string& text = "") {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  // The target is stored as written and need not exist. A relative one counts from the directory
  // that holds the link, not from root_. The driver directories named in the test are never
  // created, so a driver's name can come only from the text of its link.
  void link(const std::string& path, const std::string& target) {
    fs::create_directories((root_ / path).parent_path());
    fs::create_symlink(target, root_ / path);
  }
  void directory(const std::string& path) { fs::create_directories(root_ / path); }
  // A tty in /sys: its directory under the device, the class link, the device link.
  void tty(const std::string& name, const std::string& deviceDirectory, const std::string& type) {
    const std::string ttyDirectory = "sys/" + deviceDirectory + "/tty/" + name;
    directory(ttyDirectory);
    // An empty type leaves the file out altogether, which is not the same as a type of "0": ttyS3
    // below has no type file and is listed, ttyS1 has "0" and is not.
    if (!type.empty()) file(ttyDirectory + "/type", type + "\n");
    // Two levels up from <device>/tty/<name> is the device directory itself.
    link(ttyDirectory + "/device", "../..");
    // From sys/class/tty two levels up is sys, where deviceDirectory starts.
    link("sys/class/tty/" + name, "../../" + deviceDirectory + "/tty/" + name);
  }
  std::string dev() const { return (root_ / "dev").string(); }
  std::string sys() const { return (root_ / "sys").string(); }

  fs::path root_;
};

TEST_F(SerialPortList, ListsRealPortsWithWhatTheKernelKnows) {
  // ttyS10, ttyUSB1 and ttyXR0 get no /sys entry below. The expected list drops ttyS10 but keeps
  // the other two, with no details. The last four names are terminals and devices that must not
  // appear.
  for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS10", "ttyUSB0", "ttyUSB1", "ttyACM0", "ttyXR0",
                           "tty0", "ttyprintk", "console", "null"}) {
    file(std::string("dev/") + name);
  }
  link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0", "../../ttyUSB0");
  link("dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_75-if00", "../../ttyACM0");
  link("dev/serial/by-id/pci-Exar_XR17V352-if00", "../../ttyXR0");

  // A 16550A on the PNP bus, behind the serial core's port device.
  link("sys/devices/pnp0/00:01/driver", "../../../bus/pnp/drivers/serial");
  // This is the driver link nearest to ttyS0, yet the expected driver is "serial", two directories
  // further up. A search that stopped at the first link would report "port".
  link("sys/devices/pnp0/00:01/00:01:0/00:01:0.0/driver", "../../../../../bus/serial-base/drivers/port");
  tty("ttyS0", "devices/pnp0/00:01/00:01:0/00:01:0.0", "4");
  // The serial core's placeholders: no UART there.
  link("sys/devices/platform/serial8250/driver", "../../../bus/platform/drivers/serial8250");
  // Type 0 alone must drop this port, although a driver is found above it.
  tty("ttyS1", "devices/platform/serial8250/serial8250:0/serial8250:0.1", "0");
  // No type file here, so the port has to be dropped for sitting on the serial8250 platform
  // device; ttyS3 lacks the type too and stays.
  tty("ttyS2", "devices/platform/serial8250", "");
  // A UART of a board that says nothing of its type.
  link("sys/devices/platform/fe215040.serial/driver", "../../../bus/platform/drivers/dw-apb-uart");
  tty("ttyS3", "devices/platform/fe215040.serial", "");
  // A USB-serial adapter: the USB device, its interface, the usb-serial port.
  const std::string ftdi = "devices/pci0000:00/0000:00:14.0/usb1/1-2";
  // The attribute files end in a line end, as in /sys. The expected values have none, so it must
  // be cut before vendor and product are joined to "0403:6001".
  file("sys/" + ftdi + "/idVendor", "0403\n");
  file("sys/" + ftdi + "/idProduct", "6001\n");
  file("sys/" + ftdi + "/manufacturer", "FTDI\n");
  file("sys/" + ftdi + "/product", "FT232R USB UART\n");
  link("sys/" + ftdi + "/1-2:1.0/driver", "../../../../../../bus/usb/drivers/ftdi_sio");
  link("sys/" + ftdi + "/1-2:1.0/ttyUSB0/driver", "../../../../../../../bus/usb-serial/drivers/ftdi_sio");
  // The device link leads to the port directory, two levels below the one with idVendor. For
  // ttyACM0 it leads to the interface, one level below, so the search upwards cannot count on a
  // fixed depth.
  tty("ttyUSB0", ftdi + "/1-2:1.0/ttyUSB0", "");
  // A USB modem without a product string.
  const std::string acm = "devices/pci0000:00/0000:00:14.0/usb1/1-3";
  file("sys/" + acm + "/idVendor", "2341\n");
  file("sys/" + acm + "/idProduct", "0043\n");
  file("sys/" + acm + "/manufacturer", "Arduino (www.arduino.cc)\n");
  link("sys/" + acm + "/1-3:1.0/driver", "../../../../../../bus/usb/drivers/cdc_acm");
  tty("ttyACM0", acm + "/1-3:1.0", "");

  const PortListing listing = listSerialPorts(dev(), sys());
  ASSERT_EQ(listing.error, "");
  const std::string d = dev();
  struct Expected {
    std::string device, driver, uart, usbId, manufacturer, product;
  };
  // The order is checked too: ttyS, ttyUSB, ttyACM, then ttyXR, which is not alphabetical.
  const Expected expected[] = {
      {d + "/ttyS0", "serial", "16550A", "", "", ""},
      {d + "/ttyS3", "dw-apb-uart", "", "", "", ""},
      {d + "/ttyUSB0", "ftdi_sio", "", "0403:6001", "FTDI", "FT232R USB UART"},
      {d + "/ttyUSB1", "", "", "", "", ""},
      {d + "/ttyACM0", "cdc_acm", "", "2341:0043", "Arduino (www.arduino.cc)", ""},
      {d + "/ttyXR0", "", "", "", "", ""},
  };
  // Fatal, because the loop indexes listing.ports by the length of the table.
  ASSERT_EQ(listing.ports.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const SerialPortEntry& p = listing.ports[i];
    SCOPED_TRACE(e.device);
    EXPECT_EQ(p.device, e.device);
    EXPECT_EQ(p.driver, e.driver);
    EXPECT_EQ(p.uart, e.uart);
    EXPECT_EQ(p.usbId, e.usbId);
    EXPECT_EQ(p.manufacturer, e.manufacturer);
    EXPECT_EQ(p.product, e.product);
  }

  const std::string pad(d.size() - 5, ' ');
  // Device names are padded to the longest one plus two blanks, and a port with no details ends
  // right after its name. The stable names come out sorted, the reverse of the order in which the
  // links were made.
  EXPECT_EQ(portListText(listing),
            d + "/ttyS0    driver serial, UART 16550A\n" + d + "/ttyS3    driver dw-apb-uart\n" + d +
                "/ttyUSB0  driver ftdi_sio, USB 0403:6001 \"FTDI\" \"FT232R USB UART\"\n" + d + "/ttyUSB1\n" + d +
                "/ttyACM0  driver cdc_acm, USB 2341:0043 \"Arduino (www.arduino.cc)\"\n" + d +
                "/ttyXR0\n"
                "\n"
                "stable names, the same each time the adapter is plugged in:\n" +
                d + "/serial/by-id/pci-Exar_XR17V352-if00 -> " + d + "/ttyXR0\n" + d +
                "/serial/by-id/usb-Arduino__www.arduino.cc__0043_75-if00 -> " + d + "/ttyACM0\n" + d +
                "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0 -> " + d + "/ttyUSB0\n");
  // For shell completion: the stable names first, then the devices.
  EXPECT_EQ(portNamesText(listing), d + "/serial/by-id/pci-Exar_XR17V352-if00\n" + d +
                                        "/serial/by-id/usb-Arduino__www.arduino.cc__0043_75-if00\n" + d +
                                        "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0\n" + d + "/ttyS0\n" + d +
                                        "/ttyS3\n" + d + "/ttyUSB0\n" + d + "/ttyUSB1\n" + d + "/ttyACM0\n" + d +
                                        "/ttyXR0\n");
}

TEST_F(SerialPortList, NoPortsAndNoDeviceDirectory) {
  directory("dev");
  // The node exists but /sys knows nothing of it, and for a ttyS name that means no port.
  file("dev/ttyS0");
  EXPECT_EQ(portListText(listSerialPorts(dev(), sys())), "no serial ports found\n");
  // Empty, not the sentence for people: a shell would offer its words as completions.
  EXPECT_EQ(portNamesText(listSerialPorts(dev(), sys())), "");
  // A directory that cannot be read is told apart from one without ports by the error.
  const PortListing missing = listSerialPorts((root_ / "nothing").string(), sys());
  EXPECT_EQ(missing.error, "cannot read " + (root_ / "nothing").string() + ": No such file or directory");
}

}  // namespace
}  // namespace veltrano
