// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_db/chirp_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "cat/memory_write_command.h"
#include "cat/radio_facts.h"
#include "common/csv.h"
#include "common/text.h"
#include "memory_db/load_report.h"
#include "memory_db/memory_file.h"
#include "platform/cp437.h"

namespace veltrano::chirp {

namespace {

// CHIRP's columns, in the order its CSV writer puts them.
constexpr const char* header[] = {"Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
                                  "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
                                  "Mode",      "TStep",     "Skip",      "Power",        "Comment",    "URCALL",
                                  "RPT1CALL",  "RPT2CALL",  "DVCODE"};
constexpr std::size_t columnCount = std::size(header);

// What CHIRP's writer puts in the columns of a channel that uses none of
// them: its reader refuses a row where they are empty.
constexpr struct {
  const char* column;
  const char* value;
} unusedColumns[] = {
    {"DtcsCode", "023"}, {"DtcsPolarity", "NN"}, {"RxDtcsCode", "023"}, {"CrossMode", "Tone->Tone"}, {"TStep", "5.00"},
};

// Applied after the conversion to code page 437, where "é" counts as one character and not as its
// two UTF-8 bytes.
constexpr std::size_t longestNotes = 70;

// Gives columnCount for a name that is not in header. importChannels tests for that with the names
// a file brings; the other callers use the result as an index at once, so the names they pass must
// be spelled as in header.
std::size_t column(const char* name) {
  for (std::size_t i = 0; i < columnCount; ++i)
    if (std::string_view(header[i]) == name) return i;
  return columnCount;
}

// 14195000 gives "14.195000". hz must not be negative: the remainder would carry its own minus
// sign into the decimals.
std::string megahertz(long long hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  return text;
}

// "14.195" or "14.195000" as whole hertz; nothing for other text.
std::optional<long long> hertz(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  // Five digits at most before the point keep the result within eleven digits, the width hzDigits
  // writes.
  if (!allDigits(whole) || whole.size() > 5 || (!fraction.empty() && !allDigits(fraction))) return std::nullopt;
  while (fraction.size() > 6 && fraction.back() == '0') fraction.remove_suffix(1);
  // Zeros at the end are gone by now, so a seventh decimal means a fraction of a hertz:
  // "14.19500000" passes, "14.1950001" is refused.
  if (fraction.size() > 6) return std::nullopt;
  std::string micro(fraction);
  // Padding on the right turns the decimals into hertz: "195" becomes 195000, and "14.195" gives
  // 14000000 + 195000.
  micro.resize(6, '0');
  return std::stoll(std::string(whole)) * 1000000 + std::stoll(micro);
}

// Tone numbers count from 1, the table from 0, and the index is not checked. Only records that
// recordProblem has passed get here.
std::string toneHz(const std::string& toneNumber) {
  const int n = std::stoi(toneNumber);
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(toneFrequencies[static_cast<std::size_t>(n - 1)]));
  return text;
}

// The radio's tone number of a frequency in Hz ("88.5" is "08").
std::optional<std::string> toneNumberOf(std::string_view text) {
  char* end = nullptr;
  const std::string held(text);
  const double hz = std::strtod(held.c_str(), &end);
  // strtod stops at the first character it cannot use, so anything left over, as in "88.5 Hz",
  // makes the text no tone.
  if (held.empty() || *end != '\0') return std::nullopt;
  for (std::size_t i = 0; i < toneFrequencies.size(); ++i)
    if (std::fabs(toneFrequencies[i] - hz) < 0.05) return twoDigits(static_cast<int>(i) + 1);
  return std::nullopt;
}

// Why a record of a memory file cannot be a channel of the radio (the
// checks Load makes before it sends one); empty when it can.
std::string recordProblem(const ChannelRecord& r) {
  // The fault is matched against the names of the file's fields, so the message can quote the
  // label and the value held. One that names no such field is passed on as it is.
  const std::string_view fault = memoryWriteFault(r);
  if (fault.empty()) return {};
  for (const MemoryFileField& f : memoryFileFields())
    if (f.member && f.name == fault)
      return fieldLabel(fault) + " \"" + fieldAsUtf8(r.*f.member) + "\" is not one the radio takes";
  return std::string(fault);
}

// The mode must be one that radioMode knows, as the result is used without a test; exportChannels
// lets a record through only after recordProblem.
std::string modeName(const ChannelRecord& r) { return std::string(radioMode(r.mode[0])->name); }

// One row: the channel's receive data, and for a split channel the transmit
// half's frequency and tone (the tone goes out with the transmission).
std::vector<std::string> channelRow(const ChannelRecord& r, const ChannelRecord* transmit) {
  // All columns start empty, so those not set below, such as Name and Power, are written empty.
  std::vector<std::string> row(columnCount);
  for (const auto& u : unusedColumns) row[column(u.column)] = u.value;
  const ChannelRecord& toneHalf = transmit ? *transmit : r;
  // Through a number and back to drop the leading zero: channel "07" is location 7.
  row[column("Location")] = std::to_string(std::stoi(r.channel));
  row[column("Frequency")] = megahertz(std::stoll(r.frequency));
  row[column("Duplex")] = transmit ? "split" : "";
  row[column("Offset")] = megahertz(transmit ? std::stoll(transmit->frequency) : 0);
  row[column("Tone")] = toneHalf.toneOn == "1" ? "Tone" : "";
  row[column("rToneFreq")] = row[column("cToneFreq")] = toneHz(toneHalf.toneNumber);
  row[column("Mode")] = modeName(r);
  row[column("Skip")] = r.lockout == "1" ? "S" : "";
  row[column("Comment")] = fieldAsUtf8(r.notes);
  return row;
}

// What of a split channel's two halves its one row cannot carry: the row
// has the receive half's mode, lockout and notes and the transmit half's
// tone, and gives them back to both halves, the tone to the transmit half.
std::string halvesDiffer(const ChannelRecord& receive, const ChannelRecord& transmit) {
  std::string differ;
  auto add = [&](bool different, const char* what) {
    if (different) differ += (differ.empty() ? "" : ", ") + std::string(what);
  };
  add(receive.mode != transmit.mode, "mode");
  add(receive.lockout != transmit.lockout, "lockout");
  add(receive.notes != transmit.notes, "notes");
  // A receive half with its tone on counts as a difference even when the transmit half has the
  // same tone, because readChannel gives the receive half back with the tone off. A receive half
  // with the tone off and the same number, the form readChannel makes, raises nothing.
  add(receive.toneOn == "1" || receive.toneNumber != transmit.toneNumber, "tone");
  if (differ.empty()) return {};
  return "split channel " + receive.channel + ": the halves differ in " + differ +
         "; the row has the receive half's mode, lockout and notes and the transmit half's tone";
}

// One CSV row as read, by header name.
struct RowReading {
  // Both members are references, so a reading must not outlive the row and the index list it was
  // made from.
  const std::vector<std::string>& fields;
  const std::vector<std::size_t>& at;  // header column -> field index in this file
  std::string get(const char* name) const {
    // A column the file lacks has SIZE_MAX here and a short row ends before its index; both read
    // as empty text.
    const std::size_t i = at[column(name)];
    return i < fields.size() ? fields[i] : std::string();
  }
};

// A row taken as a channel.
struct RowChannel {
  int location = -1;
  ChannelRecord receive;
  std::optional<ChannelRecord> transmit;
  std::vector<std::string> changes;
};

std::optional<std::string> frequencyProblem(const std::string& text, const char* column, long long& hz) {
  const auto read = hertz(text);
  if (!read || !inRadioRange(static_cast<long>(std::min(*read, 1LL << 40))) || *read % 10 != 0)
    return std::string(column) + " \"" + text + "\" is not one the radio holds (100 kHz to 30 MHz in 10 Hz steps)";
  // hz is set only when the text passes, and an empty result means success. Ten-hertz steps are
  // needed, so "14.195005" is refused.
  hz = *read;
  return std::nullopt;
}

// Eleven digits with leading zeros, as a channel record holds them: 14195000 gives "00014195000".
std::string hzDigits(long long hz) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%011lld", hz);
  return digits;
}

