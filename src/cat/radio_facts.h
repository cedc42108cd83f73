// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The TS-850S as its CAT commands show it: what it tunes, its offsets, its
// memory channels, modes, IF filters, tones and S-meter, its status reply,
// and what Hamlib's TS-850 table says of it. Everything in the program that
// needs one of these facts asks here; the simulated radio keeps its own copy
// on purpose, and the tests hold the two together.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace veltrano {

// The radio receives and is tuned from 100 kHz to 30 MHz, on a 10-Hz grid
// (the operating manual's general-coverage range; Hamlib's TS-850 table
// gives the same).
inline constexpr long radioLowestHz = 100'000;
inline constexpr long radioHighestHz = 30'000'000;
constexpr bool inRadioRange(long hz) { return hz >= radioLowestHz && hz <= radioHighestHz; }

// The one RIT/XIT offset: RU and RD move it 20 Hz a step, up to 9.99 kHz
// either way.
inline constexpr long radioOffsetLimitHz = 9'990;
inline constexpr int radioOffsetStepHz = 20;

// The status (IF) reply, without its ";", is always this long.
inline constexpr std::size_t statusReplyLength = 37;

// A frequency a status reply can carry: 0 on an empty memory channel, or one
// of the tuning range moved by an offset at most (the reply gives the
// frequency as the radio's display shows it, the RIT or XIT offset added).
constexpr bool radioReportsHz(long hz) {
  return hz == 0 || (hz >= radioLowestHz - radioOffsetLimitHz && hz <= radioHighestHz + radioOffsetLimitHz);
}

// The memory channels, "00" to "99"; each has a receive (simplex) half and a
// transmit (split) half.
inline constexpr int radioMemoryChannels = 100;

// The radio's mode digits (MD, IF and MW carry them) and their names.
struct RadioMode {
  char digit;
  std::string_view name;        // as the logbook and the channel files write it
  std::string_view panelName;   // as the radio's own panel says it
  std::string_view hamlibName;  // as Hamlib's clients say it; empty: none
  bool storable;                // a memory channel can hold it
};
inline constexpr std::array<RadioMode, 9> radioModes{{
    {'1', "LSB", "LSB", "LSB", true},
    {'2', "USB", "USB", "USB", true},
    {'3', "CW", "CW", "CW", true},
    {'4', "FM", "FM", "FM", true},
    {'5', "AM", "AM", "AM", true},
    {'6', "FSK", "FSK", "RTTY", true},
    {'7', "CWR", "CW-R", "CWR", false},
    {'8', "TUNE", "TUNE", "", false},  // the antenna tuner's carrier
    {'9', "FSKR", "FSK-R", "RTTYR", false},
}};
// The mode of a digit, or nullptr.
const RadioMode* radioMode(char digit);

// The radio's sub-audible (PL) tones in Hz; tone number n ("01" to "38") is
// entry n - 1.
inline constexpr auto toneFrequencies = std::to_array<float>(
    {67.0f,  71.9f,  74.4f,  77.0f,  79.7f,  82.5f,  85.4f,  88.5f,  91.5f,  94.8f,  97.4f,  100.0f, 103.5f,
     107.2f, 110.9f, 114.8f, 118.8f, 123.0f, 127.3f, 131.8f, 136.5f, 141.3f, 146.2f, 151.4f, 156.7f, 162.2f,
     167.9f, 173.8f, 179.9f, 186.2f, 192.8f, 203.5f, 210.7f, 218.1f, 225.7f, 233.6f, 241.8f, 250.3f});
inline constexpr int radioToneCount = static_cast<int>(toneFrequencies.size());
// The tone of a tone number, or nothing outside 1 to radioToneCount.
constexpr std::optional<float> toneFrequency(long number) {
  if (number < 1 || number > radioToneCount) return std::nullopt;
  return toneFrequencies[static_cast<std::size_t>(number - 1)];
}

// The IF filters by the code the FL reply gives them, with the passband each
// leaves; the narrower of the two stages sets the passband.
struct RadioFilter {
  std::string_view code;
  int widthHz;
};
inline constexpr std::array<RadioFilter, 6> radioFilters{{
    {"002", 12000},
    {"003", 6000},
    {"005", 6000},
    {"007", 2700},
    {"009", 500},
    {"010", 250},
}};
std::optional<int> filterWidthHz(std::string_view code);

// The memory channels from this one on hold the band edges of the radio's
// program scan (Hamlib lists them apart).
inline constexpr int firstEdgeChannel = 90;

// The S-meter: the SM reply reads 0 to 30. Hamlib's TS-850 capability table
// calibrates it at four points, in decibels from S9; a reading between two
// points lies on the straight line between them, counted down from the
// upper point and the fraction dropped toward zero, as Hamlib's own
// conversion does (reading 1 is -50, reading 16 is 4).
struct SMeterPoint {
  int reading;
  int db;
};
inline constexpr std::array<SMeterPoint, 4> sMeterCalibration{{{0, -54}, {15, 0}, {22, 30}, {30, 66}}};
inline constexpr int highestSMeterReading = 30;

// The CW pitch: "PT" code 00 is 400 Hz, each step 50 Hz more, up to 12 (1000 Hz).
inline constexpr int lowestCwPitchHz = 400;
inline constexpr int cwPitchStepHz = 50;
inline constexpr int highestCwPitchCode = 12;
// The decibels from S9 of a reading; readings past the scale count as its end.
constexpr int sMeterDb(int reading) {
  if (reading <= sMeterCalibration.front().reading) return sMeterCalibration.front().db;
  for (std::size_t i = 1; i < sMeterCalibration.size(); ++i) {
    const SMeterPoint& low = sMeterCalibration[i - 1];
    const SMeterPoint& high = sMeterCalibration[i];
    const int span = high.reading - low.reading;
    if (reading <= high.reading) return (high.db * span - (high.reading - reading) * (high.db - low.db)) / span;
  }
  return sMeterCalibration.back().db;
}

// What Hamlib's TS-850 table (model 2009) gives beyond the radio's commands,
// as its clients read it in a dump: where the radio transmits, with what
// power, and the offset its RIT and XIT keys go to (Hamlib's own limit; the
// radio itself goes to radioOffsetLimitHz).
struct RadioBand {
  long lowHz, highHz;
};
// The amateur bands of ITU region 1, which Hamlib goes by, and of region 2,
// with the wider 160, 80 and 40 m.
inline constexpr std::array<RadioBand, 9> regionOneTransmitBands{{
    {1'810'000, 1'850'000},
    {3'500'000, 3'800'000},
    {7'000'000, 7'100'000},
    {10'100'000, 10'150'000},
    {14'000'000, 14'350'000},
    {18'068'000, 18'168'000},
    {21'000'000, 21'450'000},
    {24'890'000, 24'990'000},
    {28'000'000, 29'700'000},
}};
inline constexpr std::array<RadioBand, 9> regionTwoTransmitBands{{
    {1'800'000, 1'999'999},
    {3'500'000, 3'999'999},
    {7'000'000, 7'300'000},
    {10'100'000, 10'150'000},
    {14'000'000, 14'350'000},
    {18'068'000, 18'168'000},
    {21'000'000, 21'450'000},
    {24'890'000, 24'990'000},
    {28'000'000, 29'700'000},
}};
// 5 to 100 W; in AM 2 to 40 W of carrier.
struct TransmitPower {
  int lowMw, highMw;
};
inline constexpr TransmitPower transmitPower{5'000, 100'000};
inline constexpr TransmitPower amCarrierPower{2'000, 40'000};
inline constexpr int hamlibOffsetLimitHz = 1'270;

}  // namespace veltrano
