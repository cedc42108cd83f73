// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/adif_export.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>

namespace veltrano::adif {
namespace {

// An ADIF reader written from the format's rules: text before the first "<"
// is the header comment; a field is <NAME:LENGTH[:TYPE]> followed by exactly
// LENGTH bytes; <EOH> ends the header, <EOR> each record; names are not case
// sensitive.
struct Parsed {
  // Keys are in upper case, whatever the case in the text, because parseAdif() converts each tag
  // before storing it.
  std::map<std::string, std::string> header;
  // One map per <EOR>, in file order; a name that occurs twice in a record keeps the later value.
  std::vector<std::map<std::string, std::string>> records;
  bool ok = true;
};

// Fields gather in one map until <EOH> moves it to the header or <EOR> appends it to the records.
// On a broken tag the result so far is returned with ok false, so check ok before relying on the
// contents.
Parsed parseAdif(const std::string& text) {
  Parsed p;
  std::map<std::string, std::string> current;
  // Text that starts with "<" has no header comment and may go straight to records; any other
  // text, empty text included, must contain <EOH>.
  bool inHeader = text.empty() || text[0] != '<';
  std::size_t i = 0;
  // Searching from i skips line ends and other text between fields. As i is moved past each value,
  // a "<" inside a value is not taken for a tag.
  while ((i = text.find('<', i)) != std::string::npos) {
    const std::size_t close = text.find('>', i);
    if (close == std::string::npos) return p.ok = false, p;
    std::string tag = text.substr(i + 1, close - i - 1);
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which bytes above 0x7F can be in a plain char.
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    i = close + 1;
    if (tag == "EOH") {
      p.header = current;
      current.clear();
      inHeader = false;
      continue;
    }
    if (tag == "EOR") {
      p.records.push_back(current);
      current.clear();
      continue;
    }
    const std::size_t colon = tag.find(':');
    if (colon == std::string::npos) return p.ok = false, p;
    const std::string name = tag.substr(0, colon);
    // stoul() stops at the first non-digit, so a type after the length is ignored: "CALL:6:S"
    // gives 6.
    const std::size_t length = std::stoul(tag.substr(colon + 1));
    // A value may end exactly at the end of the text; a longer one is refused here, as substr()
    // would silently shorten it.
    if (i + length > text.size()) return p.ok = false, p;
    current[name] = text.substr(i, length);
    i += length;
  }
  if (inHeader) p.ok = false;
  return p;
}

// The fixed offset and creation time keep results independent of the computer's zone and clock;
// tests change single options on the copy they get.
Options utc() {
  Options o;
  o.utcOffsetMinutes = 0;
  o.programVersion = "0.1.0";
  o.createdTimestamp = "20261220 231900";
  return o;
}

// The computer's time zone for a scope.
class TimeZoneScope {
 public:
  // The old value is copied into a string because setenv() may invalidate the pointer from
  // getenv(). tzset() makes the C library take up the new zone, which then holds for the whole
  // process.
  explicit TimeZoneScope(const char* zone) {
    if (const char* tz = std::getenv("TZ")) previous_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A TZ that was not set is removed again rather than set to an empty string, which would mean
  // something different.
  ~TimeZoneScope() {
    if (previous_)
      ::setenv("TZ", previous_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  // A copy would restore the zone a second time, possibly while another scope is in force.
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Serves problems and notes alike and keeps their order, so that tests can compare whole lists of
// line numbers.
std::vector<std::size_t> linesOf(const std::vector<LineProblem>& problems) {
  std::vector<std::size_t> lines;
  for (const LineProblem& p : problems) lines.push_back(p.line);
  return lines;
}

TEST(AdifExport, RecordsReadBackFieldForField) {
  const std::string logbook =
      "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,worked on the dipole\r\n"
      "K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,\r\n"
      "EA8/ON4AA,.475.00,FSK,01-02-2027,09:00:00,tu,\"quoted, note\"\r\n"
      "W1AW,29.000.00,FM,03-04-2027,10:11:12,5/9,\r\n";
  const Result r = exportLogbook(logbook, utc());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(r.problems.empty()) << r.problems.front().reason;
  EXPECT_EQ(r.records, 4);
  const Parsed p = parseAdif(r.adif);
  ASSERT_TRUE(p.ok) << r.adif;
  EXPECT_EQ(p.header.at("ADIF_VER"), "3.1.4");
  EXPECT_EQ(p.header.at("PROGRAMID"), "VELTRANO");
  EXPECT_EQ(p.header.at("CREATED_TIMESTAMP"), "20261220 231900");
  ASSERT_EQ(p.records.size(), 4u);
  // The whole map is compared, so an unexpected extra field fails too. USB becomes mode SSB with
  // submode USB, and the month-first date 12-20-2026 becomes 20261220.
  const std::map<std::string, std::string> first = {
      {"CALL", "DL1ABC"},    {"QSO_DATE", "20261220"}, {"TIME_ON", "210509"},
      {"FREQ", "14.250000"}, {"BAND", "20m"},          {"MODE", "SSB"},
      {"SUBMODE", "USB"},    {"RST_SENT", "59"},       {"COMMENT", "worked on the dipole"}};
  EXPECT_EQ(p.records[0], first);
  // The last group of a logbook frequency counts tens of hertz: 7.025.50 is 7 MHz, 25 kHz and 500
  // Hz.
  EXPECT_EQ(p.records[1].at("FREQ"), "7.025500");
  // An empty note leaves the field out instead of writing one of length 0.
  EXPECT_FALSE(p.records[1].contains("COMMENT"));
  EXPECT_EQ(p.records[2].at("MODE"), "RTTY");
  // Without megahertz digits, .475.00 is 475 kHz.
  EXPECT_EQ(p.records[2].at("BAND"), "630m");
  // The quotes protect the comma inside the note and are not part of the value.
  EXPECT_EQ(p.records[2].at("COMMENT"), "quoted, note");
}

// Lines TQSL or ADIF would refuse, each named and left out.
TEST(AdifExport, LinesNoLoggerWouldTakeAreNamedAndLeftOut) {
  const struct {
    const char* line;
    const char* reason;  // a part of the reason given
  } cases[] = {
      {"DL1ABC,14.250.00,USB,02-30-2026,21:05:09,59,", "02-30-2026 is not a day"},
      {"DL1ABC,14.250.00,USB,04-31-2026,21:05:09,59,", "04-31-2026 is not a day"},
      {"DL1ABC,14.250.00,USB,00-10-2026,21:05:09,59,", "00-10-2026 is not a day"},
      {"DL1ABC,14.250.00,USB,02-29-2027,21:05:09,59,", "02-29-2027 is not a day"},
      {"DL1ABC,14.250.00,USB,12-20-1899,21:05:09,59,", "before 1930"},
      {"DL1ABC,14.250.00,USB,12-20-2026,24:00:00,59,", "not a time of day"},
      {"DL1ABC,14.250.00,USB,12-20-2026,21:05:60,59,", "not a time of day"},
      {"DL1ABC,14.195,USB,12-20-2026,21:05:09,59,", "frequency \"14.195\""},
      {"DL1ABC,2222222222222.125.00,USB,12-20-2026,21:05:09,59,", "frequency"},
      {"DL1ABC,.500.00,CW,12-20-2026,21:05:09,59,", "no amateur band"},
      {"DL1ABC,14.250.00,TUNE,12-20-2026,21:05:09,59,", "mode \"TUNE\""},
      {"DL1ABC,14.250.00,?,12-20-2026,21:05:09,59,", "mode \"?\""},
      {"DL 1ABC,14.250.00,USB,12-20-2026,21:05:09,59,", "call sign"},
      {"DLABC,14.250.00,USB,12-20-2026,21:05:09,59,", "call sign"},
      {"/DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,", "call sign"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Result r =
        exportLogbook(std::string("K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,\r\n") + c.line + "\r\n", utc());
    EXPECT_EQ(r.records, 1);
    ASSERT_EQ(linesOf(r.problems), std::vector<std::size_t>{2});
    EXPECT_NE(r.problems[0].reason.find(c.reason), std::string::npos) << r.problems[0].reason;
  }
  // The counterpart of 02-29-2027 above: 2028 is a leap year, so the same day is accepted.
  EXPECT_EQ(exportLogbook("DL1ABC,14.250.00,USB,02-29-2028,21:05:09,59,\r\n", utc()).records, 1);
}

TEST(AdifExport, LocalTimeBecomesUtc) {
  Options east = utc();
  east.utcOffsetMinutes = *parseUtcOffset("+02:00");
  const Parsed p = parseAdif(exportLogbook("OH2X,14.000.00,CW,01-01-2027,01:30:00,599,\r\n", east).adif);
  ASSERT_EQ(p.records.size(), 1u);
  // 01:30 less two hours is 23:30 on the day before, which here carries back through day, month
  // and year.
  EXPECT_EQ(p.records[0].at("QSO_DATE"), "20261231");
  EXPECT_EQ(p.records[0].at("TIME_ON"), "233000");
  // The minutes and the plus sign may be left out: "-5" is -5 * 60 and "5:30" is 5 * 60 + 30.
  EXPECT_EQ(parseUtcOffset("-5"), -300);
  EXPECT_EQ(parseUtcOffset("5:30"), 330);
  EXPECT_EQ(parseUtcOffset("x"), std::nullopt);
  EXPECT_EQ(parseUtcOffset("+15"), std::nullopt);
}

// 01:30 on 11-01-2026 in Chicago comes twice: at 06:30 UTC (summer time)
// and at 07:30 UTC. The line before, in summer or in winter, must not decide.
TEST(AdifExport, TheRepeatedHourGivesTheSameUtcWhateverLineComesBefore) {
  // Must stay alive until the last export below, since the zone is restored when it goes out of
  // scope.
  const TimeZoneScope chicago("America/Chicago");
  Options local = utc();
  // Without a fixed offset the export takes the computer's time zone, here Chicago.
  local.utcOffsetMinutes.reset();
  const std::string repeated = "W9XYZ,14.000.00,CW,11-01-2026,01:30:00,599,\r\n";
  for (const char* before :
       {"K1XYZ,7.025.50,CW,07-01-2026,12:00:00,599,\r\n", "K1XYZ,7.025.50,CW,12-01-2026,12:00:00,599,\r\n", ""}) {
    SCOPED_TRACE(before);
    const Result r = exportLogbook(std::string(before) + repeated, local);
    const Parsed p = parseAdif(r.adif);
    ASSERT_FALSE(p.records.empty());
    EXPECT_EQ(p.records.back().at("QSO_DATE"), "20261101");
    // The first of the two passes is chosen: 01:30 summer time plus five hours is 06:30. back()
    // picks the repeated hour's record whether or not a line came before it.
    EXPECT_EQ(p.records.back().at("TIME_ON"), "063000");
    ASSERT_FALSE(r.notes.empty());
    EXPECT_NE(r.notes.back().reason.find("repeats"), std::string::npos) << r.notes.back().reason;
  }
  // An unambiguous winter time uses the six-hour offset: 12:00 becomes 18:00.
  const Parsed winter = parseAdif(exportLogbook("K1XYZ,7.025.50,CW,12-01-2026,12:00:00,599,\r\n", local).adif);
  EXPECT_EQ(winter.records.at(0).at("TIME_ON"), "180000");
}

// The string literals below are split after some escapes because \x takes in every hex digit that
// follows: "\xE1e" would be read as one escape, not as a byte and the letter e.
TEST(AdifExport, AdiIsAsciiAndAdxKeepsTheLetters) {
  // "Grüße" in code page 437, then the same typed in UTF-8 by another editor,
  // then control bytes.
  const std::string logbook =
      "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,Gr\x81\xE1"
      "e\r\n"
      "DL2ABC,14.250.00,USB,12-20-2026,21:05:09,59,Gr\xC3\xBC\xC3\x9F"
      "e\r\n"
      "DL3ABC,14.250.00,USB,12-20-2026,21:05:09,59,a\x01"
      "b\x7F"
      "c\r\n";
  const Result adi = exportLogbook(logbook, utc());
  // Read as unsigned char, so bytes above 0x7F compare as large values; the line feed is the only
  // control character let through, so not even a carriage return may appear.
  for (unsigned char c : adi.adif) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int{c};
  const Parsed p = parseAdif(adi.adif);
  ASSERT_EQ(p.records.size(), 3u);
  EXPECT_EQ(p.records[0].at("COMMENT"), "Gruesse");
  EXPECT_EQ(p.records[1].at("COMMENT"), "Gruesse");
  EXPECT_EQ(p.records[2].at("COMMENT"), "abc");
  // Altered text is a note and not a problem: all three records are kept, and each line is named.
  EXPECT_EQ(linesOf(adi.notes), (std::vector<std::size_t>{1, 2, 3}));

  Options x = utc();
  x.form = Form::adx;
  const std::string adx = exportLogbook(logbook, x).adif;
  EXPECT_TRUE(adx.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n"));
  // ADX carries the comment twice, spelled out in ASCII and with its own letters in UTF-8, also
  // for the line that came in code page 437.
  EXPECT_NE(adx.find("<COMMENT>Gruesse</COMMENT>\n      <COMMENT_INTL>Gr\xC3\xBC\xC3\x9F"
                     "e</COMMENT_INTL>"),
            std::string::npos)
      << adx;
  EXPECT_EQ(formOfName("log.ADX"), Form::adx);
  EXPECT_EQ(formOfName("log.adi"), Form::adi);
}

TEST(AdifExport, TheFileItselfIsReadAsWritten) {
  Options o = utc();
  o.logbookName = "old/station.lgb";
  const std::string line = "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,\r\n";
  const Result r =
      exportLogbook("\xEF\xBB\xBF" + line + line + "K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,\r\n" + line, o);
  const Parsed p = parseAdif(r.adif);
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].at("CALL"), "DL1ABC");  // the byte-order mark is not part of it
  EXPECT_EQ(r.repeatsLeftOut, 2);
  EXPECT_TRUE(r.problems.empty());
  // Only the text before the first "<" is searched, so the logbook's name has to be in the header
  // comment.
  EXPECT_NE(r.adif.substr(0, r.adif.find('<')).find("old/station.lgb"), std::string::npos) << r.adif;
}

TEST(AdifExport, MalformedLinesAreReportedWithTheirNumbersAndSkipped) {
  const std::string logbook =
      "OK1AB,14.000.00,CW,01-01-2027,01:30:00,599,\r\n"
      "SHORT1,14.000.00,CW\r\n"
      "\r\n"
      ",14.000.00,CW,01-01-2027,01:30:00,599,\r\n"
      "BADDATE1,14.000.00,CW,2027-01-01,01:30:00,599,\r\n"
      "too,many,fields,01-01-2027,01:30:00,599,x,y\r\n";
  const Result r = exportLogbook(logbook, utc());
  EXPECT_EQ(r.records, 1);
  EXPECT_EQ(linesOf(r.problems), (std::vector<std::size_t>{2, 4, 5, 6}));
}

TEST(AdifExport, BandsAtEveryEdgeTheRadioCovers) {
  // Both edges belong to the band, and the values just outside are 10 Hz away, the smallest step a
  // logbook frequency can express: 7300000 is 40m, 7300010 is no band.
  const struct {
    long long hz;
    const char* band;
  } cases[] = {
      {1799990, ""},     {1800000, "160m"}, {2000000, "160m"}, {2000010, ""},     {3499990, ""},     {3500000, "80m"},
      {4000000, "80m"},  {4000010, ""},     {5059990, ""},     {5060000, "60m"},  {5450000, "60m"},  {5450010, ""},
      {6999990, ""},     {7000000, "40m"},  {7300000, "40m"},  {7300010, ""},     {10099990, ""},    {10100000, "30m"},
      {10150000, "30m"}, {10150010, ""},    {13999990, ""},    {14000000, "20m"}, {14350000, "20m"}, {14350010, ""},
      {18067990, ""},    {18068000, "17m"}, {18168000, "17m"}, {18168010, ""},    {20999990, ""},    {21000000, "15m"},
      {21450000, "15m"}, {21450010, ""},    {24889990, ""},    {24890000, "12m"}, {24990000, "12m"}, {24990010, ""},
      {27999990, ""},    {28000000, "10m"}, {29700000, "10m"}, {29700010, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    EXPECT_EQ(bandOf(c.hz), c.band);
  }
}

}  // namespace
}  // namespace veltrano::adif
