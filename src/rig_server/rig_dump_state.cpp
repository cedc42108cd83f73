// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_dump_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>
#include <vector>

#include "cat/radio_facts.h"
#include "version.h"

namespace veltrano {

namespace {

struct ModeBit {
  std::string_view name;
  unsigned bit;
};
// Hamlib's numbering of the modes, as far as its clients name them.
constexpr ModeBit modeBits[] = {
    {"AM", 0x1},       {"CW", 0x2},       {"USB", 0x4},      {"LSB", 0x8},        {"RTTY", 0x10},
    {"FM", 0x20},      {"WFM", 0x40},     {"CWR", 0x80},     {"RTTYR", 0x100},    {"AMS", 0x200},
    {"PKTLSB", 0x400}, {"PKTUSB", 0x800}, {"PKTFM", 0x1000}, {"ECSSUSB", 0x2000}, {"ECSSLSB", 0x4000},
    {"FAX", 0x8000},   {"SAM", 0x10000},  {"SAL", 0x20000},  {"SAH", 0x40000},    {"DSB", 0x80000},
};

// AM stands apart because its power limits differ, which gives every band two transmit ranges.
constexpr unsigned am = 0x1;
// Every mode but AM: CW, USB, LSB, RTTY, FM, CW reverse, RTTY reverse.
constexpr unsigned notAm = 0x1be;
// 0x1 | 0x1be = 0x1bf, eight modes. WFM's 0x40, for one, is not among them.
constexpr unsigned allModes = am | notAm;

// Each band of the radio's two lists twice, as Hamlib gives them: every mode
// but AM, then AM with its carrier's power.
template <std::size_t n>
constexpr std::array<RigTransmitRange, 2 * n> transmitRangesOf(const std::array<RadioBand, n>& bands) {
  std::array<RigTransmitRange, 2 * n> ranges{};
  for (std::size_t i = 0; i < n; ++i) {
    const RadioBand& b = bands[i];
    ranges[2 * i] = {b.lowHz, b.highHz, notAm, transmitPower.lowMw, transmitPower.highMw};
    ranges[2 * i + 1] = {b.lowHz, b.highHz, am, amCarrierPower.lowMw, amCarrierPower.highMw};
  }
  return ranges;
}
constexpr auto regionOneRanges = transmitRangesOf(regionOneTransmitBands);
constexpr auto regionTwoRanges = transmitRangesOf(regionTwoTransmitBands);

// The passbands of the radio's filters, widest first, each once: the filters
// as Hamlib lists them.
const std::vector<int>& filterWidths() {
  static const std::vector<int> widths = [] {
    std::vector<int> w;
    for (const RadioFilter& f : radioFilters)
      if (std::find(w.begin(), w.end(), f.widthHz) == w.end()) w.push_back(f.widthHz);
    std::sort(w.rbegin(), w.rend());
    return w;
  }();
  return widths;
}

// Lower case and without leading zeros: 0x1bf gives "0x1bf". The longest 32-bit value takes ten
// characters and the closing zero, well inside the buffer.
std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// The radio's tones as Hamlib lists them: " 67.0 71.9 ..." to 250.3.
std::string toneList() {
  std::string text;
  for (const double tone : toneFrequencies) {
    char t[16];
    std::snprintf(t, sizeof t, " %.1f", tone);
    text += t;
  }
  return text;
}

// The edges are whole hertz, and the six decimals are written as fixed text, so no rounding can
// creep in: 1810000 becomes "1810000.000000". Powers are in milliwatts; the receive range passes
// -1 for both because it has none.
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
//
// Among them, which settings the server sets and reads on a VFO named in the
// command ("targetable"): Hamlib's client then asks for another VFO's in one
// command instead of choosing that VFO, asking and choosing its own again.
// Only in VFO mode does the client name the VFO, so only there are the
// frequency (FA, FB) and the mode (0x1 and 0x2) targetable; otherwise a plain
// "f" meant for VFO B would be answered with the VFO in use.
std::vector<std::string> buildDumpState(bool vfoMode) {
  std::vector<std::string> lines{"1", "2009", "0"};
  lines.push_back(rangeLine(radioLowestHz, radioHighestHz, allModes, -1, -1));
  lines.push_back("0 0 0 0 0 0 0");
  for (const RigTransmitRange& r : regionOneRanges)
    lines.push_back(rangeLine(r.lowHz, r.highHz, r.modes, r.lowMw, r.highMw));
  lines.push_back("0 0 0 0 0 0 0");
  lines.push_back(hex(allModes) + " 0");
  lines.push_back("0 0");
  for (int width : filterWidths()) lines.push_back(hex(allModes) + " " + std::to_string(width));
  lines.push_back("0 0");
  lines.push_back(std::to_string(hamlibOffsetLimitHz));  // RIT
  lines.push_back(std::to_string(hamlibOffsetLimitHz));  // XIT
  for (std::string_view rest : {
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
           vfoMode ? "targetable_vfo=0x3" : "targetable_vfo=0x0",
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
       })
    lines.emplace_back(rest);
  lines.push_back(std::string("rigctld_version=veltrano ") + programVersion);
  lines.push_back("agc_levels=");
  lines.push_back("ctcss_list=" + toneList());
  lines.push_back("done");
  return lines;
}

// Each name is followed by a blank, the last one too, so 0x1bf gives "AM CW USB LSB RTTY FM CWR
// RTTYR ". Callers add the line end straight after it.
std::string modeList(unsigned bits) {
  std::string text;
  for (std::string_view name : hamlibModeNames(bits)) text += std::string(name) + " ";
  return text;
}

// Meant for lists 1 and 2 only: rigTransmitRanges gives the first region's ranges for any number
// but 2, so list 3 would repeat list 1. Each band appears twice, once for AM and once for the
// other modes.
void addRanges(std::string& text, int list) {
  const std::string number = std::to_string(list);
  text += "TX ranges #" + number + " for TBD:\n";
  for (const RigTransmitRange& r : rigTransmitRanges(list)) {
    text += "\t" + std::to_string(r.lowHz) + " Hz - " + std::to_string(r.highHz) + " Hz\n";
    text += "\t\tVFO list: VFOA VFOB \n\t\tMode list: " + modeList(r.modes) + "\n\t\tAntenna list: ANT_NONE\n";
    // Whole-number division: 5000 mW prints as 5 W, and a fraction of a watt would be dropped.
    text += "\t\tLow power: " + std::to_string(r.lowMw / 1000) + " W, High power: " + std::to_string(r.highMw / 1000) +
            " W\n";
  }
  text += "RX ranges #" + number + " for TBD:\n";
  text += "\t" + std::to_string(radioLowestHz) + " Hz - " + std::to_string(radioHighestHz) + " Hz\n";
  text += "\t\tVFO list: VFOA VFOB \n\t\tMode list: " + modeList(allModes) + "\n\t\tAntenna list: ANT_NONE\n";
}

// What Hamlib tells of its TS-850 backend, in the order and the words of
// its capability dump; the ranges, modes, tones and filters from the
// tables above.
std::string buildDumpCaps() {
  std::string text =
      "Caps dump for model: 2009\nModel name:\tTS-850\nMfg name:\tKenwood\nBackend version:\t20230109.0\n"
      "Backend copyright:\tLGPL\nBackend status:\tStable\nRig type:\tOther Receiver Transmitter Transceiver \n"
      "PTT type:\tRig capable\nDCD type:\tRig capable\nPort type:\tRS-232\n"
      "Serial speed: 4800..4800 bauds, 8N2 CTS/RTS\nWrite delay: 0mS, timeout 500mS, 10 retry\n"
      "Post Write delay: 100mS\nHas targetable VFO: Y\nHas async data support: N\nAnnounce: 0x0\n";
  char limit[64];
  std::snprintf(limit, sizeof limit, "-%.3fkHz/+%.3fkHz", hamlibOffsetLimitHz / 1e3, hamlibOffsetLimitHz / 1e3);
  text += std::string("Max RIT: ") + limit + "\nMax XIT: " + limit + "\nMax IF-SHIFT: -0.0kHz/+0.0kHz\n";
  text += "Preamp: None\nAttenuator: None\nAGC levels:\n\nCTCSS:" + toneList();
  text += " Hz, " + std::to_string(toneFrequencies.size()) + " tones\n";
  text +=
      "DCS: None\nGet functions: AIP LOCK \nSet functions: AIP LOCK \nExtra functions:\n"
      "Get level: CWPITCH(300..1050/50) COMP(0..1/0.01) SLOPE_LOW(10..1000/50) SLOPE_HIGH(1000..5000/10) "
      "RAWSTR(0..255/0) SWR(0..5/0.00392157) ALC(0..1/0.01) STRENGTH(0..60/0) \n"
      "Set level: CWPITCH(300..1050/50) SLOPE_LOW(10..1000/50) SLOPE_HIGH(1000..5000/10) \n"
      "Extra levels:\nGet parameters: \nSet parameters: \nExtra parameters:\n";
  struct Extra {
    std::string_view name, type, label, tooltip;
  };
  for (const Extra& e :
       {Extra{"fine", "CHECKBUTTON", "Fine", "Fine step mode"}, Extra{"voice", "BUTTON", "Voice", "Voice recall"},
        Extra{"xit", "CHECKBUTTON", "XIT", "XIT"}, Extra{"rit", "CHECKBUTTON", "RIT", "RIT"}})
    text += "\t" + std::string(e.name) + "\n\t\tType: " + std::string(e.type) +
            "\n\t\tDefault: \n\t\tLabel: " + std::string(e.label) + "\n\t\tTooltip: " + std::string(e.tooltip) + "\n";
  text += "Mode list: " + modeList(allModes) + "\nVFO list: VFOA VFOB \nVFO Ops: UP DOWN \nScan Ops: \n";
  text += "Number of banks:\t0\nMemory name desc size:\t3\nMemories:\n";
  for (const auto& [first, last, kind] :
       {std::tuple{0, firstEdgeChannel - 1, "MEM"}, std::tuple{firstEdgeChannel, radioMemoryChannels - 1, "EDGE"}})
    text += "\t" + std::to_string(first) + ".." + std::to_string(last) + ":   \t" + kind +
            "\n\t  Mem caps: FREQ MODE TXFREQ TXMODE SPLIT TONE FLAG \n";
  addRanges(text, 1);
  addRanges(text, 2);
  for (int list = 3; list <= 5; ++list)
    text += "TX ranges #" + std::to_string(list) + " for TBD:\nRX ranges #" + std::to_string(list) + " for TBD:\n";
  for (int list = 1; list <= 5; ++list)
    for (std::string_view way : {"TX", "RX"})
      text += std::string(way) + " ranges #" + std::to_string(list) + " status for TBD:\tOK (0)\n";
  text += "Tuning steps:\n\tANY:   \t" + modeList(allModes) + "\nTuning steps status:\tOK (0)\nFilters:\n";
  for (int width : filterWidths()) text += "\t" + hamlibFrequencyText(width) + ":   \t" + modeList(allModes) + "\n";
  text += "Bandwidths:\n";
  for (std::string_view name : hamlibModeNames(allModes))
    text += "\t" + std::string(name) + "\tNormal: " + hamlibFrequencyText(filterWidths()[0]) +
            ",\tNarrow: " + hamlibFrequencyText(filterWidths()[1]) + ",\tWide: " + hamlibFrequencyText(0) + "\n";
  text +=
      "Spectrum scopes: None\nSpectrum modes: \nSpectrum spans: \nSpectrum averaging modes: \n"
      "Spectrum attenuator: None\nHas priv data:\tY\nHas Init:\tY\nHas Cleanup:\tY\nHas Open:\tY\nHas Close:\tY\n";
  // Y: the backend does it; E: Hamlib does it by other means; N: neither.
  struct Can {
    std::string_view what;
    char answer;
  };
  constexpr Can cans[] = {
      {"set Conf", 'N'},
      {"get Conf", 'N'},
      {"set Frequency", 'Y'},
      {"get Frequency", 'Y'},
      {"set Mode", 'Y'},
      {"get Mode", 'Y'},
      {"set VFO", 'Y'},
      {"get VFO", 'Y'},
      {"set PTT", 'Y'},
      {"get PTT", 'Y'},
      {"get DCD", 'N'},
      {"set Repeater Duplex", 'N'},
      {"get Repeater Duplex", 'N'},
      {"set Repeater Offset", 'N'},
      {"get Repeater Offset", 'N'},
      {"set Split Freq", 'E'},
      {"get Split Freq", 'E'},
      {"set Split Mode", 'E'},
      {"get Split Mode", 'E'},
      {"set Split VFO", 'Y'},
      {"get Split VFO", 'N'},
      {"set Tuning Step", 'N'},
      {"get Tuning Step", 'N'},
      {"set RIT", 'Y'},
      {"get RIT", 'Y'},
      {"set XIT", 'Y'},
      {"get XIT", 'Y'},
      {"set CTCSS", 'Y'},
      {"get CTCSS", 'Y'},
      {"set DCS", 'N'},
      {"get DCS", 'N'},
      {"set CTCSS Squelch", 'N'},
      {"get CTCSS Squelch", 'N'},
      {"set DCS Squelch", 'N'},
      {"get DCS Squelch", 'N'},
      {"set Power Stat", 'N'},
      {"get Power Stat", 'N'},
      {"Reset", 'N'},
      {"get Ant", 'N'},
      {"set Ant", 'N'},
      {"set Transceive", 'Y'},
      {"get Transceive", 'N'},
      {"set Func", 'Y'},
      {"get Func", 'Y'},
      {"set Level", 'Y'},
      {"get Level", 'Y'},
      {"set Param", 'N'},
      {"get Param", 'N'},
      {"send DTMF", 'N'},
      {"recv DTMF", 'N'},
      {"send Morse", 'N'},
      {"send Voice", 'N'},
      {"decode Events", 'N'},
      {"set Bank", 'N'},
      {"set Mem", 'Y'},
      {"get Mem", 'Y'},
      {"set Channel", 'Y'},
      {"get Channel", 'Y'},
      {"ctl Mem/VFO", 'Y'},
      {"Scan", 'N'},
      {"get Info", 'N'},
      {"get power2mW", 'N'},
      {"get mW2power", 'N'},
  };
  for (const Can& c : cans) text += "Can " + std::string(c.what) + ":\t" + c.answer + "\n";
  return text + "\nOverall backend warnings: 0   \n";
}

}  // namespace

// Names come in table order whatever the bits, and a bit without a row is passed over silently.
// The views point at string literals, so they outlive the call.
std::vector<std::string_view> hamlibModeNames(unsigned bits) {
  std::vector<std::string_view> names;
  for (const ModeBit& m : modeBits)
    if ((bits & m.bit) != 0) names.push_back(m.name);
  return names;
}

std::string hamlibFrequencyText(double hz) {
  char text[32];
  if (hz >= 1e6)
    std::snprintf(text, sizeof text, "%.7f MHz", hz / 1e6);
  else if (hz >= 1e3)
    std::snprintf(text, sizeof text, "%.4f kHz", hz / 1e3);
  else
    std::snprintf(text, sizeof text, "%.1f Hz", hz);
  return text;
}

const std::string& dumpCapsText() {
  // Built on the first call and then shared, so the reference stays valid and later calls cost
  // nothing.
  static const std::string text = buildDumpCaps();
  return text;
}

// The match is exact, so "usb" finds nothing. A bit comes back even for a mode this radio lacks:
// "WFM" gives 0x40, and only a test against rigModes() shows that it is missing.
std::optional<unsigned> hamlibModeBit(std::string_view name) {
  for (const ModeBit& m : modeBits)
    if (m.name == name) return m.bit;
  return std::nullopt;
}

std::span<const RigTransmitRange> rigTransmitRanges(int list) {
  if (list == 2) return regionTwoRanges;
  return regionOneRanges;
}
std::span<const int> rigFilterWidthsHz() { return filterWidths(); }
unsigned rigModes() { return allModes; }

std::span<const std::string> dumpStateLines(bool vfoMode) {
  static const std::vector<std::string> lines = buildDumpState(false);
  static const std::vector<std::string> vfoModeLines = buildDumpState(true);
  return vfoMode ? vfoModeLines : lines;
}

}  // namespace veltrano