// The operator's notes from the row's Comment, or its Name when the Comment
// is empty, in code page 437 and in the form a memory file holds.
std::string notesOf(const RowReading& in, std::vector<std::string>& changes) {
  const std::string comment = in.get("Comment"), name = in.get("Name");
  const char* from = comment.empty() ? "Name" : "Comment";
  std::string text = comment.empty() ? name : comment;
  if (!comment.empty() && !name.empty() && name != comment)
    changes.push_back("Name \"" + name + "\" left out: the notes are the Comment");
  bool blanked = false;
  // Runs on the UTF-8 text before its conversion. The characters looked for are single bytes that
  // never occur inside a longer UTF-8 sequence, so no other letter is damaged. However many are
  // replaced, one change is reported.
  for (char& c : text) {
    if (c == ',' || c == '\r' || c == '\n' || c == '\t') {
      c = ' ';
      blanked = true;
    }
  }
  if (blanked) changes.push_back(std::string(from) + ": commas and line ends became blanks");
  std::vector<TextChange> lost;
  std::string notes = utf8ToCp437(text, lost);
  if (!lost.empty()) changes.push_back(std::string(from) + ": " + describeChanges(lost) + " (code page 437 lacks it)");
  const auto first = notes.find_first_not_of(' ');
  // Blanks at both ends go without a report, and text of blanks alone becomes empty. Trimming
  // comes before the length test, so outer blanks do not use up the room.
  notes = first == std::string::npos ? std::string() : notes.substr(first, notes.find_last_not_of(' ') - first + 1);
  if (notes.size() > longestNotes) {
    changes.push_back(std::string(from) + ": cut to the " + std::to_string(longestNotes) +
                      " characters a channel's notes hold");
    notes.resize(longestNotes);
    // The cut can fall just behind a word and leave blanks at the end again. The text starts with
    // a non-blank, so there is always a character to stop at.
    notes.erase(notes.find_last_not_of(' ') + 1);
  }
  return notes;
}

