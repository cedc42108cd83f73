// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif_export.h"

#include <array>
#include <ctime>
#include <set>

#include "common/file_items.h"
#include "platform/cp437.h"

namespace veltrano::adif {

namespace {

// The amateur bands by their ADIF names, edges included, in hertz.
struct Band {
  const char* name;
  long long lowHz, highHz;
};
// Both edges belong to a band, so neighbours must not share a hertz: 54000000 is still 6m and 5m
// starts at 54000001. bandOf takes the first row that fits.
constexpr Band bands[] = {
    {"2190m", 135700, 137800},   {"630m", 472000, 479000},    {"560m", 501000, 504000},    {"160m", 1800000, 2000000},
    {"80m", 3500000, 4000000},   {"60m", 5060000, 5450000},   {"40m", 7000000, 7300000},   {"30m", 10100000, 10150000},
    {"20m", 14000000, 14350000}, {"17m", 18068000, 18168000}, {"15m", 21000000, 21450000}, {"12m", 24890000, 24990000},
    {"10m", 28000000, 29700000}, {"8m", 40000000, 45000000},  {"6m", 50000000, 54000000},  {"5m", 54000001, 69900000},
    {"4m", 70000000, 71000000},
};

// The modes the logbook records (the radio's mode names) as ADIF has them.
struct ModeMapping {
  const char* logged;
  const char* mode;
  const char* submode;
};
// The logged name must match exactly, capitals included. The reverse modes lose their distinction
// here: CWR goes out as CW, and FSK and FSKR both as RTTY.
constexpr ModeMapping modes[] = {{"LSB", "SSB", "LSB"}, {"USB", "SSB", "USB"}, {"CW", "CW", ""},
                                 {"CWR", "CW", ""},     {"FM", "FM", ""},      {"AM", "AM", ""},
                                 {"FSK", "RTTY", ""},   {"FSKR", "RTTY", ""}};

// ADIF counts dates from 1930.
constexpr int firstYear = 1930;

// The range is checked against the text first, so callers may ask past its end and get false. A
// count of 0 gives true, which is why callers with a variable length test for empty text
// themselves.
bool digitsAt(std::string_view s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Checks nothing: digitsAt must have accepted the same range before. Callers pass four digits at
// most, so the int cannot overflow.
int number(std::string_view s, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// " 14.250.00" as the display wrote it (blanks dropped when read back).
std::optional<long long> frequencyHz(std::string_view text) {
  const auto first = text.find('.');
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  // Exactly three digits must stand between the points and two after the second, so a shortened or
  // longer number is refused instead of being read at the wrong scale.
  if (second == std::string_view::npos || second != first + 4 || text.size() != second + 3) return std::nullopt;
  const std::string_view mhz = text.substr(0, first);  // three places at most, as the display writes it
  if (mhz.size() > 3 || (!mhz.empty() && !digitsAt(mhz, 0, mhz.size()))) return std::nullopt;
  if (!digitsAt(text, first + 1, 3) || !digitsAt(text, second + 1, 2)) return std::nullopt;
  // Nothing before the first point means 0 MHz: ".475.00" gives 475000 Hz. The last group counts
  // tens of hertz, so "14.195.05" gives 14195050.
  const long long m = mhz.empty() ? 0 : number(mhz, 0, mhz.size());
  return m * 1000000 + number(text, first + 1, 3) * 1000LL + number(text, second + 1, 2) * 10LL;
}

std::string megahertz(long long hz) {
  char text[32];
  // The part below 1 MHz is padded to six places; without the padding 7005000 would come out as
  // 7.5000 instead of 7.005000.
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  return text;
}

// A call sign as TQSL takes one: letters, digits and "/" between parts, at
// least three characters, a letter and a digit among them.
bool isCallSign(std::string_view call) {
  bool letter = false, digit = false;
  for (char c : call) {
    // Small letters are raised for this test alone; the record carries the call sign as it was
    // logged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '/') {
      return false;
    }
  }
  // "A1B/P" passes; "/A1B", "A1B/" and "A1//B" do not. With a letter and a digit found the text
  // cannot be empty, so front() and back() are valid.
  return letter && digit && call.size() >= 3 && call.front() != '/' && call.back() != '/' &&
         call.find("//") == std::string_view::npos;
}

// The month must already be known to lie in 1 to 12, as it indexes the table.
int daysIn(int month, int year) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap years only when divisible by 400: 2000 was one, 1900 was not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Compares the six clock fields only; the weekday, day of the year and summer time flag are not
// filled in for a date taken from the logbook.
bool sameWallClock(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The computer's local time as UTC, worked out for this line alone: both
// readings of the clock (summer time and standard time) are tried, and a
// reading counts only when it gives the same clock back. In the hour the
// clock repeats in autumn both count; the first pass (summer time, the
// earlier instant) is taken and the line is said to be ambiguous.
std::time_t localToUtc(const std::tm& local, std::string& note) {
  std::optional<std::time_t> readings[2];
  for (int isDst = 0; isDst < 2; ++isDst) {
    // A fresh copy for each reading, because mktime rewrites the structure it is given.
    std::tm t = local;
    t.tm_isdst = isDst;
    const std::time_t when = std::mktime(&t);
    std::tm back{};
    // Given a flag that does not fit the date, mktime can shift the hour instead of failing. Noon
    // in July read as standard time, where summer time is in force, comes back as 13:00 and is
    // rejected here.
    if (when != static_cast<std::time_t>(-1) && ::localtime_r(&when, &back) && sameWallClock(back, local) &&
        back.tm_isdst == isDst)
      readings[isDst] = when;
  }
  if (readings[0] && readings[1] && *readings[0] != *readings[1]) {
    note =
        "the local time falls in the hour the clock repeats when summer time ends; taken as summer time "
        "(the first pass)";
    return std::min(*readings[0], *readings[1]);
  }
  if (readings[1]) return *readings[1];
  if (readings[0]) return *readings[0];
  // The hour the clock skips in spring: read on standard time.
  note = "the local time falls in the hour the clock skips when summer time begins; read as standard time";
  // For example 02:30, when the clock jumps from 02:00 to 03:00: read as standard time it is the
  // instant the clock shows as 03:30.
  std::tm t = local;
  t.tm_isdst = 0;
  return std::mktime(&t);
}

// The line's local date and time as UTC "YYYYMMDD" and "HHMMSS", or why not.
struct When {
  std::string date, time, note;
};
// The checks build on each other: the shape first, so that number() sees digits only, then the
// calendar and the clock, then the conversion. On failure the reason is left in problem and
// nothing is returned.
std::optional<When> utcDateTime(const LogEntry& e, const Options& o, std::string& problem) {
  const std::string& d = e.date;
  const std::string& t = e.time;
  if (d.size() != 10 || d[2] != '-' || d[5] != '-' || !digitsAt(d, 0, 2) || !digitsAt(d, 3, 2) || !digitsAt(d, 6, 4) ||
      t.size() != 8 || t[2] != ':' || t[5] != ':' || !digitsAt(t, 0, 2) || !digitsAt(t, 3, 2) || !digitsAt(t, 6, 2)) {
    problem = "has no date MM-DD-YYYY and time HH:MM:SS";
    return std::nullopt;
  }
  const int month = number(d, 0, 2), day = number(d, 3, 2), year = number(d, 6, 4);
  // The month is tested before daysIn is called, and the order of the conditions keeps it so.
  if (month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) {
    problem = "date " + d + " is not a day of the calendar";
    return std::nullopt;
  }
  if (year < firstYear) {
    problem = "date " + d + " is before 1930, where ADIF dates begin";
    return std::nullopt;
  }
  const int hour = number(t, 0, 2), minute = number(t, 3, 2), second = number(t, 6, 2);
  if (hour > 23 || minute > 59 || second > 59) {
    problem = "time " + t + " is not a time of day";
    return std::nullopt;
  }
  std::tm local{};
  // std::tm counts years from 1900 and months from 0.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  When w;
  // With a given offset the fields are read as if they were UTC and the offset is taken off: 01:30
  // on 1 May at +120 minutes becomes 23:30 on 30 April. The computer's time zone plays no part and
  // no note arises.
  const std::time_t when = o.utcOffsetMinutes ? ::timegm(&local) - static_cast<std::time_t>(*o.utcOffsetMinutes) * 60
                                              : localToUtc(local, w.note);
  std::tm utc{};
  ::gmtime_r(&when, &utc);
  // The conversion can cross the year: 00:30 on 1 January 1930 at +60 minutes is still 1929 in
  // UTC, so the limit is tested again.
  if (utc.tm_year + 1900 < firstYear) {
    problem = "date " + d + " is before 1930 in UTC, where ADIF dates begin";
    return std::nullopt;
  }
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y%m%d", &utc);
  std::strftime(time, sizeof time, "%H%M%S", &utc);
  w.date = date;
  w.time = time;
  return w;
}

// A text field of the logbook (code page 437, or UTF-8 where a hand-edited
// line holds it) in ASCII, letters with marks spelt out, control characters
// left out; and in UTF-8 for the _INTL fields of ADX.
struct FieldText {
  std::string ascii, utf8;
  // Set when the ASCII text differs from what was logged, so that the caller can say so.
  bool spelt = false;
};
FieldText textOf(std::string_view logbookText) {
  FieldText t;
  for (char32_t u : charactersOf(logbookText)) {
    const std::string a = asciiSpelling(u);
    // The length is tested before a[0] because a character may be spelt with no letters or
    // several. The last comparison catches one letter standing in for another, such as e for
    // e-acute.
    t.spelt = t.spelt || a.size() != 1 || static_cast<unsigned char>(a[0]) != u;
    t.ascii += a;
    if (u >= 0x20 && u != 0x7F) t.utf8 += utf8Of(u);
  }
  return t;
}

// Works in one pass over the source, so the "&" of an entity just added is not escaped again.
// Quotes stay as they are: the values are written as element text, not as attributes.
std::string xmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// One record's fields in their order, as name and ASCII value.
using Fields = std::vector<std::pair<std::string, std::string>>;

std::string adiRecord(const Fields& fields) {
  std::string r;
  // No escaping is needed in ADI, since each value is preceded by its length.
  for (const auto& [name, value] : fields) r += field(name, value);
  return r + "<EOR>\n";
}

std::string adxRecord(const Fields& fields) {
  std::string r = "    <RECORD>\n";
  for (const auto& [name, value] : fields) r += "      <" + name + ">" + xmlEscaped(value) + "</" + name + ">\n";
  return r + "    </RECORD>\n";
}

// The header's comment, which names the file: in ASCII, without "<" (it
// would begin a field) or "--" (it would end an XML comment).
std::string headerComment(const Options& o) {
  std::string name = textOf(o.logbookName).ascii;
  for (char& c : name)
    if (c == '<' || c == '>') c = '?';
  // Each pass turns the second hyphen of a pair into "?", so the search comes to an end: "a---b"
  // becomes "a-?-b".
  for (std::size_t at; (at = name.find("--")) != std::string::npos;) name[at + 1] = '?';
  return "Contacts from the TS-850S logbook " + name +
         ". The logbook keeps local time; QSO_DATE and TIME_ON are converted to UTC" +
         (o.utcOffsetMinutes ? " with the offset given" : " by the computer's time zone") +
         ". Text is ASCII: letters with marks are spelt out (ue for u-umlaut, ss for sharp s, e for e-acute)" +
         (o.form == Form::adx ? "; COMMENT_INTL keeps the note as written." : ".");
}

std::string header(const Options& o) {
  const Fields fields = {{"ADIF_VER", "3.1.4"},
                         {"PROGRAMID", "VELTRANO"},
                         {"PROGRAMVERSION", o.programVersion},
                         {"CREATED_TIMESTAMP", o.createdTimestamp}};
  if (o.form == Form::adi) {
    // In ADI the comment is plain text ahead of the first tag.
    std::string h = headerComment(o) + "\n";
    for (const auto& [name, value] : fields) h += field(name, value);
    return h + "<EOH>\n";
  }
  std::string h =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n  <HEADER>\n    <!-- " + headerComment(o) + " -->\n";
  for (const auto& [name, value] : fields) h += "    <" + name + ">" + xmlEscaped(value) + "</" + name + ">\n";
  // RECORDS and ADX are left open; exportLogbook closes them after the last record.
  return h + "  </HEADER>\n  <RECORDS>\n";
}

// The record of one entry, or why it cannot be one.
std::optional<Fields> recordOf(const LogEntry& e, const Options& o, std::string& problem,
                               std::vector<std::string>& notes) {
  // The first check that fails gives the reason, and the remaining ones are not run.
  if (e.callsign.empty()) {
    problem = "has no call sign";
    return std::nullopt;
  }
  if (!isCallSign(e.callsign)) {
    problem = "call sign \"" + fieldAsUtf8(e.callsign) + "\" is not one (letters, digits and /)";
    return std::nullopt;
  }
  const auto hz = frequencyHz(e.frequency);
  if (!hz) {
    problem = "frequency \"" + fieldAsUtf8(e.frequency) + "\" is not the radio's MHz.kHz.Hz form such as 14.195.00";
    return std::nullopt;
  }
  const std::string band = bandOf(*hz);
  if (band.empty()) {
    problem = "frequency " + megahertz(*hz) + " MHz lies in no amateur band";
    return std::nullopt;
  }
  const ModeMapping* mode = nullptr;
  for (const ModeMapping& m : modes)
    if (e.mode == m.logged) mode = &m;
  if (!mode) {
    problem = "mode \"" + fieldAsUtf8(e.mode) + "\" is not one of a contact (LSB, USB, CW, FM, AM, FSK)";
    return std::nullopt;
  }
  const auto when = utcDateTime(e, o, problem);
  if (!when) return std::nullopt;
  // No later step refuses the entry, so notes are gathered only for a line that makes a valid
  // record.
  if (!when->note.empty()) notes.push_back(when->note);
  Fields f = {{"CALL", e.callsign},     {"QSO_DATE", when->date}, {"TIME_ON", when->time},
              {"FREQ", megahertz(*hz)}, {"BAND", band},           {"MODE", mode->mode}};
  if (*mode->submode) f.emplace_back("SUBMODE", mode->submode);
  const FieldText report = textOf(e.report);
  if (report.spelt) notes.push_back("RST_SENT written in ASCII as \"" + report.ascii + "\"");
  // Written even when the report is empty, whereas COMMENT is left out when there are no notes.
  f.emplace_back("RST_SENT", report.ascii);
  if (!e.notes.empty()) {
    const FieldText comment = textOf(e.notes);
    f.emplace_back("COMMENT", comment.ascii);
    // ADI output has no second field for the original spelling, so the change is reported; ADX
    // carries it in COMMENT_INTL instead. A respelt report is noted in both forms.
    if (comment.spelt && o.form == Form::adi)
      notes.push_back("COMMENT written in ASCII as \"" + comment.ascii + "\" (ADX keeps \"" + comment.utf8 + "\")");
    if (comment.spelt && o.form == Form::adx) f.emplace_back("COMMENT_INTL", comment.utf8);
  }
  return f;
}

}  // namespace

std::string field(std::string_view name, std::string_view data) {
  // The closing blank is not counted in the length: BAND with 20m gives "<BAND:3>20m ".
  return "<" + std::string(name) + ":" + std::to_string(data.size()) + ">" + std::string(data) + " ";
}

std::string bandOf(long long hz) {
  for (const Band& b : bands)
    if (hz >= b.lowHz && hz <= b.highHz) return b.name;
  return {};
}

std::optional<int> parseUtcOffset(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int sign = 1;
  if (text[0] == '+' || text[0] == '-') {
    // The sign is kept apart from the hours so that it covers the minutes too: "-5:30" gives -330
    // and "-0:30" gives -30.
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  const auto colon = text.find(':');
  const std::string_view hours = text.substr(0, colon);
  const std::string_view minutes = colon == std::string_view::npos ? "0" : text.substr(colon + 1);
  // A lone sign, or a colon with nothing on one side, is refused here.
  if (hours.empty() || hours.size() > 2 || !digitsAt(hours, 0, hours.size()) || minutes.empty() || minutes.size() > 2 ||
      !digitsAt(minutes, 0, minutes.size()))
    return std::nullopt;
  const int h = number(hours, 0, hours.size()), m = number(minutes, 0, minutes.size());
  // The widest offset accepted is 14:59 either way, 899 minutes.
  if (h > 14 || m > 59) return std::nullopt;
  return sign * (h * 60 + m);
}

Form formOfName(std::string_view fileName) {
  // A name shorter than four characters is taken whole; the subtraction would wrap around
  // otherwise.
  std::string tail(fileName.substr(fileName.size() >= 4 ? fileName.size() - 4 : 0));
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".adx" ? Form::adx : Form::adi;
}

Result exportLogbook(std::string_view text, const Options& options) {
  return exportLogbook(std::span<const std::string_view>(&text, 1), options);
}

Result exportLogbook(std::span<const std::string_view> texts, const Options& options) {
  Result result;
  result.adif = header(options);
  // Shared by all the texts, so a contact standing in both the logbook and a journal is written
  // once. The key is all seven items as read: a contact with a different note is a record of its
  // own.
  std::set<std::vector<std::string>> written;
  for (std::size_t file = 0; file < texts.size(); ++file) {
    std::string_view text = withoutByteOrderMark(texts[file]);
    std::size_t lineNumber = 0;
    while (!text.empty()) {
      // Counted before blank lines are skipped, and from 1 again in each text, so the number
      // reported is the line's place in its own file.
      ++lineNumber;
      const auto end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // The last line may lack its line end; the rest of the text is then used up, which ends the
      // loop.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      // With its line end, so that empty notes at the end of the line are an item.
      const std::vector<std::string> items = itemsOfText(std::string(line) + "\r");
      if (items.size() != 7) {
        result.problems.push_back({lineNumber, "has " + std::to_string(items.size()) + " fields, not 7", file});
        continue;
      }
      // Filled by position: the order of the items in a line must be that of LogEntry's members.
      const LogEntry e{items[0], items[1], items[2], items[3], items[4], items[5], items[6]};
      std::string problem;
      std::vector<std::string> notes;
      const auto fields = recordOf(e, options, problem, notes);
      if (!fields) {
        result.problems.push_back({lineNumber, problem, file});
        continue;
      }
      // Tested only after recordOf has accepted the line, so a faulty line is reported each time
      // it occurs and never counted as a repeat. A repeat's notes are dropped with it.
      if (!written.insert(items).second) {
        ++result.repeatsLeftOut;
        continue;
      }
      for (std::string& note : notes) result.notes.push_back({lineNumber, std::move(note), file});
      result.adif += options.form == Form::adi ? adiRecord(*fields) : adxRecord(*fields);
      ++result.records;
    }
  }
  // Added even when no record was written, so that the header's open elements are closed.
  if (options.form == Form::adx) result.adif += "  </RECORDS>\n</ADX>\n";
  return result;
}

}  // namespace veltrano::adif
