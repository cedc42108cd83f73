#include "rig_server/rig_dump_state.h"

#include <array>
#include <cstdio>
#include <vector>

namespace veltrano {

namespace {

struct ModeBit {
  std::string_view name;
  unsigned bit;
};
// Hamlib's numbering of the modes, as far as its clients name them.
constexpr ModeBit modeBits[] = {
    {"AM", 0x1},      {"CW", 0x2},       {"USB", 0x4},      {"LSB", 0x8},     {"RTTY", 0x10},   {"FM", 0x20},
    {"WFM", 0x40},    {"CWR", 0x80},     {"RTTYR", 0x100},  {"AMS", 0x200},   {"PKTLSB", 0x400}, {"PKTUSB", 0x800},
    {"PKTFM", 0x1000}, {"ECSSUSB", 0x2000}, {"ECSSLSB", 0x4000}, {"FAX", 0x8000}, {"SAM", 0x10000}, {"SAL", 0x20000},
    {"SAH", 0x40000}, {"DSB", 0x80000},
};

constexpr unsigned am = 0x1;
// Every mode but AM: CW, USB, LSB, RTTY, FM, CW reverse, RTTY reverse.
constexpr unsigned notAm = 0x1be;
constexpr unsigned allModes = am | notAm;

// 100 W (40 W carrier in AM) on the amateur bands, as Hamlib's first list has them.
constexpr long bandEdges[][2] = {
    {1'810'000, 1'850'000},   {3'500'000, 3'800'000},   {7'000'000, 7'100'000},
    {10'100'000, 10'150'000}, {14'000'000, 14'350'000}, {18'068'000, 18'168'000},
    {21'000'000, 21'450'000}, {24'890'000, 24'990'000}, {28'000'000, 29'700'000},
};

constexpr auto transmitRanges = [] {
  std::array<RigTransmitRange, std::size(bandEdges) * 2> ranges{};
  for (std::size_t i = 0; i < std::size(bandEdges); ++i) {
    ranges[2 * i] = {bandEdges[i][0], bandEdges[i][1], notAm, 5'000, 100'000};
    ranges[2 * i + 1] = {bandEdges[i][0], bandEdges[i][1], am, 2'000, 40'000};
  }
  return ranges;
}();

constexpr std::array filterWidths{12'000, 6'000, 2'700, 500, 250};

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

std::string rangeLine(long low, long high, unsigned modes, int lowMw, int highMw) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld.000000 %ld.000000 %s %d %d 0x3 0x0", low, high, hex(modes).c_str(), lowMw,
                highMw);
  return text;
}

// What a Hamlib client learns of the radio when it connects: protocol 1,
// Hamlib's TS-850 (model 2009), its receive and transmit ranges, tuning
// steps, filters, RIT/XIT limits, functions, levels and tones, then the
// named settings up to "done".
std::vector<std::string> buildDumpState() {
  std::vector<std::string> lines{"1", "2009", "0"};
  lines.push_back(rangeLine(100'000, 30'000'000, allModes, -1, -1));
  lines.push_back("0 0 0 0 0 0 0");
  for (const RigTransmitRange& r : transmitRanges)
    lines.push_back(rangeLine(r.lowHz, r.highHz, r.modes, r.lowMw, r.highMw));
  lines.push_back("0 0 0 0 0 0 0");
  lines.push_back(hex(allModes) + " 0");
  lines.push_back("0 0");
  for (int width : filterWidths) lines.push_back(hex(allModes) + " " + std::to_string(width));
  for (std::string_view rest : {
           "0 0",
           "1270",
           "1270",
           "0",
           "0",
           "",
           "",
           "0x10400",
           "0x10400",
           "0x75810800",
           "0x1800800",
           "0x0",
           "0x0",
           "vfo_ops=0x60",
           "ptt_type=0x1",
           "targetable_vfo=0x1",
           "has_set_vfo=1",
           "has_get_vfo=1",
           "has_set_freq=1",
           "has_get_freq=1",
           "has_set_conf=0",
           "has_get_conf=0",
           "has_power2mW=0",
           "has_mW2power=0",
           "timeout=500",
           "rig_model=2009",
           "rigctld_version=veltrano 0.1.0",
           "agc_levels=",
           "ctcss_list= 67.0 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 114.8 118.8 "
           "123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 162.2 167.9 173.8 179.9 186.2 192.8 203.5 210.7 218.1 "
           "225.7 233.6 241.8 250.3",
           "done",
       })
    lines.emplace_back(rest);
  return lines;
}

}  // namespace

std::optional<unsigned> hamlibModeBit(std::string_view name) {
  for (const ModeBit& m : modeBits)
    if (m.name == name) return m.bit;
  return std::nullopt;
}

std::span<const RigTransmitRange> rigTransmitRanges() { return transmitRanges; }
std::span<const int> rigFilterWidthsHz() { return filterWidths; }
unsigned rigModes() { return allModes; }

std::span<const std::string> dumpStateLines() {
  static const std::vector<std::string> lines = buildDumpState();
  return lines;
}

}  // namespace veltrano
