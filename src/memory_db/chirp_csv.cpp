#include "memory_db/chirp_csv.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "cat/radio_facts.h"
#include "common/csv.h"
#include "cat/frequency_units.h"
#include "common/text.h"
#include "cat/tones.h"

namespace veltrano::chirp {

namespace {

constexpr const char* header[] = {"Location", "Name",     "Frequency",   "Duplex",    "Offset",   "Tone",
                                  "rToneFreq", "cToneFreq", "DtcsCode",   "DtcsPolarity", "RxDtcsCode",
                                  "CrossMode", "Mode",     "TStep",       "Skip",      "Power",    "Comment",
                                  "URCALL",   "RPT1CALL", "RPT2CALL",    "DVCODE"};
constexpr std::size_t columnCount = std::size(header);

// The radio's modes by their digit, as CHIRP names them.
constexpr std::size_t longestNotes = 70;

std::size_t column(const char* name) {
  for (std::size_t i = 0; i < columnCount; ++i)
    if (std::string_view(header[i]) == name) return i;
  return columnCount;
}

bool allDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "00014195000" as "14.195000".
std::string megahertz(const std::string& hzDigits) {
  if (!allDigits(hzDigits)) return {};
  const long long hz = std::stoll(hzDigits);
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  return text;
}

// "14.195" or "14.195000" as whole hertz; nothing for other text.
std::optional<long long> hertz(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (!allDigits(whole) || whole.size() > 3 || (!fraction.empty() && !allDigits(fraction))) return std::nullopt;
  while (fraction.size() > 6 && fraction.back() == '0') fraction.remove_suffix(1);
  if (fraction.size() > 6) return std::nullopt;
  std::string micro(fraction);
  micro.resize(6, '0');
  return std::stoll(std::string(whole)) * 1000000 + std::stoll(micro);
}

std::string toneText(const std::string& toneNumber) {
  if (!allDigits(toneNumber)) return {};
  const int n = std::stoi(toneNumber);
  if (n < 1 || n > static_cast<int>(toneFrequencies.size())) return {};
  return numberText(toneFrequencies[static_cast<std::size_t>(n - 1)]).substr(1);
}

std::optional<std::string> toneNumberOf(std::string_view text) {
  if (text.empty()) return "01";
  const double hz = numericValue(text);
  for (std::size_t i = 0; i < toneFrequencies.size(); ++i) {
    if (std::fabs(toneFrequencies[i] - hz) < 0.05) {
      const int n = static_cast<int>(i) + 1;
      return (n < 10 ? "0" : "") + std::to_string(n);
    }
  }
  return std::nullopt;
}

std::vector<std::string> channelRow(const ChannelRecord& r) {
  std::vector<std::string> row(columnCount);
  const std::string mhz = megahertz(r.frequency);
  row[column("Location")] = r.channel;
  row[column("Frequency")] = mhz;
  row[column("Duplex")] = r.split == "1" ? "split" : "";
  row[column("Offset")] = r.split == "1" ? mhz : "0.000000";
  row[column("Tone")] = r.toneOn == "1" ? "Tone" : "";
  row[column("rToneFreq")] = row[column("cToneFreq")] = toneText(r.toneNumber);
  const RadioMode* m = r.mode.size() == 1 ? radioMode(r.mode[0]) : nullptr;
  row[column("Mode")] = m && m->storable ? std::string(m->name) : "";
  row[column("Skip")] = r.lockout == "1" ? "S" : "";
  row[column("Comment")] = r.notes;
  return row;
}

// One CSV row as a channel, or the reason it cannot be one.
struct RowReading {
  const std::vector<std::string>& fields;
  const std::vector<std::size_t>& at;  // header column -> field index in this file
  std::string get(const char* name) const {
    const std::size_t i = at[column(name)];
    return i < fields.size() ? fields[i] : std::string();
  }
};

std::string readChannel(const RowReading& in, ChannelRecord& r, int& location) {
  const std::string loc = in.get("Location");
  if (!allDigits(loc) || loc.size() > 3 || std::stoi(loc) > 99) return "location \"" + loc + "\" is not 0 to 99";
  location = std::stoi(loc);
  const std::string duplex = in.get("Duplex");
  if (!duplex.empty() && duplex != "off" && duplex != "split") return "duplex \"" + duplex + "\" is not simplex or split";
  const bool split = duplex == "split";
  const std::string freqText = split && !in.get("Offset").empty() ? in.get("Offset") : in.get("Frequency");
  const auto hz = hertz(freqText);
  if (!hz || !inFrequencyRange(*hz / 10) || *hz % 10 != 0)
    return "frequency \"" + freqText + "\" is not 0.1 to 99.99999 MHz in 10 Hz steps";
  std::string mode;
  const std::string modeName = in.get("Mode");
  for (const RadioMode& m : radioModes)
    if (m.storable && modeName == m.name) mode = std::string(1, m.digit);
  if (modeName == "RTTY") mode = "6";
  if (mode.empty()) return "mode \"" + modeName + "\" is not one the radio has";
  const std::string tone = in.get("Tone");
  if (!tone.empty() && tone != "Tone") return "tone mode \"" + tone + "\" is not one the radio has";
  const auto toneNumber = toneNumberOf(in.get("rToneFreq"));
  if (!toneNumber) return "tone \"" + in.get("rToneFreq") + "\" is not one of the radio's 38";
  std::string notes = in.get("Comment").empty() ? in.get("Name") : in.get("Comment");
  notes = notes.substr(0, longestNotes);
  for (char& c : notes)
    if (c == ',' || c == '\r' || c == '\n' || c == '\t') c = ' ';
  char digits[16];
  std::snprintf(digits, sizeof digits, "%011lld", *hz);
  const std::string skip = in.get("Skip");
  r = ChannelRecord{split ? "1" : "0",
                    std::string(location < 10 ? "0" : "") + std::to_string(location),
                    digits,
                    mode,
                    skip == "S" || skip == "P" ? "1" : "0",
                    tone == "Tone" ? "1" : "0",
                    *toneNumber,
                    notes};
  return {};
}

}  // namespace

std::string exportChannels(const std::array<ChannelRecord, channelTableSize>& table) {
  std::string out = csv::row(std::vector<std::string>(std::begin(header), std::end(header)));
  for (std::size_t i = 0; i < 100; ++i)
    if (!table[i].channel.empty()) out += csv::row(channelRow(table[i]));
  return out;
}

Imported importChannels(std::string_view csvText) {
  Imported result;
  csv::Table parsed = csv::parse(csvText);
  if (!parsed.error.empty()) result.problems.push_back({0, parsed.error});
  if (parsed.rows.empty()) return result;
  const csv::Row& head = parsed.rows.front();
  std::vector<std::size_t> at(columnCount, SIZE_MAX);
  for (std::size_t i = 0; i < head.fields.size(); ++i) {
    const std::size_t c = column(head.fields[i].c_str());
    if (c < columnCount) at[c] = i;
  }
  for (const char* needed : {"Location", "Frequency", "Mode"}) {
    if (at[column(needed)] == SIZE_MAX) {
      result.problems.push_back({head.line, std::string("no \"") + needed + "\" column"});
      return result;
    }
  }
  std::map<int, std::size_t> taken;  // location -> line
  for (std::size_t k = 1; k < parsed.rows.size(); ++k) {
    const csv::Row& row = parsed.rows[k];
    ChannelRecord record;
    int location = -1;
    std::string reason = readChannel(RowReading{row.fields, at}, record, location);
    if (reason.empty() && taken.contains(location))
      reason = "location " + std::to_string(location) + " is already on line " + std::to_string(taken[location]);
    if (!reason.empty()) {
      result.problems.push_back({row.line, reason});
      continue;
    }
    taken[location] = row.line;
    result.table[static_cast<std::size_t>(location)] = record;
    ++result.channels;
  }
  return result;
}

}  // namespace veltrano::chirp
