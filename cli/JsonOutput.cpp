// SPDX-License-Identifier: MIT
#include "cli/JsonOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <ostream>

#include "cli/DayColumns.h"
#include "core/DateSerial.h"
#include "plot/Analemma.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

QJsonValue JsonCell(const TDayColumn& column, const TDayRow& row) {
  if (AbsentFrom(column, row)) return QJsonValue();
  const auto text = [](const std::string& s) { return QJsonValue(QString::fromStdString(s)); };
  switch (column.Kind) {
    case TDayCellKind::Date: return text(IsoDateText(row.Date));
    case TDayCellKind::EventTime: return text(RoundedIsoClockText(EventIn(column, row)->Hours));
    case TDayCellKind::EventInstant: return text(EventInstantText(row, *EventIn(column, row)));
    case TDayCellKind::EventAzimuth: return static_cast<double>(EventIn(column, row)->Azimuth);
    case TDayCellKind::Number: return static_cast<double>(row.*column.Number);
    case TDayCellKind::SunState:
    case TDayCellKind::TwilightState:
    case TDayCellKind::LevelState: return StateNameIn(column, row);
    case TDayCellKind::Offset: return text(OffsetText(row.Day.Instant.OffsetSeconds));
    case TDayCellKind::MoonState: return StateNameIn(column, row);
    case TDayCellKind::Words: return column.WordsOf(row);
  }
  return {};
}

class TJsonRowWriter : public TRowWriter {
 public:
  explicit TJsonRowWriter(std::vector<TDayColumn> columns) : Columns(std::move(columns)) {}
  void Begin(std::ostream& out) override { out << '['; }
  void Row(std::ostream& out, const TDayRow& row) override {
    // The separator goes before a row, so no comma is left after the last one. Compact form has no
    // line breaks, which keeps each row on one line.
    out << (First ? "\n" : ",\n")
        << QJsonDocument(RowJson(row, Columns)).toJson(QJsonDocument::Compact).toStdString();
    First = false;
  }
  // Without rows the output is "[]" on one line; after rows the bracket gets a line of its own.
  void End(std::ostream& out) override { out << (First ? "]\n" : "\n]\n"); }

 private:
  std::vector<TDayColumn> Columns;
  // Begin does not set this back, so a writer serves for one array only.
  bool First = true;
};

}  // namespace

std::unique_ptr<TRowWriter> JsonRowWriter(const TDayTableShape& shape) {
  return std::make_unique<TJsonRowWriter>(DayColumns(shape));
}

QJsonObject RowJson(const TDayRow& row, const std::vector<TDayColumn>& columns) {
  QJsonObject o;
  for (const TDayColumn& column : columns) {
    // QJsonObject sorts its members by key, so the columns' order is not kept in the output, and a
    // repeated key would overwrite the earlier value.
    o[QString::fromStdString(column.Key)] = JsonCell(column, row);
  }
  return o;
}

QJsonObject InputsJson(const TRunInputs& inputs) {
  // Indexed by the numeric value of Instant.Reading, so the order must match that enumeration and
  // a further value needs a further text.
  static constexpr const char* kReadings[] = {"unique", "skipped", "repeated"};
  QJsonObject o;
  o["latitude_deg"] = static_cast<double>(inputs.Latitude);
  o["longitude_deg"] = static_cast<double>(inputs.Longitude);
  o["date"] = QString::fromStdString(IsoDateText(DecodeDateSerial(inputs.DateSerial)));
  o["datetime"] = QString::fromStdString(
      IsoDateTimeText(inputs.Instant.CivilSeconds(), inputs.Instant.OffsetSeconds));
  o["utc_offset"] = QString::fromStdString(OffsetText(inputs.Instant.OffsetSeconds));
  o["time_zone"] = QString::fromStdString(inputs.ZoneName);
  // Dividing by 3600.0 keeps fractions of an hour: 1800 seconds give 0.5.
  o["daylight_saving_h"] = inputs.DaylightSeconds / 3600.0;
  o["local_time"] = kReadings[static_cast<int>(inputs.Instant.Reading)];
  return o;
}

QJsonObject ReportJson(const TRunInputs& inputs, const TDayRow& row, const TDayTableShape& shape,
                       const TMoonNow* moon, const TZoneClock* clock) {
  QJsonObject o;
  o["input"] = InputsJson(inputs);
  o["model"] = inputs.Model;
  o["day"] = RowJson(row, DayColumns(shape));
  QJsonObject at;
  const TSolarDay& day = row.Day;
  const TSunInstant& sun = day.ModelResult.At;
  at["azimuth_deg"] = static_cast<double>(sun.AzimuthDeg);
  at["altitude_deg"] = static_cast<double>(sun.AltitudeDeg);
  at["hour_angle_deg"] = static_cast<double>(sun.HourAngleDeg);
  at["position_vector"] = QJsonObject{{"east", static_cast<double>(sun.Vector.East)},
                                      {"north", static_cast<double>(sun.Vector.North)},
                                      {"up", static_cast<double>(sun.Vector.Up)}};
  if (moon != nullptr && clock != nullptr) {
    const auto instantText = [&](TInstant instant) {
      const int64_t second = instant.ShownSecond();
      const int32_t offset = clock->OffsetAt(second);
      return QString::fromStdString(IsoDateTimeText(second + offset, offset));
    };
    const TMoonHorizontal& h = moon->Position.Horizontal;
    at["moon_azimuth_deg"] = h.AzimuthDeg;
    at["moon_altitude_deg"] = h.AltitudeDeg;
    at["moon_true_altitude_deg"] = h.TrueAltitudeDeg;
    at["moon_illumination"] = moon->Illumination;
    at["moon_phase"] = MoonPhaseName(moon->Phase);
    at["moon_age_days"] = moon->AgeDays;
    at["moon_distance_km"] = moon->Position.DistanceKm;
    at["next_new_moon"] = instantText(moon->NextNewMoon);
    at["next_full_moon"] = instantText(moon->NextFullMoon);
  }
  o["at_time"] = at;
  return o;
}

QJsonObject AnalemmaJson(const TRunInputs& inputs, const char* viewName,
                         const TAnalemmaTrace& trace) {
  // Shared by the samples and the mark, so both have the same members.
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
  // The mark is read only when HasMark is set. Both branches are made QJsonValue so that the
  // conditional has one type.
  o["mark"] = trace.HasMark ? QJsonValue(sample(trace.Mark)) : QJsonValue();
  return o;
}

std::string JsonText(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace zenthra
