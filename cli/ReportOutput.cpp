// SPDX-License-Identifier: MIT
#include "cli/ReportOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <ostream>
#include <vector>

#include "core/DmsText.h"
#include "core/NumberText.h"
#include "core/DateSerial.h"
#include "plot/Analemma.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// Turns day rows and analemma traces into the text, CSV and JSON a run prints. A table goes
// through a TRowWriter: Begin writes the heading or the opening bracket, Row adds one day, and End
// closes what Begin opened, so the calls must come in that order. The JSON table and the single
// JSON report both build a day with RowJson, which keeps their keys alike. CSV and JSON use fixed
// formats, while the text table follows the regional settings and aligns its columns by
// characters, not bytes.
constexpr long double kMinutesPerHour = 60.0L;

// Characters of a UTF-8 text, for aligning columns.
size_t CharacterCount(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
  // once, at its lead byte: "é" is the bytes C3 A9 and counts as 1.
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Text already as wide as the column comes back uncut. The comparison also keeps width - n from
// wrapping round, as both are unsigned.
std::string PaddedRight(std::string text, size_t width) {
  const size_t n = CharacterCount(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}
std::string PaddedLeft(const std::string& text, size_t width) {
  const size_t n = CharacterCount(text);
  return n < width ? std::string(width - n, ' ') + text : text;
}

// A default QJsonValue is JSON null, so an event that does not happen on the day keeps its key
// with the value null.
QJsonValue TimeOrNull(const TDayEvent& e) {
  return e.Present ? QJsonValue(QString::fromStdString(IsoClockText(e.Hours))) : QJsonValue();
}
QJsonValue AzimuthOrNull(const TDayEvent& e) {
  return e.Present ? QJsonValue(static_cast<double>(e.Azimuth)) : QJsonValue();
}

// The columns of every table, in order: the event columns hold the time, or nothing.
struct TColumnValues {
  std::string Date, Sunrise, SunriseAzimuth, Sunset, SunsetAzimuth, Dawn, Dusk, Noon,
      NoonAltitude, DayLength, EqOfTime, Declination, SunState, TwilightState, Offset;
};

// The heading in Begin and the values in Row are two separate lists of the same 15 fields; a
// column added, moved or removed in one must change in the other. Nothing is quoted, so no field
// may contain a comma.
class TCsvRowWriter : public TRowWriter {
 public:
  void Begin(std::ostream& out) override {
    out << "date,sunrise,sunrise_azimuth_deg,sunset,sunset_azimuth_deg,civil_dawn,civil_dusk,"
           "solar_noon,noon_altitude_deg,day_length_h,eq_of_time_min,declination_deg,"
           "sun_state,twilight_state,utc_offset\n";
  }
  void Row(std::ostream& out, const TDayRow& row) override {
    // An absent event leaves its field empty but its comma is still written, so later columns keep
    // their places.
    const auto time = [](const TDayEvent& e) { return e.Present ? IsoClockText(e.Hours) : ""; };
    // The decimal point is fixed and not the locale's, since a decimal comma would split the
    // number into two fields.
    const auto number = [](long double v, int decimals) { return NumberText(v, 0, decimals, "."); };
    const auto azimuth = [&](const TDayEvent& e) { return e.Present ? number(e.Azimuth, 6) : ""; };
    out << IsoDateText(row.Date) << ',' << time(row.Sunrise) << ',' << azimuth(row.Sunrise) << ','
        << time(row.Sunset) << ',' << azimuth(row.Sunset) << ',' << time(row.Dawn) << ','
        << time(row.Dusk) << ',' << time(row.Noon) << ',' << number(row.NoonAltitude, 6) << ','
        << number(row.DayLengthHours, 6) << ',' << number(row.EqOfTimeMinutes, 6) << ','
        << number(row.DeclinationDeg, 6) << ',' << StateName(row.SunState) << ','
        << StateName(row.TwilightState) << ',' << OffsetText(row.Day.Instant.OffsetSeconds)
        << '\n';
  }
  void End(std::ostream&) override {}
};

// Streams a JSON array with one compact object per line, so no more than one row is held at a
// time. Two rows give "[", then the objects parted by ",\n", then "\n]"; no rows give "[]".
class TJsonRowWriter : public TRowWriter {
 public:
  void Begin(std::ostream& out) override { out << '['; }
  void Row(std::ostream& out, const TDayRow& row) override {
    out << (First ? "\n" : ",\n")
        << QJsonDocument(RowJson(row)).toJson(QJsonDocument::Compact).toStdString();
    // Row and End both read this flag: it decides whether a comma is due before a row and whether
    // the closing bracket needs its own line. Begin does not reset it, so a writer serves one
    // table.
    First = false;
  }
  void End(std::ostream& out) override { out << (First ? "]\n" : "\n]\n"); }

 private:
  bool First = true;
};

class TTextRowWriter : public TRowWriter {
 public:
  TTextRowWriter(const TRunInputs& inputs, const TRegionalSettings& regional)
      : Inputs(inputs), Regional(regional) {
    // The widest texts the locale writes for a date and for a long time, so that every row
    // lines up under the header.
    for (int32_t month = 1; month <= 12; ++month) {
      // Day 28 gives the day number two digits, and going through all twelve months covers names
      // of different lengths.
      DateWidth = std::max(DateWidth, CharacterCount(DateText(EncodeDateSerial(2000, month, 28),
                                                               Regional)));
    }
    for (int32_t hour = 0; hour < 24; ++hour) {
      // The samples lie 0.9999 of the way through each hour, and all 24 hours are tried because
      // the hour's digits and a morning or afternoon mark can change the width.
      NoonWidth = std::max(NoonWidth, CharacterCount(LongTimeText((hour + 0.9999L) / 24, Regional)));
    }
  }
  void Begin(std::ostream& out) override {
    out << "ZENTHRA: Longitude:" << FormatDMS(Inputs.Longitude, Regional.DecimalSeparator)
        << ", Latitude:" << FormatDMS(Inputs.Latitude, Regional.DecimalSeparator)
        << "  Time zone: " << Inputs.ZoneName << '\n';
    // The heading passes through the same Line as the rows, so both get the same widths. Line
    // reads cells 0 to 12.
    out << Line({"Date", "Sunrise", "Azimuth", "Sunset", "Azimuth", "Dawn", "Dusk", "Solar noon",
                 "Altitude", "Day", "Eq of time", "Declination", "State", "", ""})
        << '\n';
  }
  void Row(std::ostream& out, const TDayRow& row) override {
    const std::string& dp = Regional.DecimalSeparator;
    const auto clock = [&](const TDayEvent& e) {
      return e.Present ? ClockText(e.Hours, Regional) : std::string("--");
    };
    const auto azimuth = [&](const TDayEvent& e) {
      return e.Present ? NumberText(e.Azimuth, 0, 1, dp) : std::string("--");
    };
    // Rounding to whole minutes comes before the split into hours and minutes, so a carry reaches
    // the hour: 11.995 h is 719.7 minutes, rounds to 720 and prints as 12:00, not 11:60.
    const int64_t minutes = std::llround(row.DayLengthHours * kMinutesPerHour);
    std::string state;
    // An ordinary day, with sunrise, sunset, dawn and dusk, leaves the state blank. Otherwise the
    // sun's state comes first and the twilight's follows, with ", " between them only when both
    // are there.
    if (row.SunState != TSunDayState::RiseAndSet) state = StateName(row.SunState);
    if (row.TwilightState != TTwilightDayState::DawnAndDusk) {
      state += (state.empty() ? "" : ", ") + std::string(StateName(row.TwilightState));
    }
    out << Line({DateText(row.DateSerial, Regional), clock(row.Sunrise), azimuth(row.Sunrise),
                 clock(row.Sunset), azimuth(row.Sunset), clock(row.Dawn), clock(row.Dusk),
                 row.Noon.Present ? LongTimeText(row.Noon.Hours / 24, Regional) : "--",
                 NumberText(row.NoonAltitude, 0, 1, dp),
                 TwoDigits(minutes / 60) + Regional.TimeSeparator + TwoDigits(minutes % 60),
                 NumberText(row.EqOfTimeMinutes, 0, 2, dp), NumberText(row.DeclinationDeg, 0, 2, dp),
                 state, "", ""})
        << '\n';
  }
  void End(std::ostream&) override {}

 private:
  // Dates and the state left-aligned, everything else right-aligned under its heading.
  std::string Line(const std::vector<std::string>& cells) const {
    const size_t clockWidth = 8;  // "06:15 AM"
    // Minimum widths for cells 0 to 11, wide enough for the headings too: 7 for "Azimuth", 10 for
    // "Solar noon", 11 for "Declination". A longer cell is not cut and pushes the rest of its row
    // to the right.
    const size_t widths[] = {DateWidth, clockWidth, 7, clockWidth, 7, clockWidth, clockWidth,
                             std::max<size_t>(NoonWidth, 10), 8, 5, 10, 11};
    std::string line = PaddedRight(cells[0], widths[0]);
    for (size_t i = 1; i < 12; ++i) line += "  " + PaddedLeft(cells[i], widths[i]);
    // The state is last and unpadded, so a row without one ends at its declination with no
    // trailing blanks.
    if (!cells[12].empty()) line += "  " + cells[12];
    return line;
  }

  // Held by value, since the writer TextRowWriter hands out can outlive the references it was made
  // from.
  TRunInputs Inputs;
  TRegionalSettings Regional;
  size_t DateWidth = 4;  // "Date"
  // Starts at 0 because Line applies the heading's minimum of 10.
  size_t NoonWidth = 0;
};

}  // namespace

std::unique_ptr<TRowWriter> TextRowWriter(const TRunInputs& inputs,
                                          const TRegionalSettings& regional) {
  return std::make_unique<TTextRowWriter>(inputs, regional);
}
std::unique_ptr<TRowWriter> CsvRowWriter() { return std::make_unique<TCsvRowWriter>(); }
std::unique_ptr<TRowWriter> JsonRowWriter() { return std::make_unique<TJsonRowWriter>(); }

// Events may be null, but the noon altitude and azimuth, day length, equation of time and
// declination are written as numbers whatever the day's state. QJsonObject sorts its keys, so the
// order of the assignments does not show in the output.
QJsonObject RowJson(const TDayRow& row) {
  QJsonObject o;
  o["date"] = QString::fromStdString(IsoDateText(row.Date));
  o["utc_offset"] = QString::fromStdString(OffsetText(row.Day.Instant.OffsetSeconds));
  o["sun_state"] = StateName(row.SunState);
  o["twilight_state"] = StateName(row.TwilightState);
  o["sunrise"] = TimeOrNull(row.Sunrise);
  o["sunrise_azimuth_deg"] = AzimuthOrNull(row.Sunrise);
  o["sunset"] = TimeOrNull(row.Sunset);
  o["sunset_azimuth_deg"] = AzimuthOrNull(row.Sunset);
  o["civil_dawn"] = TimeOrNull(row.Dawn);
  o["civil_dusk"] = TimeOrNull(row.Dusk);
  o["solar_noon"] = TimeOrNull(row.Noon);
  o["noon_altitude_deg"] = static_cast<double>(row.NoonAltitude);
  o["noon_azimuth_deg"] = static_cast<double>(row.NoonAzimuth);
  o["day_length_h"] = static_cast<double>(row.DayLengthHours);
  o["eq_of_time_min"] = static_cast<double>(row.EqOfTimeMinutes);
  o["declination_deg"] = static_cast<double>(row.DeclinationDeg);
  return o;
}

// "date" comes from the date serial, while "datetime" comes from the resolved instant; after a
// skipped local time the latter therefore shows the time actually used, and "local_time" says why.
QJsonObject InputsJson(const TRunInputs& inputs) {
  static constexpr const char* kReadings[] = {"unique", "skipped", "repeated"};
  QJsonObject o;
  o["latitude_deg"] = static_cast<double>(inputs.Latitude);
  o["longitude_deg"] = static_cast<double>(inputs.Longitude);
  o["date"] = QString::fromStdString(IsoDateText(DecodeDateSerial(inputs.DateSerial)));
  o["datetime"] = QString::fromStdString(IsoDateTimeText(inputs.Instant.CivilSeconds(), inputs.Instant.OffsetSeconds));
  o["utc_offset"] = QString::fromStdString(OffsetText(inputs.Instant.OffsetSeconds));
  o["time_zone"] = QString::fromStdString(inputs.ZoneName);
  // Dividing by a floating-point 3600.0 keeps part hours: 1800 seconds gives 0.5.
  o["daylight_saving_h"] = inputs.DaylightSeconds / 3600.0;
  // The enumerator's value is the index, so kReadings must follow the order of the enumeration and
  // grow with it.
  o["local_time"] = kReadings[static_cast<int>(inputs.Instant.Reading)];
  return o;
}

// Both "day" and "at_time" come from the one row: its events fill the first, and the sun held in
// row.Day fills the second. The row must therefore have been computed for the entered clock time.
QJsonObject ReportJson(const TRunInputs& inputs, const TDayRow& row) {
  QJsonObject o;
  o["input"] = InputsJson(inputs);
  o["model"] = inputs.Model;
  o["day"] = RowJson(row);
  QJsonObject at;
  const TSolarDay& day = row.Day;
  at["azimuth_deg"] = static_cast<double>(day.ModelSun.Azimuth);
  at["altitude_deg"] = static_cast<double>(day.ModelSun.Altitude);
  at["hour_angle_deg"] = static_cast<double>(day.ModelSun.HourAngle);
  at["position_vector"] = QJsonObject{{"east", static_cast<double>(day.Position.East)},
                                      {"north", static_cast<double>(day.Position.North)},
                                      {"up", static_cast<double>(day.Position.Up)}};
  o["at_time"] = at;
  return o;
}

QJsonObject AnalemmaJson(const TRunInputs& inputs, const char* viewName,
                         const TAnalemmaTrace& trace) {
  // Shared by the samples and the mark, so both have the same keys. A trace without a mark writes
  // null for it.
  const auto sample = [](const TAnalemmaSample& s) {
    return QJsonObject{{"day", s.Day},
                       {"azimuth_deg", static_cast<double>(s.Azimuth)},
                       {"altitude_deg", static_cast<double>(s.Altitude)},
                       {"x", s.Pixel.X},
                       {"y", s.Pixel.Y}};
  };
  QJsonArray samples;
  for (const TAnalemmaSample& s : trace.Samples) samples.append(sample(s));
  QJsonObject o;
  o["input"] = InputsJson(inputs);
  o["model"] = inputs.Model;
  o["view"] = viewName;
  o["samples"] = samples;
  o["mark"] = trace.HasMark ? QJsonValue(sample(trace.Mark)) : QJsonValue();
  return o;
}

// Qt's indented form ends with a line feed of its own, so callers add none; the compact form used
// for table rows does not.
std::string JsonText(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace zenthra