// The row as a channel, or the reason it cannot be one.
std::string readChannel(const RowReading& in, RowChannel& out) {
  // Fills out as it goes, so after a refusal it may be half filled; the caller uses it only when
  // the returned reason is empty.
  const std::string loc = in.get("Location");
  // The length is tested before std::stoi, which would throw on a number too long for an int.
  // Leading zeros are accepted: "007" is channel 7.
  if (!allDigits(loc) || loc.size() > 3 || std::stoi(loc) >= radioMemoryChannels)
    return "location \"" + loc + "\" is not 0 to " + std::to_string(radioMemoryChannels - 1);
  out.location = std::stoi(loc);
  long long hz = 0, transmitHz = 0;
  if (auto problem = frequencyProblem(in.get("Frequency"), "frequency", hz)) return *problem;
  const std::string duplex = in.get("Duplex");
  bool split = false;
  if (duplex == "split") {
    // With "split" the Offset is the transmit frequency itself; with "+" or "-" it is a distance
    // from the receive frequency.
    if (auto problem = frequencyProblem(in.get("Offset"), "transmit frequency (Offset)", transmitHz)) return *problem;
    split = true;
  } else if (duplex == "+" || duplex == "-") {
    const auto shift = hertz(in.get("Offset"));
    if (!shift) return "offset \"" + in.get("Offset") + "\" is not a frequency";
    const long long tx = duplex == "+" ? hz + *shift : hz - *shift;
    // tx goes through megahertz and back so that the same check serves, which also sets
    // transmitHz. The sign is tested first because megahertz cannot write a negative value. 29.6
    // with "-" and 0.1 gives 29.500000.
    if (tx < 0 || frequencyProblem(megahertz(tx), "", transmitHz))
      return "transmit frequency " + megahertz(std::max(tx, 0LL)) + " (Duplex " + duplex +
             ") is not one the radio holds";
    // A shift of zero transmits where it receives, so the channel stays simplex and no change is
    // reported.
    if (tx != hz) {
      split = true;
      out.changes.push_back("Duplex \"" + duplex + "\" " + in.get("Offset") +
                            " is held as a split channel transmitting on " + megahertz(tx));
    }
  } else if (duplex == "off") {
    out.changes.push_back(
        "Duplex \"off\" (transmit inhibited) has no place in the radio's memories; "
        "held as a simplex channel");
  } else if (!duplex.empty()) {
    return "duplex \"" + duplex + "\" is not one the radio has";
  }
  std::string mode;
  const std::string modeText = in.get("Mode");
  // The name must match exactly, capitals included, and modes that a memory cannot store are
  // passed over, so they end in the refusal below.
  for (const RadioMode& m : radioModes)
    if (m.storable && modeText == m.name) mode = std::string(1, m.digit);
  if (modeText == "RTTY") mode = "6";
  if (mode.empty()) return "mode \"" + modeText + "\" is not one a channel of the radio holds";
  const std::string tone = in.get("Tone");
  if (!tone.empty() && tone != "Tone") return "tone mode \"" + tone + "\" is not one the radio has";
  // CHIRP writes a tone frequency on every row; it counts only with a tone.
  std::string toneNumber = "01";
  // An unknown tone frequency refuses the row only when the tone is on. Otherwise the number stays
  // "01", since a record needs a valid one even with its tone off.
  if (const auto n = toneNumberOf(in.get("rToneFreq"))) {
    toneNumber = *n;
  } else if (tone == "Tone") {
    return "tone \"" + in.get("rToneFreq") + "\" is not one of the radio's " + std::to_string(radioToneCount);
  }
  const std::string skip = in.get("Skip");
  if (skip == "P") out.changes.push_back("Skip \"P\" (a priority channel) has no place in the radio; not locked out");
  const std::string notes = notesOf(in, out.changes);
  // Filled by position, so the values must follow the order of ChannelRecord's fields: split,
  // channel, frequency, mode, lockout, tone on, tone number, notes.
  out.receive = ChannelRecord{"0",
                              twoDigits(out.location),
                              hzDigits(hz),
                              mode,
                              skip == "S" ? "1" : "0",
                              tone == "Tone" ? "1" : "0",
                              toneNumber,
                              notes};
  if (split) {
    // The tone goes out with the transmission: the transmit half has it.
    out.transmit = out.receive;
    out.transmit->split = "1";
    out.transmit->frequency = hzDigits(transmitHz);
    // Has to come after the copy, or the transmit half would lose the tone too. The tone number
    // stays the same in both halves, which halvesDiffer relies on.
    out.receive.toneOn = "0";
  }
  return {};
}

}  // namespace

