// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/serial_port_list.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "platform/posix_device_access.h"
#include "platform/unique_fd.h"

namespace veltrano {

namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute, empty if there is none.
std::string attribute(const fs::path& file) {
  // A missing or unreadable file leaves the stream failed, so getline stores nothing and the
  // caller gets an empty text without testing for the file first.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string uartName(int type) {
  // The kernel's numbers for the UARTs of built-in serial ports.
  static const std::map<int, const char*> names{
      {1, "8250"},  {2, "16450"},    {3, "16550"},   {4, "16550A"}, {5, "Cirrus"}, {6, "16650"}, {7, "16650V2"},
      {8, "16750"}, {9, "Startech"}, {10, "16C950"}, {11, "16654"}, {12, "16850"}, {13, "RSA"}};
  auto found = names.find(type);
  // A number outside the table still gives a readable name: 14 becomes "type 14".
  return found != names.end() ? found->second : "type " + std::to_string(type);
}

// The UART type of a built-in port: sysfs has it without opening the port;
// where it does not, the port itself is asked. -1 if neither tells.
int uartType(const fs::path& ttyDirectory, const std::string& device) {
  const std::string text = attribute(ttyDirectory / "type");
  int type = -1;
  // An attribute that does not start with a number is treated like a missing one, and the port is
  // opened instead. A number that is read is returned as it stands, 0 included.
  if (!text.empty() && std::from_chars(text.data(), text.data() + text.size(), type).ec == std::errc()) return type;
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port from
  // becoming this process's controlling terminal.
  const UniqueFd fd(::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return -1;
  serial_struct info{};
  return ::ioctl(fd.get(), TIOCGSERIAL, &info) == 0 ? info.type : -1;
}

// The added slash makes the match end at a whole path component: "/sys/devices2" is not inside
// "/sys/devices". Nor is the directory inside itself, which is what ends the climb in
// addSysfsFacts.
bool inside(const fs::path& path, const fs::path& directory) {
  return path.native().starts_with(directory.native() + "/");
}

// From the tty's device upwards: the first real driver (the serial core's
// own "port" and "ctrl" devices stand between a UART and its driver), and
// the USB device's identity where there is one.
void addSysfsFacts(SerialPortEntry& entry, const fs::path& sysRoot, const fs::path& ttyDirectory) {
  std::error_code ec;
  // Both paths are resolved before they are compared, since a symbolic link in sysRoot would
  // otherwise make the prefix test fail for every device.
  const fs::path devices = fs::weakly_canonical(sysRoot / "devices", ec);
  // Resolving the link gives the device's real place in the tree, so that parent_path climbs from
  // device to parent device. Without a device link the entry keeps its empty fields.
  fs::path at = fs::canonical(ttyDirectory / "device", ec);
  if (ec) return;
  for (int depth = 0; depth < 16 && inside(at, devices); ++depth, at = at.parent_path()) {
    // The nearest driver wins, but the climb goes on past it, because the USB identity stands on a
    // directory further up than the interface the driver is bound to.
    if (entry.driver.empty()) {
      const fs::path driver = fs::read_symlink(at / "driver", ec);
      if (!ec && driver.filename() != "port" && driver.filename() != "ctrl") entry.driver = driver.filename();
    }
    // Stopping at the nearest idVendor matters: the hubs above an adapter are USB devices too, and
    // a further step would replace the adapter's identity with a hub's.
    if (fs::exists(at / "idVendor", ec)) {
      entry.usbId = attribute(at / "idVendor") + ":" + attribute(at / "idProduct");
      entry.manufacturer = attribute(at / "manufacturer");
      entry.product = attribute(at / "product");
      return;
    }
  }
}

// ttyS2 before ttyS10; built-in ports, then USB adapters, then modems.
auto sortKey(const std::string& name) {
  // The name is split before its trailing digits, so that they compare as a number: "ttyS10" gives
  // (0, "ttyS", 10, "ttyS10"). A name without digits keeps -1 and sorts before the numbered ones
  // of its stem. The full name comes last to part names such as "x1" and "x01".
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  const std::string stem = name.substr(0, digits);
  const int family = stem == "ttyS" ? 0 : stem == "ttyUSB" ? 1 : stem == "ttyACM" ? 2 : 3;
  long number = -1;
  std::from_chars(name.data() + digits, name.data() + name.size(), number);
  return std::make_tuple(family, stem, number, name);
}

// At least one digit has to follow the stem and nothing else may: "ttyS0" passes, "ttyS" and
// "ttySAC0" do not.
bool numbered(const std::string& name, const std::string& stem) {
  return name.size() > stem.size() && name.starts_with(stem) &&
         std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PortListing listSerialPorts(const std::string& devRoot, const std::string& sysRoot) {
  PortListing listing;
  const fs::path dev = fs::path(devRoot).lexically_normal();
  std::error_code ec;
  fs::directory_iterator entries(dev, ec);
  if (ec) {
    listing.error = "cannot read " + devRoot + ": " + ec.message();
    return listing;
  }
  // Device paths by their name in the device directory.
  std::map<std::string, std::string> candidates;
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename();
    if (numbered(name, "ttyS") || numbered(name, "ttyUSB") || numbered(name, "ttyACM")) {
      candidates[name] = e.path().string();
    }
  }
  const fs::path byId = dev / "serial" / "by-id";
  // A by-id directory that cannot be opened sets ec and the loop does not run, so its absence is
  // no error of the listing.
  for (fs::directory_iterator links(byId, ec), end; !ec && links != end; links.increment(ec)) {
    // A separate error code lets one entry that is not a symbolic link be skipped; in ec the same
    // failure would end the loop.
    std::error_code linkError;
    const fs::path target = fs::read_symlink(links->path(), linkError);
    if (linkError) continue;
    // A relative target counts from the link's own directory: "../../ttyUSB0" in /dev/serial/by-id
    // becomes /dev/ttyUSB0. This works on the text alone, so the device need not exist.
    const fs::path device = (target.is_absolute() ? target : byId / target).lexically_normal();
    listing.stableNames.push_back({links->path().string(), device.string()});
    // A device already found by its name keeps its entry; this adds those with names the scan
    // above passes over.
    candidates.try_emplace(device.filename(), device.string());
  }
  std::sort(listing.stableNames.begin(), listing.stableNames.end(),
            [](const StableName& a, const StableName& b) { return a.link < b.link; });

  std::vector<std::string> names;
  for (const auto& [name, path] : candidates) names.push_back(name);
  // The map's own order is alphabetical and would put ttyS10 before ttyS2.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return sortKey(a) < sortKey(b); });
  for (const std::string& name : names) {
    SerialPortEntry entry;
    entry.device = candidates[name];
    const fs::path ttyDirectory = fs::path(sysRoot) / "class" / "tty" / name;
    addSysfsFacts(entry, sysRoot, ttyDirectory);
    if (numbered(name, "ttyS")) {
      // The kernel makes ttyS0 .. ttyS31 whether or not a UART is there.
      const int type = uartType(ttyDirectory, entry.device);
      // Type 0 is the kernel's word that no UART was found, so the port is left out whatever its
      // driver.
      if (type == 0) continue;
      // With the type unknown, the driver decides: a port stays only if sysfs names one other than
      // serial8250.
      if (type < 0 && (entry.driver.empty() || entry.driver == "serial8250")) continue;
      if (type > 0) entry.uart = uartName(type);
    }
    entry.noPermission = posix::lacksPermission(entry.device);
    listing.ports.push_back(entry);
  }
  return listing;
}

std::string portListText(const PortListing& listing) {
  // A device directory that could not be read also ends here, so a caller who wants to tell the
  // two apart looks at listing.error.
  if (listing.ports.empty()) return "no serial ports found\n";
  std::size_t width = 0;
  for (const SerialPortEntry& p : listing.ports) width = std::max(width, p.device.size());
  std::string out;
  for (const SerialPortEntry& p : listing.ports) {
    std::vector<std::string> facts;
    if (!p.driver.empty()) facts.push_back("driver " + p.driver);
    if (!p.uart.empty()) facts.push_back("UART " + p.uart);
    if (!p.usbId.empty()) {
      std::string usb = "USB " + p.usbId;
      for (const std::string* s : {&p.manufacturer, &p.product}) {
        if (!s->empty()) usb += " \"" + *s + "\"";
      }
      facts.push_back(usb);
    }
    if (p.noPermission) facts.push_back("no permission to open it");
    std::string line = p.device;
    if (!facts.empty()) {
      // Padding to the longest device name plus two blanks lines the facts up in a column. A port
      // without facts is not padded, so its line has no trailing blanks.
      line.resize(width + 2, ' ');
      for (std::size_t i = 0; i < facts.size(); ++i) line += (i ? ", " : "") + facts[i];
    }
    out += line + "\n";
  }
  if (!listing.stableNames.empty()) {
    out += "\nstable names, the same each time the adapter is plugged in:\n";
    for (const StableName& s : listing.stableNames) out += s.link + " -> " + s.target + "\n";
  }
  return out;
}

std::string portNamesText(const PortListing& listing) {
  std::string out;
  for (const StableName& s : listing.stableNames) out += s.link + "\n";
  for (const SerialPortEntry& p : listing.ports) out += p.device + "\n";
  return out;
}

}  // namespace veltrano
