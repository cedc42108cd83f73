#include "logbook/adif_export.h"

#include <ctime>

#include "common/file_items.h"

namespace veltrano::adif {

namespace {

// The amateur bands by their ADIF names, edges included, in hertz.
struct Band {
  const char* name;
  long long lowHz, highHz;
};
constexpr Band bands[] = {
    {"2190m", 135700, 137800},      {"630m", 472000, 479000},       {"560m", 501000, 504000},
    {"160m", 1800000, 2000000},     {"80m", 3500000, 4000000},      {"60m", 5060000, 5450000},
    {"40m", 7000000, 7300000},      {"30m", 10100000, 10150000},    {"20m", 14000000, 14350000},
    {"17m", 18068000, 18168000},    {"15m", 21000000, 21450000},    {"12m", 24890000, 24990000},
    {"10m", 28000000, 29700000},    {"8m", 40000000, 45000000},     {"6m", 50000000, 54000000},
    {"5m", 54000001, 69900000},     {"4m", 70000000, 71000000},
};

struct ModeMapping {
  const char* logged;
  const char* mode;
  const char* submode;
};
constexpr ModeMapping modes[] = {{"LSB", "SSB", "LSB"}, {"USB", "SSB", "USB"}, {"CW", "CW", ""},
                                 {"CWR", "CW", ""},     {"FM", "FM", ""},      {"AM", "AM", ""},
                                 {"FSK", "RTTY", ""},   {"FSKR", "RTTY", ""}};

bool digitsAt(std::string_view s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int number(std::string_view s, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// " 14.250.00" as the display wrote it (blanks dropped when read back).
std::optional<long long> frequencyHz(std::string_view text) {
  const auto first = text.find('.');
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos || second != first + 4 || text.size() != second + 3) return std::nullopt;
  const std::string_view mhz = text.substr(0, first);  // three places at most, as the display writes it
  if (mhz.size() > 3 || (!mhz.empty() && !digitsAt(mhz, 0, mhz.size()))) return std::nullopt;
  if (!digitsAt(text, first + 1, 3) || !digitsAt(text, second + 1, 2)) return std::nullopt;
  const long long m = mhz.empty() ? 0 : number(mhz, 0, mhz.size());
  return m * 1000000 + number(text, first + 1, 3) * 1000LL + number(text, second + 1, 2) * 10LL;
}

std::string megahertz(long long hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  return text;
}

// Local date and time of the logbook as UTC "YYYYMMDD" and "HHMMSS".
std::optional<std::pair<std::string, std::string>> utcDateTime(const LogEntry& e, const Options& o) {
  const std::string& d = e.date;
  const std::string& t = e.time;
  if (d.size() != 10 || d[2] != '-' || d[5] != '-' || !digitsAt(d, 0, 2) || !digitsAt(d, 3, 2) ||
      !digitsAt(d, 6, 4))
    return std::nullopt;
  if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !digitsAt(t, 0, 2) || !digitsAt(t, 3, 2) ||
      !digitsAt(t, 6, 2))
    return std::nullopt;
  std::tm local{};
  local.tm_mon = number(d, 0, 2) - 1;
  local.tm_mday = number(d, 3, 2);
  local.tm_year = number(d, 6, 4) - 1900;
  local.tm_hour = number(t, 0, 2);
  local.tm_min = number(t, 3, 2);
  local.tm_sec = number(t, 6, 2);
  if (local.tm_mon > 11 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 || local.tm_min > 59 ||
      local.tm_sec > 60)
    return std::nullopt;
  std::time_t when;
  if (o.utcOffsetMinutes) {
    when = ::timegm(&local) - static_cast<std::time_t>(*o.utcOffsetMinutes) * 60;
  } else {
    local.tm_isdst = -1;
    when = std::mktime(&local);
  }
  std::tm utc{};
  ::gmtime_r(&when, &utc);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y%m%d", &utc);
  std::strftime(time, sizeof time, "%H%M%S", &utc);
  return std::make_pair(std::string(date), std::string(time));
}

std::string record(const LogEntry& e, const std::pair<std::string, std::string>& when) {
  std::string r = field("CALL", e.callsign) + field("QSO_DATE", when.first) + field("TIME_ON", when.second);
  if (const auto hz = frequencyHz(e.frequency); hz && *hz > 0) {
    r += field("FREQ", megahertz(*hz));
    if (const std::string band = bandOf(*hz); !band.empty()) r += field("BAND", band);
  }
  for (const ModeMapping& m : modes) {
    if (e.mode != m.logged) continue;
    r += field("MODE", m.mode);
    if (*m.submode) r += field("SUBMODE", m.submode);
  }
  r += field("RST_SENT", e.report);
  if (!e.notes.empty()) r += field("COMMENT", e.notes);
  return r + "<EOR>\n";
}

}  // namespace

std::string field(std::string_view name, std::string_view data) {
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
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  const auto colon = text.find(':');
  const std::string_view hours = text.substr(0, colon);
  const std::string_view minutes = colon == std::string_view::npos ? "0" : text.substr(colon + 1);
  if (hours.empty() || hours.size() > 2 || !digitsAt(hours, 0, hours.size()) || minutes.empty() ||
      minutes.size() > 2 || !digitsAt(minutes, 0, minutes.size()))
    return std::nullopt;
  const int h = number(hours, 0, hours.size()), m = number(minutes, 0, minutes.size());
  if (h > 14 || m > 59) return std::nullopt;
  return sign * (h * 60 + m);
}

Result exportLogbook(std::string_view text, const Options& options) {
  Result result;
  result.adif = "Contacts from the TS-850S logbook (logbook.lgb). The logbook keeps local time; "
                "QSO_DATE and TIME_ON are converted to UTC" +
                std::string(options.utcOffsetMinutes ? " with the offset given" : " by the computer's time zone") +
                ".\n" + field("ADIF_VER", "3.1.4") + field("PROGRAMID", "VELTRANO") +
                field("PROGRAMVERSION", options.programVersion) +
                field("CREATED_TIMESTAMP", options.createdTimestamp) + "<EOH>\n";
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // With its line end, so that empty notes at the end of the line are an item.
    const std::vector<std::string> items = itemsOfText(std::string(line) + "\r");
    if (items.size() != 7) {
      result.problems.push_back({lineNumber, "has " + std::to_string(items.size()) + " fields, not 7"});
      continue;
    }
    const LogEntry e{items[0], items[1], items[2], items[3], items[4], items[5], items[6]};
    if (e.callsign.empty()) {
      result.problems.push_back({lineNumber, "has no call sign"});
      continue;
    }
    const auto when = utcDateTime(e, options);
    if (!when) {
      result.problems.push_back({lineNumber, "has no date MM-DD-YYYY and time HH:MM:SS"});
      continue;
    }
    result.adif += record(e, *when);
    ++result.records;
  }
  return result;
}

}  // namespace veltrano::adif
