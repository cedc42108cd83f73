#include "logbook/adif_export.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace veltrano::adif {
namespace {

// An ADIF reader written from the format's rules: text before the first "<"
// is the header comment; a field is <NAME:LENGTH[:TYPE]> followed by exactly
// LENGTH bytes; <EOH> ends the header, <EOR> each record; names are not case
// sensitive.
struct Parsed {
  std::map<std::string, std::string> header;
  std::vector<std::map<std::string, std::string>> records;
  bool ok = true;
};

Parsed parseAdif(const std::string& text) {
  Parsed p;
  std::map<std::string, std::string> current;
  bool inHeader = text.empty() || text[0] != '<';
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    const std::size_t close = text.find('>', i);
    if (close == std::string::npos) return p.ok = false, p;
    std::string tag = text.substr(i + 1, close - i - 1);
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
    const std::size_t length = std::stoul(tag.substr(colon + 1));
    if (i + length > text.size()) return p.ok = false, p;
    current[name] = text.substr(i, length);
    i += length;
  }
  if (inHeader) p.ok = false;
  return p;
}

Options utc() {
  Options o;
  o.utcOffsetMinutes = 0;
  o.programVersion = "0.1.0";
  o.createdTimestamp = "20261220 231900";
  return o;
}

TEST(AdifExport, RecordsReadBackFieldForField) {
  const std::string logbook =
      "DL1ABC,14.250.00,USB,12-20-2026,21:05:09,59,worked on the dipole\r\n"
      "K1XYZ,7.025.50,CW,12-21-2026,00:10:00,599,\r\n"
      "EA8/ON4AA,.500.00,FSK,01-02-2027,09:00:00,tu,\"quoted, note\"\r\n"
      "W1AW,29.000.00,FM,03-04-2027,10:11:12,5/9 é,\r\n";
  const Result r = exportLogbook(logbook, utc());
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(r.records, 4);
  const Parsed p = parseAdif(r.adif);
  ASSERT_TRUE(p.ok) << r.adif;
  EXPECT_EQ(p.header.at("ADIF_VER"), "3.1.4");
  EXPECT_EQ(p.header.at("PROGRAMID"), "VELTRANO");
  EXPECT_EQ(p.header.at("CREATED_TIMESTAMP"), "20261220 231900");
  ASSERT_EQ(p.records.size(), 4u);
  const std::map<std::string, std::string> first = {
      {"CALL", "DL1ABC"},    {"QSO_DATE", "20261220"}, {"TIME_ON", "210509"}, {"FREQ", "14.250000"},
      {"BAND", "20m"},       {"MODE", "SSB"},          {"SUBMODE", "USB"},    {"RST_SENT", "59"},
      {"COMMENT", "worked on the dipole"}};
  EXPECT_EQ(p.records[0], first);
  EXPECT_EQ(p.records[1].at("FREQ"), "7.025500");
  EXPECT_FALSE(p.records[1].contains("COMMENT"));
  EXPECT_EQ(p.records[2].at("MODE"), "RTTY");
  EXPECT_EQ(p.records[2].at("FREQ"), "0.500000");
  EXPECT_FALSE(p.records[2].contains("BAND"));
  EXPECT_EQ(p.records[2].at("COMMENT"), "quoted, note");
  EXPECT_EQ(p.records[3].at("RST_SENT"), "5/9 é");  // the length counts bytes
}

TEST(AdifExport, AFrequencyTheDisplayCannotHaveGivesNoFreq) {
  const Parsed p = parseAdif(
      exportLogbook("X1,2222222222222.125.00,USB,12-20-2026,21:05:09,59,\r\nX2,14.2.00,CW,12-20-2026,21:05:09,59,\r\n",
                    utc())
          .adif);
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_FALSE(p.records[0].contains("FREQ"));
  EXPECT_FALSE(p.records[1].contains("FREQ"));
}

TEST(AdifExport, LocalTimeBecomesUtc) {
  Options east = utc();
  east.utcOffsetMinutes = *parseUtcOffset("+02:00");
  const Parsed p = parseAdif(exportLogbook("OH2X,14.000.00,CW,01-01-2027,01:30:00,599,\r\n", east).adif);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].at("QSO_DATE"), "20261231");
  EXPECT_EQ(p.records[0].at("TIME_ON"), "233000");
  EXPECT_EQ(parseUtcOffset("-5"), -300);
  EXPECT_EQ(parseUtcOffset("5:30"), 330);
  EXPECT_EQ(parseUtcOffset("x"), std::nullopt);
  EXPECT_EQ(parseUtcOffset("+15"), std::nullopt);
}

TEST(AdifExport, MalformedLinesAreReportedWithTheirNumbersAndSkipped) {
  const std::string logbook =
      "ok,14.000.00,CW,01-01-2027,01:30:00,599,\r\n"
      "short,14.000.00,CW\r\n"
      "\r\n"
      ",14.000.00,CW,01-01-2027,01:30:00,599,\r\n"
      "baddate,14.000.00,CW,2027-01-01,01:30:00,599,\r\n"
      "too,many,fields,01-01-2027,01:30:00,599,x,y\r\n";
  const Result r = exportLogbook(logbook, utc());
  EXPECT_EQ(r.records, 1);
  std::vector<std::size_t> lines;
  for (const LineProblem& problem : r.problems) lines.push_back(problem.line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 4, 5, 6}));
}

TEST(AdifExport, BandsAtEveryEdgeTheRadioCovers) {
  const struct {
    long long hz;
    const char* band;
  } cases[] = {
      {1799990, ""},       {1800000, "160m"}, {2000000, "160m"}, {2000010, ""},     {3499990, ""},
      {3500000, "80m"},    {4000000, "80m"},  {4000010, ""},     {5059990, ""},     {5060000, "60m"},
      {5450000, "60m"},    {5450010, ""},     {6999990, ""},     {7000000, "40m"},  {7300000, "40m"},
      {7300010, ""},       {10099990, ""},    {10100000, "30m"}, {10150000, "30m"}, {10150010, ""},
      {13999990, ""},      {14000000, "20m"}, {14350000, "20m"}, {14350010, ""},    {18067990, ""},
      {18068000, "17m"},   {18168000, "17m"}, {18168010, ""},    {20999990, ""},    {21000000, "15m"},
      {21450000, "15m"},   {21450010, ""},    {24889990, ""},    {24890000, "12m"}, {24990000, "12m"},
      {24990010, ""},      {27999990, ""},    {28000000, "10m"}, {29700000, "10m"}, {29700010, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    EXPECT_EQ(bandOf(c.hz), c.band);
  }
}

}  // namespace
}  // namespace veltrano::adif
