// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_server/rig_commands.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cat/frequency_units.h"
#include "cat/radio_facts.h"
#include "common/text.h"
#include "link/radio_asker.h"
#include "rig_server/rig_dump_state.h"

namespace veltrano {

namespace {

using Args = RigArguments;

// Hamlib knows no slope frequencies for this radio and sends its codes as
// they are, 00 to 20.
constexpr int highestSlopeCode = 20;

// A number that fills the whole word, as Hamlib's clients write them.
std::optional<double> realNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long> wholeNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  if (end != word.c_str() + word.size()) return std::nullopt;
  return value;
}

// The frequency in hertz on the radio's 10-Hz grid, if the radio can take it
// (a number far outside is refused before it is rounded, which it would
// overflow).
std::optional<long> radioFrequency(const std::string& word) {
  const std::optional<double> hz = realNumber(word);
  if (!hz || *hz < 0 || *hz > 2.0 * radioHighestHz) return std::nullopt;
  const long rounded = std::lround(*hz / 10.0) * 10;
  if (!inRadioRange(rounded)) return std::nullopt;
  return rounded;
}

// Hamlib's name of the radio's mode digit; empty for none.
std::string_view modeNameOf(char digit) {
  const RadioMode* m = radioMode(digit);
  return m ? m->hamlibName : std::string_view{};
}

std::optional<int> passband(const std::string& filterReply) {
  if (filterReply.size() != 8 || !filterReply.starts_with("FL")) return std::nullopt;
  const std::optional<int> first = filterWidthHz(std::string_view(filterReply).substr(2, 3));
  const std::optional<int> second = filterWidthHz(std::string_view(filterReply).substr(5, 3));
  if (!first || !second) return std::nullopt;
  return std::min(*first, *second);
}

// The filter pairs that serve a mode on this radio, widest first, as its
// filter key offers them: FM takes the 12-kHz filter, AM 6 kHz or 2.7 kHz,
// sideband 2.7 kHz, CW and FSK 2.7 kHz, 500 Hz or 270 Hz (Hamlib's 250).
struct ModeFilter {
  int widthHz;
  std::string_view command;
};
constexpr ModeFilter fmFilters[] = {{12'000, "FL002002;"}};
constexpr ModeFilter amFilters[] = {{6'000, "FL005005;"}, {2'700, "FL007007;"}};
constexpr ModeFilter sidebandFilters[] = {{2'700, "FL007007;"}};
constexpr ModeFilter narrowFilters[] = {{2'700, "FL007007;"}, {500, "FL009009;"}, {250, "FL010009;"}};

std::span<const ModeFilter> filtersServing(char mode) {
  switch (mode) {
    case '1':
    case '2':
      return sidebandFilters;
    case '3':
    case '6':
    case '7':
    case '9':
      return narrowFilters;
    case '4':
      return fmFilters;
    case '5':
      return amFilters;
    default:
      return {};
  }
}

// The filter pair a mode set with a passband chooses: the narrowest that
// serves the mode and is at least as wide (0, Hamlib's "normal", asks for
// the mode's widest). None where no filter of the mode is that wide: the
// filters are then left as they are, never widened to one the mode does not
// use (a CW operator asking for 12 kHz keeps the CW filter).
std::optional<std::string_view> filterCommandFor(char mode, long hz) {
  const std::span<const ModeFilter> filters = filtersServing(mode);
  if (filters.empty()) return std::nullopt;
  if (hz == 0) return filters.front().command;
  std::optional<std::string_view> chosen;
  for (const ModeFilter& f : filters)
    if (f.widthHz >= hz) chosen = f.command;
  return chosen;
}

// An error answer, with no values.
RigAnswer refusedWith(int error) { return {error, {}}; }
// What a set answers when it went through: no values, no error.
RigAnswer acknowledged() { return {}; }
// A get's one value, with its label for the extended form.
RigAnswer singleValue(std::string_view label, std::string text) { return {0, {{label, std::move(text)}}}; }

// Which VFO a VFO name is, as the function digit. Hamlib calls the two VFOs
// of a radio without a sub receiver Main and Sub as well.
std::optional<char> vfoDigit(std::string_view name) {
  if (name == "VFOA" || name == "Main") return '0';
  if (name == "VFOB" || name == "Sub") return '1';
  return std::nullopt;
}

std::string_view vfoName(char function) {
  if (function == '0') return "VFOA";
  if (function == '1') return "VFOB";
  if (function == '2') return "MEM";
  return {};
}

char otherVfo(char function) { return function == '1' ? '0' : '1'; }

// The frequency of a VFO from its "FA" or "FB" reply.
std::optional<long> vfoReplyHz(const std::string& reply) {
  if (reply.size() != 13) return std::nullopt;
  const std::optional<long> hz = wholeNumber(reply.substr(2));
  return hz;
}

const std::string& vfoReply(const RigStatus& s, char vfo) { return vfo == '0' ? s.vfoAReply : s.vfoBReply; }
std::string vfoQuery(char vfo) { return vfo == '0' ? "FA;" : "FB;"; }

// The VFO the transmitter works on: the other one while split is on.
char transmitVfo(const RigStatus& s) { return s.split ? otherVfo(s.function) : s.function; }

// The VFO whose frequency and mode the status reply shows: the transmitting
// one while the radio transmits, else the one it receives on. A memory
// channel with a transmit half transmits on that half.
char shownVfo(const RigStatus& s) {
  if (s.function == '2' || !s.transmitting) return s.function;
  return transmitVfo(s);
}

// The VFO a command is for, as the function digit: the one it names, else
// the one in use. TX is the transmitting VFO, RX the receiving one, MEM the
// memory channel; nothing for a VFO this radio has not got.
std::optional<char> targetVfo(const RigStatus& s, std::string_view name) {
  if (name.empty() || name == "currVFO" || name == "RX") return s.function;
  if (name == "TX") return transmitVfo(s);
  if (name == "MEM") return '2';
  return vfoDigit(name);
}

// The VFO a reading is for. A memory channel is read as the radio works it
// now, as rigctld reads it.
std::optional<char> readVfo(const RigStatus& s, std::string_view name) {
  if (name == "MEM") return s.function;
  return targetVfo(s, name);
}

// Commands carried out on another VFO than the one in use (the radio sets
// and reads a mode only where it receives): received on for a moment, then
// the radio put back as it was, split and transmit VFO included. Going
// back to a VFO ends split, so the transmit VFO is named again after it.
std::string onVfo(const RigStatus& s, char vfo, const std::string& command) {
  if (vfo == s.function) return command;
  std::string back = std::string("FR") + s.function + ";";
  if (s.split && s.function != '2') back += std::string("FT") + transmitVfo(s) + ";";
  return std::string("FR") + vfo + ";" + command + back;
}

// --- plans ---------------------------------------------------------------

// A get that needs nothing sent: answered from the kept replies.
RigPlan fromKeptReplies(const RigStatus&, Args) { return {}; }

// A VFO tuned by its own command, FA or FB, whichever is in use, and read
// back where the status reply does not show it and the poll does not ask
// for it (split on), so that the screen's line of that VFO follows.
std::string tuneVfo(const RigStatus& s, char vfo, long hz) {
  std::string command = (vfo == '0' ? "FA" : "FB") + hzField(hz / 10) + ";";
  const bool pollAsks = s.split && s.function != '2';
  if (vfo != shownVfo(s) && !pollAsks) command += vfoQuery(vfo);
  return command;
}

// The memory channel is not tuned from here.
RigPlan setFrequencyPlan(const RigStatus& s, Args a) {
  const std::optional<char> vfo = targetVfo(s, a.vfo);
  if (!vfo) return {rigError::rejected, {}};
  const std::optional<long> hz = radioFrequency(a[0]);
  if (!hz || (*vfo != '0' && *vfo != '1')) return {rigError::invalid, {}};
  return {0, tuneVfo(s, *vfo, *hz)};
}

// What reads a VFO's frequency: nothing for the one the status reply shows,
// else FA or FB, never switching to it.
std::string frequencyQuery(const RigStatus& s, char vfo) {
  if (vfo == shownVfo(s) || (vfo != '0' && vfo != '1')) return {};
  return vfoQuery(vfo);
}

// A reading's commands, answered as soon as the radio's reply to the last
// of them is in, before the poll behind them: the kind of that reply ("FB",
// "MD"), or the kind of the command itself when it is a plain question.
RigPlan reading(std::string command, std::string lastKind = {}) {
  if (command.empty()) return {};
  if (lastKind.empty()) lastKind = command.substr(command.size() - 3, 2);
  RigPlan plan{0, std::move(command), std::move(lastKind)};
  plan.answeredByReply = true;
  return plan;
}

RigPlan frequencyPlan(const RigStatus& s, Args a) {
  const std::optional<char> vfo = readVfo(s, a.vfo);
  if (!vfo) return {rigError::rejected, {}};
  return reading(frequencyQuery(s, *vfo));
}

// What reads a VFO's mode. The radio tells only the mode of the VFO its
// status shows: another VFO is received on for a moment and its mode read
// ("MD"), unless the radio transmits, when nothing may switch.
RigPlan modeQuery(const RigStatus& s, char vfo) {
  if (vfo == shownVfo(s) || s.transmitting || (vfo != '0' && vfo != '1') || s.function == '2') return {};
  return reading(onVfo(s, vfo, "MD;"), "MD");
}

RigPlan modePlan(const RigStatus& s, Args a) {
  const std::optional<char> vfo = readVfo(s, a.vfo);
  if (!vfo) return {rigError::rejected, {}};
  return modeQuery(s, *vfo);
}

// A VFO's frequency and mode read in one go.
RigPlan vfoQueries(const RigStatus& s, char vfo) {
  const RigPlan mode = modeQuery(s, vfo);
  return reading(frequencyQuery(s, vfo) + mode.radioCommand, mode.askedKind);
}

// The radio's mode digit for a Hamlib mode name, in either letter case. The
// radio has no data modes: the packet modes WSJT-X and fldigi ask for are
// sideband on it, as an operator would set it up.
std::optional<char> modeDigitFor(const std::string& name) {
  std::string_view wanted = name;
  if (sameLetters(name, "PKTUSB")) wanted = "USB";
  if (sameLetters(name, "PKTLSB")) wanted = "LSB";
  for (const RadioMode& m : radioModes)
    if (!m.hamlibName.empty() && sameLetters(m.hamlibName, wanted)) return m.digit;
  return std::nullopt;
}

// The mode command and, unless the passband is -1 (leave it), the filters
// chosen for it, if the mode has any that wide.
std::optional<std::string> modeCommand(const std::string& mode, const std::string& passband) {
  const std::optional<char> digit = modeDigitFor(mode);
  const std::optional<long> width = wholeNumber(passband);
  if (!digit || !width || *width < -1) return std::nullopt;
  std::string command = std::string("MD") + *digit + ";";
  if (*width != -1) command += filterCommandFor(*digit, *width).value_or("");
  return command;
}

// A mode set on the VFO named: on the one in use at once, on the other by
// receiving on it for a moment, which is never done while the radio
// transmits (it would move the transmitter).
RigPlan modeSetOn(const RigStatus& s, char vfo, const std::string& command) {
  if (vfo == s.function) return {0, command};
  if (vfo == '2' || s.function == '2') return {rigError::invalid, {}};
  if (s.transmitting) return {rigError::rejected, {}};
  return {0, onVfo(s, vfo, command)};
}

RigPlan setModePlan(const RigStatus& s, Args a) {
  const std::optional<char> vfo = targetVfo(s, a.vfo);
  if (!vfo) return {rigError::rejected, {}};
  const std::optional<std::string> command = modeCommand(a[0], a[1]);
  if (!command) return {rigError::invalid, {}};
  return modeSetOn(s, *vfo, *command);
}

// The VFO to receive on. Nothing is sent for the one in use. With split on
// the radio keeps working split, the other VFO transmitting (FR alone would
// end split), as Hamlib's own TS-850 driver does it; so a client that reads
// the other VFO by choosing it, and then chooses its own again, leaves split
// as it found it. Never while the radio transmits: the transmitter would
// move to another VFO.
RigPlan setVfoPlan(const RigStatus& s, Args a) {
  if (a[0] == "currVFO") return {};
  const std::optional<char> vfo = a[0] == "MEM" ? std::optional<char>('2') : vfoDigit(a[0]);
  if (!vfo) return {rigError::invalid, {}};
  if (*vfo == s.function) return {};
  if (s.transmitting) return {rigError::rejected, {}};
  if (!s.split || *vfo == '2' || s.function == '2') return {0, std::string("FR") + *vfo + ";"};
  RigPlan plan{0, std::string("FR") + *vfo + ";FT" + otherVfo(*vfo) + ";"};
  plan.passesThrough = true;
  return plan;
}

RigPlan setPttPlan(const RigStatus&, Args a) {
  const std::optional<long> ptt = wholeNumber(a[0]);
  if (!ptt || *ptt < 0 || *ptt > 3) return {rigError::invalid, {}};
  return {0, *ptt == 0 ? "RX;" : "TX;"};
}

// Split on receives on the other VFO and transmits on the one named; split
// off receives and transmits on the one named. "currVFO" is the VFO in use:
// split off on it is the plain way back (Hamlib's own clients end split so),
// and split on with the transmitter on the receiving VFO changes nothing, as
// rigctld sends nothing for it.
RigPlan setSplitPlan(const RigStatus& s, Args a) {
  const std::optional<long> split = wholeNumber(a[0]);
  const bool current = a[1] == "currVFO";
  const std::optional<char> tx = current ? std::optional<char>(s.function) : vfoDigit(a[1]);
  if (!split || (*split != 0 && *split != 1) || !tx || (*tx != '0' && *tx != '1')) return {rigError::invalid, {}};
  if (current && *split == 1) return {};
  const char rx = *split == 1 ? otherVfo(*tx) : *tx;
  return {0, std::string("FR") + rx + ";FT" + *tx + ";"};
}

// The transmit VFO's mode: with split on, set by receiving on it for a
// moment, then split set up again as it was.
RigPlan setSplitModePlan(const RigStatus& s, Args a) {
  const std::optional<std::string> command = modeCommand(a[0], a[1]);
  if (!command || (s.function != '0' && s.function != '1')) return {rigError::invalid, {}};
  return modeSetOn(s, transmitVfo(s), *command);
}

// The radio sets an offset only by clearing it and stepping it.
RigPlan offsetPlan(Args a, std::string_view on, std::string_view off) {
  const std::optional<long> hz = wholeNumber(a[0]);
  if (!hz || std::labs(*hz) > radioOffsetLimitHz) return {rigError::invalid, {}};
  if (*hz == 0) return {0, std::string(off) + "RC;"};
  std::string command = std::string(on) + "RC;";
  const long steps = std::labs(*hz) / radioOffsetStepHz;
  for (long i = 0; i < steps; ++i) command += *hz > 0 ? "RU;" : "RD;";
  return {0, command};
}
RigPlan setRitPlan(const RigStatus&, Args a) { return offsetPlan(a, "RT1;", "RT0;"); }
RigPlan setXitPlan(const RigStatus&, Args a) { return offsetPlan(a, "XT1;", "XT0;"); }

RigPlan setSplitFrequencyPlan(const RigStatus& s, Args a) {
  const std::optional<long> hz = radioFrequency(a[0]);
  const char vfo = transmitVfo(s);
  if (!hz || (vfo != '0' && vfo != '1')) return {rigError::invalid, {}};
  return {0, tuneVfo(s, vfo, *hz)};
}

RigPlan setSplitFrequencyModePlan(const RigStatus& s, Args a) {
  const RigPlan frequency = setSplitFrequencyPlan(s, a.subspan(0, 1));
  RigPlan mode = setSplitModePlan(s, a.subspan(1, 2));
  if (frequency.error != 0) return {rigError::invalid, {}};
  if (mode.error != 0) return mode;
  mode.radioCommand = frequency.radioCommand + mode.radioCommand;
  return mode;
}

// With split off the transmitter works on the VFO in use.
RigPlan splitFrequencyPlan(const RigStatus& s, Args) {
  if (!s.split) return {};
  return reading(frequencyQuery(s, transmitVfo(s)));
}

RigPlan splitModePlan(const RigStatus& s, Args) {
  if (!s.split) return {};
  return modeQuery(s, transmitVfo(s));
}

RigPlan splitFrequencyModePlan(const RigStatus& s, Args) {
  if (!s.split) return {};
  return vfoQueries(s, transmitVfo(s));
}

// The transmit meter's kinds as the radio numbers them in its RM command.
char meterKind(const std::string& level) {
  if (level == "SWR") return '1';
  if (level == "COMP") return '2';
  if (level == "ALC") return '3';
  return 0;
}

// The levels read: the S-meter in dB over S9 (STRENGTH) or as the radio's
// own reading (RAWSTR), asked for; the transmit meter (SWR, COMP, ALC),
// switched to its kind and read, then switched back to the operator's
// choice so that the scale on the screen stays true; the CW pitch and the
// slope settings, which every poll brings.
RigPlan levelPlan(const RigStatus& s, Args a) {
  if (a[0] == "CWPITCH" || a[0] == "SLOPE_LOW" || a[0] == "SLOPE_HIGH") return {};
  if (a[0] == "STRENGTH" || a[0] == "RAWSTR") return {0, "SM;"};
  if (const char kind = meterKind(a[0]); kind != 0) return {0, std::string("RM") + kind + ";RM;" + s.meterCommand};
  return {rigError::invalid, {}};
}

// The slope settings go as the radio's own codes, 00 to 20, as Hamlib sends
// them for this radio; the CW pitch in the radio's 50-Hz steps.
RigPlan setLevelPlan(const RigStatus&, Args a) {
  const std::optional<long> value = wholeNumber(a[1]);
  if (a[0] == "SLOPE_LOW" || a[0] == "SLOPE_HIGH") {
    if (!value || *value < 0 || *value > highestSlopeCode) return {rigError::invalid, {}};
    return {0, (a[0] == "SLOPE_LOW" ? "SL" : "SH") + twoDigits(*value) + ";"};
  }
  if (a[0] != "CWPITCH") return {a[0] == "AF" ? rigError::notAvailable : rigError::invalid, {}};
  const std::optional<long> hz = value;
  if (!hz || *hz < lowestCwPitchHz || (*hz - lowestCwPitchHz) % cwPitchStepHz != 0 ||
      (*hz - lowestCwPitchHz) / cwPitchStepHz > highestCwPitchCode)
    return {rigError::invalid, {}};
  return {0, "PT" + twoDigits((*hz - lowestCwPitchHz) / cwPitchStepHz) + ";"};
}

// The VFO a get_vfo_info names, as the function digit; a memory channel is
// read as the radio works it now.
std::optional<char> infoVfo(const RigStatus& s, const std::string& name) {
  if (name == "MEM") return s.function;
  return vfoDigit(name);
}

RigPlan vfoInfoPlan(const RigStatus& s, Args a) {
  const std::optional<char> vfo = infoVfo(s, a[0]);
  if (!vfo) return {rigError::invalid, {}};
  return vfoQueries(s, *vfo);
}

// A memory channel, 0 to 99, chosen as the channel keys choose it.
RigPlan setMemoryPlan(const RigStatus&, Args a) {
  const std::optional<long> channel = wholeNumber(a[0]);
  if (!channel || *channel < 0 || *channel >= radioMemoryChannels) return {rigError::invalid, {}};
  return {0, "MC " + twoDigits(*channel) + ";"};
}

// The radio's number, 1 to 38, of a tone in tenths of a hertz, as Hamlib writes it.
std::optional<long> toneNumberFor(const std::string& word) {
  const std::optional<long> tenths = wholeNumber(word);
  for (std::size_t i = 0; tenths && i < toneFrequencies.size(); ++i)
    if (std::lround(toneFrequencies[i] * 10) == *tenths) return static_cast<long>(i + 1);
  return std::nullopt;
}

RigPlan setTonePlan(const RigStatus&, Args a) {
  const std::optional<long> number = toneNumberFor(a[0]);
  if (!number) return {rigError::invalid, {}};
  return {0, "TN" + twoDigits(*number) + ";"};
}

// The radio's two switches a client may read and set: AIP (the receiver's
// intercept point, "MX") and the frequency lock ("LK").
std::string_view switchCommand(const std::string& name) {
  if (name == "AIP") return "MX";
  if (name == "LOCK") return "LK";
  return {};
}

RigPlan functionPlan(const RigStatus&, Args a) {
  const std::string_view command = switchCommand(a[0]);
  if (command.empty()) return {rigError::invalid, {}};
  return {0, std::string(command) + ";"};
}

RigPlan setFunctionPlan(const RigStatus&, Args a) {
  const std::string_view command = switchCommand(a[0]);
  if (command.empty()) return {a[0] == "NB" ? rigError::notAvailable : rigError::invalid, {}};
  const std::optional<long> on = wholeNumber(a[1]);
  if (!on || (*on != 0 && *on != 1)) return {rigError::invalid, {}};
  return {0, std::string(command) + (*on == 1 ? "1;" : "0;")};
}

// The radio's UP and DOWN keys; Hamlib's other VFO operations this radio
// has no command for.
RigPlan vfoOperationPlan(const RigStatus&, Args a) {
  if (a[0] == "UP") return {0, "UP;"};
  if (a[0] == "DOWN") return {0, "DN;"};
  for (std::string_view op :
       {"CPY", "XCHG", "FROM_VFO", "TO_VFO", "MCL", "BAND_UP", "BAND_DOWN", "LEFT", "RIGHT", "TUNE", "TOGGLE"})
    if (a[0] == op) return {rigError::notAvailable, {}};
  return {rigError::invalid, {}};
}

// A transmit power as Hamlib converts it for this radio: the range of its
// first list that holds the frequency and the mode, if any.
const RigTransmitRange* transmitRangeFor(const std::string& frequency, const std::string& mode) {
  const std::optional<double> hz = realNumber(frequency);
  const std::optional<unsigned> bit = hamlibModeBit(mode);
  if (!hz || !bit) return nullptr;
  for (const RigTransmitRange& r : rigTransmitRanges())
    if (*hz >= static_cast<double>(r.lowHz) && *hz <= static_cast<double>(r.highHz) && (r.modes & *bit) != 0) return &r;
  return nullptr;
}

// A date as rigctld takes one begins "YYYY-MM-DD".
bool looksLikeDate(const std::string& word) {
  if (word.size() < 10) return false;
  for (std::size_t i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? word[i] != '-' : !std::isdigit(static_cast<unsigned char>(word[i]))) return false;
  }
  return true;
}

// The radio has no clock: Hamlib has no way to set one.
RigPlan setClockPlan(const RigStatus&, Args a) {
  return {looksLikeDate(a[0]) ? rigError::notImplemented : rigError::invalid, {}};
}

// A client's own command, as the radio takes one: two letters, then
// printable characters but no ";", which is put at its end if it is not
// there. So it is one command and never carries a second. The radio's
// automatic reports are left to the program, whose screen follows them.
std::optional<std::string> ownCommand(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  if (text.ends_with(';')) text.remove_suffix(1);
  constexpr std::size_t longest = 32;  // the memory write, the longest command, is 23
  if (text.size() < 2 || text.size() > longest) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(text[0])) || !std::isalpha(static_cast<unsigned char>(text[1])))
    return std::nullopt;
  for (char c : text)
    if (c < ' ' || c > '~' || c == ';') return std::nullopt;
  if (sameLetters(text.substr(0, 2), "AI")) return std::nullopt;
  return std::string(text) + ";";
}

RigPlan ownCommandPlan(std::string_view text) {
  const std::optional<std::string> command = ownCommand(text);
  if (!command) return {rigError::invalid, {}};
  // The reply is of the command's kind, whatever the case it was typed in.
  return {0, *command, command->substr(0, 2)};
}
// "w" takes the rest of the line, "W" a word and what to read up to,
// "\send_raw" what to read up to and a word.
RigPlan sendCommandPlan(const RigStatus&, Args a) { return ownCommandPlan(a[0]); }
RigPlan sendRawPlan(const RigStatus&, Args a) { return ownCommandPlan(a[1]); }

// The rig information names both VFOs: the one not in use is asked for.
// In VFO mode, as rigctld -o, with the other VFO's mode as well.
RigPlan rigInfoPlan(const RigStatus& s, Args a) {
  if (s.function != '0' && s.function != '1') return reading("FA;FB;");
  const RigPlan mode = a.vfoMode ? modeQuery(s, otherVfo(s.function)) : RigPlan{};
  return reading(frequencyQuery(s, '0') + frequencyQuery(s, '1') + mode.radioCommand, mode.askedKind);
}

// A memory channel read with both its halves. Hamlib reads one only as it
// is ("readonly" not 0); recalling it on the radio it does not do.
RigPlan channelPlan(const RigStatus&, Args a) {
  const std::optional<long> channel = wholeNumber(a[0]);
  const std::optional<long> readOnly = wholeNumber(a[1]);
  if (!channel || *channel < 0 || *channel >= radioMemoryChannels || !readOnly) return {rigError::invalid, {}};
  if (*readOnly == 0) return {rigError::notImplemented, {}};
  const int n = static_cast<int>(*channel);
  return {0, memoryReadQuestion(0, n).command + memoryReadQuestion(1, n).command};
}

// What Hamlib answers for this radio without asking it, for what it cannot
// do: not available on the radio, not implemented, or a command given up.
template <int error>
RigPlan refusedPlan(const RigStatus&, Args) {
  return {error, {}};
}
constexpr auto notAvailable = refusedPlan<rigError::notAvailable>;
constexpr auto notImplemented = refusedPlan<rigError::notImplemented>;
constexpr auto givenUp = refusedPlan<rigError::deprecated>;

// --- what a status reply shows of a set ----------------------------------
// Each holds a status reply to the state the set's last command leaves the
// radio in, so that a report the radio sent before it had taken them all
// does not match.

// A VFO the status reply does not show is answered by the poll.
bool showsFrequency(const RigStatus& s, Args a) {
  const std::optional<long> hz = radioFrequency(a[0]);
  return hz && targetVfo(s, a.vfo) == shownVfo(s) && s.hz == *hz;
}

// The filters are not in the status reply: with a passband, the filter
// reply after the command (the poll's first) shows the pair chosen.
bool showsMode(const RigStatus& s, Args a) {
  const std::optional<char> digit = modeDigitFor(a[0]);
  const std::optional<long> width = wholeNumber(a[1]);
  if (!digit || !width || targetVfo(s, a.vfo) != s.function || s.mode != *digit) return false;
  const std::optional<std::string_view> filters = *width == -1 ? std::nullopt : filterCommandFor(*digit, *width);
  if (!filters) return true;
  return !s.filterReply.empty() && s.filterReply == filters->substr(0, filters->size() - 1);
}

bool showsVfo(const RigStatus& s, Args a) {
  const std::optional<char> vfo = a[0] == "MEM" ? std::optional<char>('2') : vfoDigit(a[0]);
  return vfo && s.function == *vfo;
}

bool showsPtt(const RigStatus& s, Args a) {
  const std::optional<long> ptt = wholeNumber(a[0]);
  return ptt && s.transmitting == (*ptt != 0);
}

// Split off on the VFO in use leaves that VFO as it was.
bool showsSplit(const RigStatus& s, Args a) {
  const std::optional<long> split = wholeNumber(a[0]);
  if (!split) return false;
  if (a[1] == "currVFO") return *split == 0 && !s.split;
  const std::optional<char> tx = vfoDigit(a[1]);
  return tx && s.split == (*split == 1) && s.function == (*split == 1 ? otherVfo(*tx) : *tx);
}

// The offset the steps reach, and RIT or XIT on for any offset asked for.
bool showsOffset(bool on, const RigStatus& s, Args a) {
  const std::optional<long> hz = wholeNumber(a[0]);
  if (!hz) return false;
  const long reached = *hz / radioOffsetStepHz * radioOffsetStepHz;
  return on == (*hz != 0) && s.offsetHz == reached;
}
bool showsRit(const RigStatus& s, Args a) { return showsOffset(s.rit, s, a); }
bool showsXit(const RigStatus& s, Args a) { return showsOffset(s.xit, s, a); }

bool showsMemoryChannel(const RigStatus& s, Args a) { return wholeNumber(a[0]) == s.memoryChannel; }

// The transmit VFO's mode: with split off, the mode in use; with split on,
// the filters as with a mode (the status reply shows the receive VFO's mode,
// not the other's; that the radio is back on the receive VFO after the steps
// through the other one the server holds itself). The mode and its passband
// come last, after K's frequency.
bool showsSplitMode(const RigStatus& s, Args a) {
  const Args mode = a.subspan(a.size() - 2, 2);
  if (!s.split) return showsMode(s, mode);
  const std::optional<char> digit = modeDigitFor(mode[0]);
  const std::optional<long> width = wholeNumber(mode[1]);
  if (!digit || !width) return false;
  const std::optional<std::string_view> filters = *width == -1 ? std::nullopt : filterCommandFor(*digit, *width);
  if (!filters) return true;
  return !s.filterReply.empty() && s.filterReply == filters->substr(0, filters->size() - 1);
}
bool showsTone(const RigStatus& s, Args a) { return toneNumberFor(a[0]) == s.toneNumber; }

// --- answers -------------------------------------------------------------

RigAnswer setDone(const RigStatus&, Args, RigMemory&) { return acknowledged(); }

RigAnswer setSplitDone(const RigStatus&, Args a, RigMemory& memory) {
  memory.transmitVfo = a[1];
  return acknowledged();
}

// A VFO's frequency: the status reply's for the VFO it shows, else the
// VFO's own reply.
std::optional<long> frequencyOf(const RigStatus& s, char vfo) {
  if (vfo == shownVfo(s) || (vfo != '0' && vfo != '1')) return s.hz;
  return vfoReplyHz(vfoReply(s, vfo));
}

// A VFO's mode: the status reply's for the VFO it shows, else the radio's
// answer to the mode read on it; while the radio transmits, when nothing was
// read, the mode the radio last showed for it.
std::optional<char> modeOf(const RigStatus& s, char vfo) {
  if (vfo == shownVfo(s) || (vfo != '0' && vfo != '1') || s.function == '2') return s.mode;
  if (!s.transmitting && s.askedReply.size() == 3 && sameLetters(s.askedReply.substr(0, 2), "MD"))
    return s.askedReply[2];
  const char shown = s.vfoModesShown[vfo == '0' ? 0 : 1];
  if (shown == 0) return std::nullopt;
  return shown;
}

// A mode and the passband the radio's filters leave, with their labels.
RigAnswer modeAnswer(const RigStatus& s, std::optional<char> digit, std::string_view modeLabel,
                     std::string_view passbandLabel) {
  const std::string_view name = digit ? modeNameOf(*digit) : std::string_view{};
  const std::optional<int> width = passband(s.filterReply);
  if (name.empty() || !width) return refusedWith(rigError::protocol);
  return {0, {{modeLabel, std::string(name)}, {passbandLabel, std::to_string(*width)}}};
}

RigAnswer frequency(const RigStatus& s, Args a, RigMemory&) {
  const std::optional<char> vfo = readVfo(s, a.vfo);
  const std::optional<long> hz = vfo ? frequencyOf(s, *vfo) : std::nullopt;
  if (!hz) return refusedWith(rigError::protocol);
  return singleValue("Frequency", std::to_string(*hz));
}

RigAnswer mode(const RigStatus& s, Args a, RigMemory&) {
  const std::optional<char> vfo = readVfo(s, a.vfo);
  return modeAnswer(s, vfo ? modeOf(s, *vfo) : std::nullopt, "Mode", "Passband");
}

// The VFO received on; for a client that has chosen another the radio has
// not been put on yet, that one.
RigAnswer vfo(const RigStatus& s, Args a, RigMemory&) {
  const std::string_view name = vfoName(a.vfo.empty() ? s.function : targetVfo(s, a.vfo).value_or(0));
  if (name.empty()) return refusedWith(rigError::protocol);
  return singleValue("VFO", std::string(name));
}

RigAnswer ptt(const RigStatus& s, Args, RigMemory&) { return singleValue("PTT", s.transmitting ? "1" : "0"); }

RigAnswer split(const RigStatus& s, Args, RigMemory& memory) {
  const std::string tx = s.split ? std::string(vfoName(transmitVfo(s))) : memory.transmitVfo;
  return {0, {{"Split", s.split ? "1" : "0"}, {"TX VFO", tx}}};
}

RigAnswer rit(const RigStatus& s, Args, RigMemory&) { return singleValue("RIT", std::to_string(s.offsetHz)); }
RigAnswer xit(const RigStatus& s, Args, RigMemory&) { return singleValue("XIT", std::to_string(s.offsetHz)); }

// The transmit VFO's frequency and mode, as the radio has them; with split
// off the VFO in use transmits.
RigAnswer splitFrequency(const RigStatus& s, Args, RigMemory&) {
  const std::optional<long> hz = frequencyOf(s, s.split ? transmitVfo(s) : s.function);
  if (!hz) return refusedWith(rigError::protocol);
  return singleValue("TX Frequency", std::to_string(*hz));
}

RigAnswer splitMode(const RigStatus& s, Args, RigMemory&) {
  return modeAnswer(s, modeOf(s, s.split ? transmitVfo(s) : s.function), "TX Mode", "TX Passband");
}

RigAnswer splitFrequencyMode(const RigStatus& s, Args a, RigMemory& memory) {
  RigAnswer frequency = splitFrequency(s, a, memory);
  const RigAnswer mode = splitMode(s, a, memory);
  if (frequency.error != 0) return frequency;
  if (mode.error != 0) return mode;
  frequency.values.insert(frequency.values.end(), mode.values.begin(), mode.values.end());
  return frequency;
}

// A level Hamlib gives as a real number, written as rigctld writes it.
std::string realLevel(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// The digits of a kept reply after its letters, if it has the length given.
std::optional<long> replyDigits(const std::string& reply, std::size_t length, std::size_t from = 2) {
  if (reply.size() != length) return std::nullopt;
  const std::string digits = reply.substr(from);
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return wholeNumber(digits);
}

// A transmit meter reading turned into Hamlib's level: the SWR from the
// needle's 0-30 scale (30 standing for no match at all), the compression
// and ALC as a part of the scale.
std::optional<std::string> meterLevel(const RigStatus& s, char kind) {
  const std::optional<long> reading = replyDigits(s.meterReply, 7, 3);
  if (!reading || s.meterReply[2] != kind) return std::nullopt;
  const auto i = static_cast<double>(*reading);
  if (kind != '1') return realLevel(static_cast<float>(i / 30.0));
  return realLevel(*reading == 30 ? 150.0F : static_cast<float>(60.0 / (30.0 - i) - 1.0));
}

RigAnswer level(const RigStatus& s, Args a, RigMemory&) {
  std::optional<std::string> text;
  if (a[0] == "CWPITCH") {
    const std::optional<long> code = replyDigits(s.pitchReply, 4);
    if (code && *code <= highestCwPitchCode) text = std::to_string(lowestCwPitchHz + cwPitchStepHz * *code);
  } else if (a[0] == "SLOPE_LOW" || a[0] == "SLOPE_HIGH") {
    const std::optional<long> code = replyDigits(a[0] == "SLOPE_LOW" ? s.slopeLowReply : s.slopeHighReply, 4);
    if (code) text = std::to_string(*code);
  } else if (const char kind = meterKind(a[0]); kind != 0) {
    text = meterLevel(s, kind);
  } else {
    const std::optional<long> reading = replyDigits(s.sMeterReply, 6);
    if (reading && a[0] == "RAWSTR") text = std::to_string(*reading);
    if (reading && a[0] != "RAWSTR")
      text = std::to_string(sMeterDb(static_cast<int>(std::min<long>(*reading, highestSMeterReading))));
  }
  if (!text) return refusedWith(rigError::protocol);
  return singleValue({}, *text);
}

RigAnswer vfoInfo(const RigStatus& s, Args a, RigMemory&) {
  const char which = *infoVfo(s, a[0]);
  const std::optional<long> hz = frequencyOf(s, which);
  const std::optional<char> digit = modeOf(s, which);
  const std::string_view name = digit ? modeNameOf(*digit) : std::string_view{};
  const std::optional<int> width = passband(s.filterReply);
  if (!hz || name.empty() || !width) return refusedWith(rigError::protocol);
  return {0,
          {{"Freq", std::to_string(*hz)},
           {"Mode", std::string(name)},
           {"Width", std::to_string(*width)},
           {"Split", s.split ? "1" : "0"},
           {"SatMode", "0"}}};
}

RigAnswer dumpState(const RigStatus&, Args a, RigMemory&) {
  RigAnswer answer;
  for (const std::string& line : dumpStateLines(a.vfoMode)) answer.values.push_back({{}, line});
  return answer;
}

RigAnswer function(const RigStatus& s, Args a, RigMemory&) {
  const std::string& r = a[0] == "AIP" ? s.aipReply : s.lockReply;
  if (r.size() != 3 || (r[2] != '0' && r[2] != '1')) return refusedWith(rigError::protocol);
  return singleValue({}, std::string(1, r[2]));
}

RigAnswer memoryChannel(const RigStatus& s, Args, RigMemory&) {
  return singleValue("Memory#", std::to_string(s.memoryChannel));
}

RigAnswer tone(const RigStatus& s, Args, RigMemory&) {
  if (s.toneNumber < 1 || s.toneNumber > static_cast<int>(toneFrequencies.size()))
    return refusedWith(rigError::protocol);
  return singleValue("CTCSS Tone", std::to_string(std::lround(toneFrequencies[s.toneNumber - 1] * 10)));
}

// Power as a part of the range's highest, in milliwatts, worked out as
// Hamlib does it (in single precision, the fraction dropped).
RigAnswer powerToMilliwatts(const RigStatus&, Args a, RigMemory&) {
  const std::optional<double> power = realNumber(a[0]);
  const RigTransmitRange* range = transmitRangeFor(a[1], a[2]);
  if (!power || *power < 0 || *power > 1 || !range) return refusedWith(rigError::invalid);
  const float mw = static_cast<float>(*power) * static_cast<float>(range->highMw);
  return singleValue("Power mW", std::to_string(static_cast<unsigned>(mw)));
}

// Milliwatts as a part of the range's highest, at most all of it.
RigAnswer milliwattsToPower(const RigStatus&, Args a, RigMemory&) {
  const std::optional<long> mw = wholeNumber(a[0]);
  const RigTransmitRange* range = transmitRangeFor(a[1], a[2]);
  if (!mw || *mw <= 0 || !range) return refusedWith(rigError::invalid);
  const float power = std::min(1.0F, static_cast<float>(*mw) / static_cast<float>(range->highMw));
  return singleValue("Power [0.0..1.0]", realLevel(power));
}

// The radio has no clock; rigctld shows an empty time with its report.
RigAnswer clock(const RigStatus&, Args, RigMemory&) {
  return {rigError::notImplemented, {{{}, "0000-00-00T00:00:00.000+00:00"}}};
}

// Hamlib reads no information text from this radio.
RigAnswer information(const RigStatus&, Args, RigMemory&) { return singleValue("Info", "None"); }

// The radio's reply to a client's own command, with its ";"; empty when it
// sent none (a setting), "?;" when it refused the command.
std::string ownReply(const RigStatus& s) {
  if (s.askedReply.empty()) return {};
  return s.askedReply + ";";
}
// rigctld reads no reply for "w" and shows none.
RigAnswer commandSent(const RigStatus&, Args, RigMemory&) { return singleValue("Reply", {}); }
RigAnswer commandReply(const RigStatus& s, Args, RigMemory&) { return singleValue("Reply", ownReply(s)); }
RigAnswer rawReply(const RigStatus& s, Args, RigMemory&) { return singleValue("Send raw answer", ownReply(s)); }

// The check sum Hamlib puts under its rig information (CRC-32, as zlib's).
std::uint32_t checkSum(std::string_view text) {
  std::uint32_t crc = 0xFFFF'FFFFU;
  for (const char c : text) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB8'8320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

// One VFO of the rig information: its frequency, and the mode and passband
// of the one in use (the other's cannot be read without switching to it).
std::optional<std::string> rigInfoVfo(const RigStatus& s, char vfo, bool withMode) {
  const bool inUse = vfo == s.function;
  const std::optional<long> hz = frequencyOf(s, vfo);
  const std::optional<int> width = passband(s.filterReply);
  const std::string_view mode = inUse || withMode ? modeNameOf(modeOf(s, vfo).value_or(0)) : "None";
  if (!hz || ((inUse || withMode) && (mode.empty() || !width))) return std::nullopt;
  const bool transmits = (s.function == '0' || s.function == '1') && vfo == transmitVfo(s);
  return "VFO=" + std::string(vfoName(vfo)) + " Freq=" + std::to_string(*hz) + " Mode=" + std::string(mode) +
         " Width=" + (inUse || withMode ? std::to_string(*width) : "0") + " RX=" + (inUse ? "1" : "0") +
         " TX=" + (transmits ? "1" : "0");
}

RigAnswer rigInfo(const RigStatus& s, Args args, RigMemory&) {
  const bool withModes = args.vfoMode && (s.function == '0' || s.function == '1');
  const std::optional<std::string> a = rigInfoVfo(s, '0', withModes);
  const std::optional<std::string> b = rigInfoVfo(s, '1', withModes);
  if (!a || !b) return refusedWith(rigError::protocol);
  std::string text = *a + "\n" + *b + "\nSplit=" + (s.split ? "1" : "0") +
                     " SatMode=0\nRig=TS-850\nApp=Hamlib\nVersion=20210506 1.0.0\n";
  char sum[32];
  std::snprintf(sum, sizeof sum, "CRC=0x%08x\n", static_cast<unsigned>(checkSum(text)));
  return singleValue({}, text + sum);
}

// Hamlib's passbands for a mode: the first filter listed is the normal one,
// the next narrower the narrow one; none is wider than the first.
struct Passbands {
  int normal, narrow, wide;
};
Passbands passbandsOf() {
  const std::span<const int> widths = rigFilterWidthsHz();
  return {widths[0], widths.size() > 1 ? widths[1] : 0, 0};
}

RigAnswer modes(const RigStatus&, Args, RigMemory&) {
  const Passbands p = passbandsOf();
  std::string list;
  for (std::string_view name : hamlibModeNames(rigModes())) list += (list.empty() ? "" : " ") + std::string(name);
  RigAnswer answer{0, {{"Modes", list}, {{}, "Bandwidths:"}}};
  for (std::string_view name : hamlibModeNames(rigModes()))
    answer.values.push_back({{},
                             "\t" + std::string(name) + "\tNormal: " + hamlibFrequencyText(p.normal) + ",\tNarrow: " +
                                 hamlibFrequencyText(p.narrow) + ",\tWide: " + hamlibFrequencyText(p.wide)});
  return answer;
}

RigAnswer modeBandwidths(const RigStatus&, Args a, RigMemory&) {
  const std::optional<unsigned> bit = hamlibModeBit(a[0]);
  if (!bit || (rigModes() & *bit) == 0) return refusedWith(rigError::invalid);
  const Passbands p = passbandsOf();
  return {0,
          {{{}, "Mode=" + a[0]},
           {{}, "Normal=" + std::to_string(p.normal) + "Hz"},
           {{}, "Narrow=" + std::to_string(p.narrow) + "Hz"},
           {{}, "Wide=" + std::to_string(p.wide) + "Hz"}}};
}

// rigctl's capability dump for this model, as one text.
RigAnswer capabilities(const RigStatus&, Args, RigMemory&) {
  const std::string& text = dumpCapsText();
  return singleValue({}, text.substr(0, text.size() - 1));
}

// One half of a memory channel from its MR reply: "MR", the half, a blank,
// the channel, eleven digits of hertz, the mode, lockout, tone on, the tone
// number and a blank.
struct ChannelHalf {
  long hz = 0;
  char mode = 0;
  bool toneOn = false;
  int tone = 0;
};
std::optional<ChannelHalf> channelHalf(const std::string& reply, int half, const std::string& channel) {
  if (reply.size() != 23 || !memoryReadQuestion(half, static_cast<int>(*wholeNumber(channel))).answeredBy(reply))
    return std::nullopt;
  const std::optional<long> hz = replyDigits(reply.substr(0, 17), 17, 6);
  const std::optional<long> tone = replyDigits(reply.substr(0, 22), 22, 20);
  if (!hz || !tone) return std::nullopt;
  return ChannelHalf{*hz, reply[17], reply[19] == '1', static_cast<int>(*tone)};
}

// A channel as rigctld shows one, in Hamlib's words; an empty one Hamlib
// takes for a channel the radio has not got. Two things Hamlib gets wrong
// here are shown as the radio holds them: split is on only where the
// channel has a transmit half, and the tone is the one its number names.
RigAnswer channel(const RigStatus& s, Args a, RigMemory&) {
  const std::optional<ChannelHalf> rx = channelHalf(s.memoryReply, 0, a[0]);
  const std::optional<ChannelHalf> tx = channelHalf(s.memorySplitReply, 1, a[0]);
  if (!rx || !tx) return refusedWith(rigError::protocol);
  if (rx->hz == 0) return refusedWith(rigError::notAvailable);
  const bool split = tx->hz != 0;
  char tone[16] = "0.0";
  if (rx->toneOn && rx->tone >= 1 && rx->tone <= static_cast<int>(toneFrequencies.size()))
    std::snprintf(tone, sizeof tone, "%.1f", static_cast<double>(toneFrequencies[rx->tone - 1]));
  const std::string text =
      "Channel: " + std::to_string(*wholeNumber(a[0])) +
      ", Name: ''\nVFO: VFO, Antenna: 0, Split: " + (split ? "ON" : "OFF") +
      "\nFreq:   " + hamlibFrequencyText(static_cast<double>(rx->hz)) +
      "\tMode:   " + std::string(modeNameOf(rx->mode)) +
      "\tWidth:   0.0 Hz\ntxFreq: " + hamlibFrequencyText(static_cast<double>(tx->hz)) +
      "\ttxMode: " + (split ? std::string(modeNameOf(tx->mode)) : "") +
      "\ttxWidth: 0.0 Hz\nShift: None, Offset: 0.0 Hz, Step: 0.0 Hz, RIT: 0.0 Hz, XIT: 0.0 Hz\nCTCSS: " + tone +
      "Hz, CTCSSsql: 0.0Hz, DCS: 0.0, DCSsql: 0.0\nFunctions: \nLevels: CWPITCH: 0,\t COMP: 0%,\t SLOPE_LOW: 0,\t "
      "SLOPE_HIGH: 0";
  return singleValue({}, text);
}

RigAnswer vfoList(const RigStatus&, Args, RigMemory&) { return singleValue("VFOs", "VFOA VFOB "); }
// The line end between the values of an extended answer, as rigctld writes it.
RigAnswer separator(const RigStatus&, Args, RigMemory&) { return singleValue("Separator", "0xa"); }

// Hamlib's client names the VFO in every command once this says 1.
RigAnswer checkVfo(const RigStatus&, Args a, RigMemory&) { return singleValue("ChkVFO", a.vfoMode ? "1" : "0"); }
RigAnswer powerStatus(const RigStatus&, Args, RigMemory&) { return singleValue("Power Status", "1"); }
RigAnswer quit(const RigStatus&, Args, RigMemory&) { return acknowledged(); }
// The radio's lock is not shared with clients: always unlocked for them.
RigAnswer lockMode(const RigStatus&, Args, RigMemory&) { return singleValue("Locked", "0"); }

// The table: letter, long name, arguments, sets, needs a fresh status, plan,
// answer, and for a set what shows it done.
constexpr RigCommandRow rows[] = {
    {'F', "set_freq", 1, true, true, setFrequencyPlan, setDone, showsFrequency},
    {'f', "get_freq", 0, false, true, frequencyPlan, frequency},
    {'M', "set_mode", 2, true, false, setModePlan, setDone, showsMode},
    {'m', "get_mode", 0, false, true, modePlan, mode},
    {'V', "set_vfo", 1, true, false, setVfoPlan, setDone, showsVfo},
    {'v', "get_vfo", 0, false, true, fromKeptReplies, vfo},
    {'T', "set_ptt", 1, true, false, setPttPlan, setDone, showsPtt},
    {'t', "get_ptt", 0, false, true, fromKeptReplies, ptt},
    {'S', "set_split_vfo", 2, true, false, setSplitPlan, setSplitDone, showsSplit},
    {'s', "get_split_vfo", 0, false, true, fromKeptReplies, split},
    {'J', "set_rit", 1, true, false, setRitPlan, setDone, showsRit},
    {'j', "get_rit", 0, false, true, fromKeptReplies, rit},
    {'Z', "set_xit", 1, true, false, setXitPlan, setDone, showsXit},
    {'z', "get_xit", 0, false, true, fromKeptReplies, xit},
    {'I', "set_split_freq", 1, true, true, setSplitFrequencyPlan, setDone, nullptr, true},
    {'i', "get_split_freq", 0, false, true, splitFrequencyPlan, splitFrequency},
    {'X', "set_split_mode", 2, true, true, setSplitModePlan, setDone, showsSplitMode},
    {'x', "get_split_mode", 0, false, true, splitModePlan, splitMode},
    {'K', "set_split_freq_mode", 3, true, true, setSplitFrequencyModePlan, setDone, showsSplitMode},
    {'k', "get_split_freq_mode", 0, false, true, splitFrequencyModePlan, splitFrequencyMode},
    {'l', "get_level", 1, false, false, levelPlan, level},
    {'L', "set_level", 2, true, false, setLevelPlan, setDone},
    {'G', "vfo_op", 1, true, false, vfoOperationPlan, setDone},
    {'u', "get_func", 1, false, false, functionPlan, function},
    {'U', "set_func", 2, true, false, setFunctionPlan, setDone},
    {'E', "set_mem", 1, true, false, setMemoryPlan, setDone, showsMemoryChannel},
    {'e', "get_mem", 0, false, true, fromKeptReplies, memoryChannel},
    {'C', "set_ctcss_tone", 1, true, false, setTonePlan, setDone, showsTone},
    {'c', "get_ctcss_tone", 0, false, true, fromKeptReplies, tone},
    {0, "get_vfo_list", 0, false, false, nullptr, vfoList},
    {0, "get_separator", 0, false, false, nullptr, separator},
    {'d', "get_dcs_code", 0, false, false, notAvailable, setDone},
    {'D', "set_dcs_code", 1, false, false, notAvailable, setDone},
    {0, "get_dcs_sql", 0, false, false, notAvailable, setDone},
    {0, "get_ctcss_sql", 0, false, false, notAvailable, setDone},
    {0, "set_ctcss_sql", 1, false, false, notAvailable, setDone},
    {'r', "get_rptr_shift", 0, false, false, notAvailable, setDone},
    {'R', "set_rptr_shift", 1, false, false, notAvailable, setDone},
    {'o', "get_rptr_offs", 0, false, false, notAvailable, setDone},
    {'O', "set_rptr_offs", 1, false, false, notAvailable, setDone},
    {'n', "get_ts", 0, false, false, notAvailable, setDone},
    {'N', "set_ts", 1, false, false, notAvailable, setDone},
    {0, "set_powerstat", 1, false, false, notAvailable, setDone},
    {0, "reset", 1, false, false, notAvailable, setDone},
    {0, "stop_morse", 0, false, false, notAvailable, setDone},
    {'a', "get_trn", 0, false, false, givenUp, setDone},
    {'A', "set_trn", 1, false, false, givenUp, setDone},
    {0, "get_dcd", 0, false, false, notImplemented, setDone},
    {'w', "send_cmd", restOfLine, true, false, sendCommandPlan, commandSent},
    {'W', "send_cmd_rx", 2, true, false, sendCommandPlan, commandReply},
    {0, "send_raw", 2, true, false, sendRawPlan, rawReply},
    {0, "get_rig_info", 0, false, true, rigInfoPlan, rigInfo},
    {0, "get_modes", 0, false, false, nullptr, modes},
    {0, "get_mode_bandwidths", 1, false, false, nullptr, modeBandwidths},
    {'h', "get_channel", 2, false, false, channelPlan, channel},
    // rigctld asks for a channel's fields line by line and then refuses it.
    {'H', "set_channel", 1, false, false, refusedPlan<rigError::invalid>, setDone},
    {'b', "send_morse", restOfLineAsTyped, false, false, notAvailable, setDone},
    // No morse is sent, so none is waited for.
    {0, "wait_morse", 0, true, false, nullptr, setDone},
    {0, "send_voice_mem", 1, false, false, notAvailable, setDone},
    {'y', "get_ant", 1, false, false, notAvailable, setDone},
    {'Y', "set_ant", 2, false, false, notAvailable, setDone},
    {'g', "scan", 2, true, false, notAvailable, setDone},
    {'B', "set_bank", 1, false, false, notAvailable, setDone},
    {0, "send_dtmf", 1, false, false, notAvailable, setDone},
    {0, "recv_dtmf", 0, false, false, notAvailable, setDone},
    {0, "set_vfo_opt", 1, false, false, notAvailable, setDone},
    {0, "set_clock", 1, false, false, setClockPlan, setDone},
    {0, "get_clock", 0, false, false, nullptr, clock},
    {'_', "get_info", 0, false, false, nullptr, information},
    {'2', "power2mW", 3, false, false, nullptr, powerToMilliwatts},
    {'4', "mW2power", 3, false, false, nullptr, milliwattsToPower},
    {0, "get_vfo_info", 1, false, true, vfoInfoPlan, vfoInfo},
    {0, "dump_state", 0, false, false, nullptr, dumpState},
    {'1', "dump_caps", 0, false, false, nullptr, capabilities},
    {0, "chk_vfo", 0, false, false, nullptr, checkVfo},
    {0, "get_powerstat", 0, false, false, nullptr, powerStatus},
    {0, "get_lock_mode", 0, false, false, nullptr, lockMode},
    {'q', "quit", 0, false, false, nullptr, quit},
    {'Q', "quit", 0, false, false, nullptr, quit},
};

}  // namespace

std::span<const RigCommandRow> rigCommandTable() { return rows; }

std::optional<std::string> rigQueryList(const RigCommandRow& row) {
  const std::string_view n = row.name;
  if (n == "get_level") return "CWPITCH COMP SLOPE_LOW SLOPE_HIGH RAWSTR SWR ALC STRENGTH ";
  if (n == "set_level") return "CWPITCH SLOPE_LOW SLOPE_HIGH ";
  if (n == "get_func" || n == "set_func") return "AIP LOCK ";
  if (n == "vfo_op") return "UP DOWN ";
  if (n == "set_vfo") return "VFOA VFOB ";
  if (n == "scan") return "";
  if (n == "set_mode") {
    std::string list;
    for (std::string_view name : hamlibModeNames(rigModes())) list += std::string(name) + " ";
    return list;
  }
  return std::nullopt;
}

bool rigTakesVfo(const RigCommandRow& row) {
  // As rigctld's table marks them, each name between blanks.
  constexpr std::string_view withoutVfo =
      " set_vfo get_vfo set_channel get_channel get_info send_cmd send_cmd_rx send_morse "
      "set_powerstat get_powerstat power2mW mW2power dump_caps dump_state chk_vfo set_vfo_opt "
      "get_vfo_info get_rig_info get_vfo_list get_modes get_clock set_clock get_mode_bandwidths "
      "get_separator get_lock_mode send_raw quit set_trn get_trn get_ant ";
  const std::string name = " " + std::string(row.name) + " ";
  return withoutVfo.find(name) == std::string_view::npos;
}

RigVfoUse rigVfoUse(const RigCommandRow& row) {
  const std::string_view n = row.name;
  if (n == "get_freq" || n == "set_freq" || n == "get_mode" || n == "set_mode" || n == "get_vfo")
    return RigVfoUse::onTheVfo;
  // Readings of the radio as a whole, and what never reaches it.
  constexpr std::string_view wholeRadio =
      " get_ptt get_split_vfo get_rit get_xit get_mem get_ctcss_tone get_func get_powerstat chk_vfo dump_state "
      "dump_caps get_vfo_list get_separator get_lock_mode get_modes get_mode_bandwidths get_info power2mW mW2power "
      "get_clock get_trn get_dcd get_rig_info get_vfo_info get_channel get_dcs_code get_dcs_sql get_ctcss_sql "
      "get_rptr_shift get_rptr_offs get_ts ";
  if (wholeRadio.find(" " + std::string(n) + " ") != std::string_view::npos) return RigVfoUse::anyVfo;
  return RigVfoUse::thereFirst;
}

std::optional<std::string> rigVfoChoiceKept(const RigStatus& s, RigArguments a) {
  const std::optional<char> vfo = vfoDigit(a[0]);
  if (!s.known || s.transmitting || !vfo || (s.function != '0' && s.function != '1')) return std::nullopt;
  if (*vfo == s.function) return std::string();
  return std::string(vfoName(*vfo));
}

bool isHamlibVfoName(std::string_view word) {
  // "VFO" is left out: it is also a scan's name ("g VFO 0").
  static constexpr std::string_view names[] = {"VFOA",  "VFOB",  "VFOC", "currVFO", "MEM",  "Main", "Sub", "MainA",
                                               "MainB", "MainC", "SubA", "SubB",    "SubC", "TX",   "RX",  "None"};
  for (std::string_view name : names)
    if (word == name) return true;
  return false;
}

const RigCommandRow* findRigCommand(std::string_view word) {
  for (const RigCommandRow& row : rows) {
    if (word.size() == 1 && row.letter == word[0]) return &row;
    if (word.size() > 1 && word[0] == '\\' && word.substr(1) == row.name && row.letter != 'Q') return &row;
  }
  return nullptr;
}

}  // namespace veltrano