Exported exportChannels(const std::array<ChannelRecord, channelTableSize>& table) {
  Exported result;
  result.csv = csv::row(std::vector<std::string>(std::begin(header), std::end(header)));
  // Receive and transmit halves are kept apart because both carry the same channel number; a
  // single map would take the second half for a duplicate.
  std::map<std::string, std::size_t> receiveAt, transmitAt;  // channel -> entry
  for (std::size_t i = 0; i < channelTableSize; ++i) {       // the spare entry may hold a transmit half
    const ChannelRecord& r = table[i];
    if (isEmptyRecord(r)) continue;
    if (std::string problem = recordProblem(r); !problem.empty()) {
      result.leftOut.push_back({i + 1, problem});
      continue;
    }
    auto& seen = r.split == "0" ? receiveAt : transmitAt;
    // The first entry of a channel wins. A record refused above is not noted here, so a later good
    // one can still take the channel.
    if (seen.contains(r.channel)) {
      result.leftOut.push_back({i + 1, std::string(r.split == "0" ? "channel " : "transmit half of channel ") +
                                           r.channel + " is already on line " + std::to_string(seen[r.channel] + 1)});
      continue;
    }
    seen[r.channel] = i;
  }
  // Only possible once the whole table has been read, as a transmit half may stand before its
  // receive half.
  for (const auto& [channel, at] : transmitAt)
    if (!receiveAt.contains(channel))
      result.leftOut.push_back({at + 1, "transmit half of channel " + channel + " has no receive half"});
  // The lone transmit halves were added at the end, so the list is put back in line order.
  std::sort(result.leftOut.begin(), result.leftOut.end(),
            [](const RowProblem& a, const RowProblem& b) { return a.line < b.line; });
  std::vector<std::pair<std::size_t, std::string>> rows;  // entry of the receive half, channel
  for (const auto& [channel, at] : receiveAt) rows.emplace_back(at, channel);
  // The map runs by channel number; sorting by entry gives the rows the order of the table.
  std::sort(rows.begin(), rows.end());
  for (const auto& [at, channel] : rows) {
    // contains is asked first, so the lookup by [] never adds an entry.
    const ChannelRecord* transmit = transmitAt.contains(channel) ? &table[transmitAt[channel]] : nullptr;
    if (transmit)
      if (std::string differ = halvesDiffer(table[at], *transmit); !differ.empty())
        result.changes.push_back({transmitAt[channel] + 1, differ});
    result.csv += csv::row(channelRow(table[at], transmit));
  }
  return result;
}

Imported importChannels(std::string_view csvText) {
  Imported result;
  csv::Table parsed = csv::parse(withoutByteOrderMark(csvText));
  if (!parsed.error.empty()) result.problems.push_back({0, parsed.error});
  if (parsed.rows.empty()) return result;
  const csv::Row& head = parsed.rows.front();
  // SIZE_MAX marks a column as absent, which RowReading::get turns into empty text.
  std::vector<std::size_t> at(columnCount, SIZE_MAX);
  for (std::size_t i = 0; i < head.fields.size(); ++i) {
    const std::size_t c = column(head.fields[i].c_str());
    // Headers that are not among the columns are ignored. If a name occurs twice, the later column
    // counts.
    if (c < columnCount) at[c] = i;
  }
  // The other columns may be missing: read as empty, they give a simplex channel without tone,
  // lockout or notes.
  for (const char* needed : {"Location", "Frequency", "Mode"}) {
    if (at[column(needed)] == SIZE_MAX) {
      result.problems.push_back({head.line, std::string("no \"") + needed + "\" column"});
      return result;
    }
  }
  // Ordered by location, so the places given out below do not depend on the order of the rows.
  std::map<int, std::pair<std::size_t, RowChannel>> channels;  // location -> line, channel
  for (std::size_t k = 1; k < parsed.rows.size(); ++k) {
    const csv::Row& row = parsed.rows[k];
    RowChannel channel;
    std::string reason = readChannel(RowReading{row.fields, at}, channel);
    // The first row that is accepted for a location keeps it.
    if (reason.empty() && channels.contains(channel.location))
      reason = "location " + std::to_string(channel.location) + " is already on line " +
               std::to_string(channels[channel.location].first);
    if (!reason.empty()) {
      result.problems.push_back({row.line, reason});
      continue;
    }
    // Reached only by accepted rows, so a row refused above reports its reason without the changes
    // made on the way.
    for (const std::string& change : channel.changes) result.changes.push_back({row.line, change});
    channels.emplace(channel.location, std::make_pair(row.line, std::move(channel)));
  }
  // The radio's channels, each at its number when free.
  std::array<bool, radioMemoryChannels> taken{};
  // Searches upwards only and gives taken.size() or more when nothing is free.
  auto freeFrom = [&](std::size_t from) {
    while (from < taken.size() && taken[from]) ++from;
    return from;
  };
  for (auto& [location, entry] : channels) {
    auto& [line, channel] = entry;
    const std::size_t receiveAt = freeFrom(static_cast<std::size_t>(location));
    // If location 5 is split and 6 is not, 5 takes entries 5 and 6, and 6 moves on to entry 7. The
    // record keeps its own channel number wherever it lands.
    const std::size_t transmitAt = channel.transmit ? freeFrom(receiveAt + 1) : receiveAt;
    // transmitAt is never below receiveAt, so this one test covers both. Nothing is marked as
    // taken before it, so a split channel goes in with both halves or not at all.
    if (transmitAt >= taken.size()) {
      result.problems.push_back({line, "no room left: a memory file holds 100 records"});
      continue;
    }
    taken[receiveAt] = taken[transmitAt] = true;
    result.table[receiveAt] = channel.receive;
    if (channel.transmit) result.table[transmitAt] = *channel.transmit;
    ++result.channels;
  }
  // The channels without room were added after the rows refused earlier, so the problems are
  // sorted by line again.
  std::sort(result.problems.begin(), result.problems.end(),
            [](const RowProblem& a, const RowProblem& b) { return a.line < b.line; });
  return result;
}

}  // namespace veltrano::chirp
