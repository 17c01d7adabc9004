// SPDX-License-Identifier: MIT
#include "cli/EventList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/Units.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

constexpr int64_t kNoonSeconds = 12 * 3600;

// The names of the levels' climbs and sinkings, in TSunLevel's order, and the place of each name
// in the list's order of names (which settles events of one instant: civil dawn before the blue
// hour's start at the same -6 degrees).
struct TLevelNames {
  const char* Rising;
  const char* Setting;
  int32_t RisingOrder;
  int32_t SettingOrder;
};
constexpr std::array<TLevelNames, kSunLevelCount> kLevelNames{{
    {"sunrise", "sunset", 0, 1},
    {"civil_dawn", "civil_dusk", 3, 4},
    {"nautical_dawn", "nautical_dusk", 5, 6},
    {"astronomical_dawn", "astronomical_dusk", 7, 8},
    {"blue_hour_morning_start", "blue_hour_evening_end", 9, 16},
    {"blue_hour_morning_end", "blue_hour_evening_start", 10, 15},
    {"golden_hour_morning_start", "golden_hour_evening_end", 11, 14},
    {"golden_hour_morning_end", "golden_hour_evening_start", 12, 13},
}};
constexpr TLevelNames kAltitudeNames{"altitude_rising", "altitude_setting", 17, 18};
constexpr int32_t kNoonOrder = 2;

// The event of an instant as the list shows it: its second, the offset in force then.
TListedEvent ListedAt(double utcSeconds, const TZoneClock& clock) {
  TListedEvent e;
  e.UtcSeconds = utcSeconds;
  e.RoundedUtcSeconds = TruncToInt64(std::floor(utcSeconds + 0.5));
  e.OffsetSeconds = clock.OffsetAt(e.RoundedUtcSeconds);
  return e;
}

// The local date serial of a listed event's shown second.
double DateSerialOf(const TListedEvent& e) {
  const int64_t civil = e.RoundedUtcSeconds + e.OffsetSeconds;
  const int64_t days = civil >= 0 ? civil / kSecondsPerDay : -((-civil - 1) / kSecondsPerDay) - 1;
  return static_cast<double>(days) + kUnixEpochSerial;
}

// Every crossing and the transit of one precise run.
void AddPreciseRun(const TSolarDay& run, const TZoneClock& clock, std::vector<TListedEvent>& out) {
  const TSunDayResult& day = run.ModelResult.Day;
  const auto addLevel = [&](const TLevelCrossings& level, const TLevelNames& names) {
    for (int32_t i = 0; i < level.EachCount; ++i) {
      const TLevelCrossing& c = level.Each[static_cast<size_t>(i)];
      TListedEvent e = ListedAt(c.UtcSeconds, clock);
      e.Name = c.Rising ? names.Rising : names.Setting;
      e.Order = c.Rising ? names.RisingOrder : names.SettingOrder;
      e.AltitudeDeg = static_cast<double>(level.AltitudeDeg);
      e.Direction = c.Rising ? TEventDirection::Rising : TEventDirection::Setting;
      e.AzimuthDeg = c.AzimuthDeg;
      out.push_back(e);
    }
  };
  for (size_t level = 0; level < kSunLevelCount; ++level) {
    if (day.Levels[level].Found) addLevel(day.Levels[level], kLevelNames[level]);
  }
  for (const TLevelCrossings& level : day.Altitudes) addLevel(level, kAltitudeNames);
  if (day.Transit.Present) {
    TListedEvent e = ListedAt(day.Transit.UtcSeconds, clock);
    e.Name = "solar_noon";
    e.Order = kNoonOrder;
    e.AltitudeDeg = static_cast<double>(day.Transit.AltitudeDeg);
    e.Direction = TEventDirection::Transit;
    e.AzimuthDeg = static_cast<double>(day.Transit.AzimuthDeg);
    out.push_back(e);
  }
}

// The closed formulas' events of the date's row.
void AddRowEvents(const TDayRow& row, std::vector<TListedEvent>& out) {
  const auto add = [&](const TDayEvent& event, const char* name, int32_t order, double altitude,
                       TEventDirection direction, std::optional<double> azimuth) {
    if (!event.Present) return;
    const long double utc =
        (static_cast<long double>(row.DateSerial) - kUnixEpochSerial) * kSecondsPerDay +
        event.Hours * kSecondsPerHour - static_cast<long double>(event.OffsetSeconds);
    TListedEvent e;
    e.UtcSeconds = static_cast<double>(utc);
    e.RoundedUtcSeconds = TruncToInt64(std::floor(utc + 0.5L));
    e.OffsetSeconds = event.OffsetSeconds;
    e.Name = name;
    e.Order = order;
    e.AltitudeDeg = altitude;
    e.Direction = direction;
    e.AzimuthDeg = azimuth;
    out.push_back(e);
  };
  const TSunDayResult& day = row.Day.ModelResult.Day;
  const auto level = [&](TSunLevel l) {
    return static_cast<double>(day.Level(l).AltitudeDeg);
  };
  using enum TEventDirection;
  add(row.Dawn, "civil_dawn", 3, level(TSunLevel::Civil), Rising, std::nullopt);
  add(row.Sunrise, "sunrise", 0, level(TSunLevel::Horizon), Rising,
      static_cast<double>(row.Sunrise.Azimuth));
  add(row.Noon, "solar_noon", kNoonOrder, static_cast<double>(row.NoonAltitude), Transit,
      static_cast<double>(row.NoonAzimuth));
  add(row.Sunset, "sunset", 1, level(TSunLevel::Horizon), Setting,
      static_cast<double>(row.Sunset.Azimuth));
  add(row.Dusk, "civil_dusk", 4, level(TSunLevel::Civil), Setting, std::nullopt);
}

}  // namespace

const char* DirectionName(TEventDirection direction) {
  switch (direction) {
    case TEventDirection::Rising: return "rising";
    case TEventDirection::Setting: return "setting";
    case TEventDirection::Transit: return "transit";
  }
  return "";
}

std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock) {
  std::vector<TListedEvent> events;
  if (place.Model == TSunModel::Closed) {
    AddRowEvents(ComputeDayRow(place, dateSerial, clock), events);
  } else {
    // The model's run covers 24 hours of the offset at noon; on a date whose clocks change the
    // run in the offset of its start covers the hour the first misses. An event both runs find
    // is the same event a hair apart.
    const TSolarDay noon = SolarDayOf(place, dateSerial, kNoonSeconds, clock);
    AddPreciseRun(noon, clock, events);
    if (!clock.IsFixed() &&
        clock.Resolve(LocalSecondsOf(dateSerial, 0)).OffsetSeconds != noon.Instant.OffsetSeconds) {
      std::vector<TListedEvent> early;
      AddPreciseRun(SolarDayOf(place, dateSerial, 0, clock), clock, early);
      constexpr double kSameEventSeconds = 60;
      for (const TListedEvent& e : early) {
        const bool known = std::any_of(events.begin(), events.end(), [&](const TListedEvent& o) {
          return o.Order == e.Order &&
                 (e.Direction == TEventDirection::Transit || o.AltitudeDeg == e.AltitudeDeg) &&
                 std::fabs(o.UtcSeconds - e.UtcSeconds) < kSameEventSeconds;
        });
        if (!known) events.push_back(e);
      }
    }
    std::erase_if(events, [&](const TListedEvent& e) { return DateSerialOf(e) != dateSerial; });
  }
  std::stable_sort(events.begin(), events.end(), [](const TListedEvent& a, const TListedEvent& b) {
    return a.UtcSeconds != b.UtcSeconds ? a.UtcSeconds < b.UtcSeconds : a.Order < b.Order;
  });
  return events;
}

namespace {

// The texts of an event's cells, as every format shares them.
struct TEventCells {
  std::string Date, Time, Utc;
};
TEventCells CellsOf(const TListedEvent& e) {
  TEventCells cells;
  const int64_t civil = e.RoundedUtcSeconds + e.OffsetSeconds;
  cells.Time = IsoDateTimeText(civil, e.OffsetSeconds);
  cells.Date = cells.Time.substr(0, cells.Time.find('T'));
  const std::string utc = IsoDateTimeText(e.RoundedUtcSeconds, 0);
  cells.Utc = utc.substr(0, utc.size() - OffsetText(0).size()) + "Z";
  return cells;
}

// The list's columns.
constexpr const char* kEventColumns[] = {"date",         "time",      "utc",        "event",
                                         "altitude_deg", "direction", "azimuth_deg"};

class TEventWriter {
 public:
  virtual ~TEventWriter() = default;
  virtual void Begin(std::ostream& out) = 0;
  virtual void Event(std::ostream& out, const TListedEvent& e) = 0;
  virtual void End(std::ostream& out) = 0;
};

class TCsvEventWriter : public TEventWriter {
 public:
  void Begin(std::ostream& out) override {
    for (size_t i = 0; i < std::size(kEventColumns); ++i) {
      out << (i == 0 ? "" : ",") << kEventColumns[i];
    }
    out << '\n';
  }
  void Event(std::ostream& out, const TListedEvent& e) override {
    const TEventCells cells = CellsOf(e);
    constexpr int kDecimals = 6;
    out << cells.Date << ',' << cells.Time << ',' << cells.Utc << ',' << e.Name << ','
        << NumberText(e.AltitudeDeg, 0, kDecimals, ".") << ',' << DirectionName(e.Direction) << ','
        << (e.AzimuthDeg ? NumberText(*e.AzimuthDeg, 0, kDecimals, ".") : std::string()) << '\n';
  }
  void End(std::ostream&) override {}
};

class TJsonEventWriter : public TEventWriter {
 public:
  void Begin(std::ostream& out) override { out << '['; }
  void Event(std::ostream& out, const TListedEvent& e) override {
    const TEventCells cells = CellsOf(e);
    QJsonObject o;
    o["date"] = QString::fromStdString(cells.Date);
    o["time"] = QString::fromStdString(cells.Time);
    o["utc"] = QString::fromStdString(cells.Utc);
    o["event"] = e.Name;
    o["altitude_deg"] = e.AltitudeDeg;
    o["direction"] = DirectionName(e.Direction);
    o["azimuth_deg"] = e.AzimuthDeg ? QJsonValue(*e.AzimuthDeg) : QJsonValue();
    out << (First ? "\n" : ",\n") << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    First = false;
  }
  void End(std::ostream& out) override { out << (First ? "]\n" : "\n]\n"); }

 private:
  bool First = true;
};

// Aligned columns under a heading line, numbers in the regional settings' decimals.
class TTextEventWriter : public TEventWriter {
 public:
  TTextEventWriter(const TRunInputs& inputs, const TRegionalSettings& regional)
      : Inputs(inputs), Regional(regional) {}
  void Begin(std::ostream& out) override {
    out << "ZENTHRA: Longitude:" << FormatDMS(Inputs.Longitude, Regional.DecimalSeparator)
        << ", Latitude:" << FormatDMS(Inputs.Latitude, Regional.DecimalSeparator)
        << "  Time zone: " << Escaped(Inputs.ZoneName) << '\n';
    Line(out, {kEventColumns[0], kEventColumns[1], kEventColumns[2], kEventColumns[3],
               kEventColumns[4], kEventColumns[5], kEventColumns[6]});
  }
  void Event(std::ostream& out, const TListedEvent& e) override {
    const TEventCells cells = CellsOf(e);
    const std::string& dp = Regional.DecimalSeparator;
    Line(out, {cells.Date, cells.Time, cells.Utc, e.Name, NumberText(e.AltitudeDeg, 0, 3, dp),
               DirectionName(e.Direction),
               e.AzimuthDeg ? NumberText(*e.AzimuthDeg, 0, 1, dp) : std::string("--")});
  }
  void End(std::ostream&) override {}

 private:
  // Widths: a date, an ISO instant with its offset, one with Z, the longest event name; the
  // numbers right-aligned under their headings.
  static constexpr std::array<size_t, 7> kWidths{10, 25, 20, 25, 12, 9, 11};
  static constexpr std::array<bool, 7> kRight{false, false, false, false, true, false, true};
  void Line(std::ostream& out, const std::array<std::string, 7>& cells) const {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += "  ";
      const size_t pad = cells[i].size() < kWidths[i] ? kWidths[i] - cells[i].size() : 0;
      line += kRight[i] ? std::string(pad, ' ') + cells[i] : cells[i] + std::string(pad, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  TRunInputs Inputs;
  TRegionalSettings Regional;
};

}  // namespace

int RunEventList(const TRunContext& run) {
  TObserverInput input;
  if (!ReportInputsOf(run, input)) return 2;
  const double first = run.Options.FromSerial.value_or(input.DateSerial);
  const double last = run.Options.ToSerial.value_or(input.DateSerial);
  TRunClocks clocks(run.Options, input, first, last);
  const TDayPlace place = DayPlaceOf(run.Options, input);
  // The first date is computed before anything is written: an error every date would meet
  // leaves the output empty.
  std::vector<TListedEvent> events = EventsOfDate(place, first, clocks.For(first).Clock);
  const TLocalInstant noon = clocks.For(first).Clock.Resolve(LocalSecondsOf(first, kNoonSeconds));
  const TRunInputs inputs = RunInputsOf(input, clocks.For(first), noon, run.Options);
  std::unique_ptr<TEventWriter> writer;
  if (run.Options.Json) {
    writer = std::make_unique<TJsonEventWriter>();
  } else if (run.Options.Csv) {
    writer = std::make_unique<TCsvEventWriter>();
  } else {
    writer = std::make_unique<TTextEventWriter>(inputs, run.Regional);
  }
  writer->Begin(run.Out);
  double serial = first;
  for (;;) {
    for (const TListedEvent& e : events) writer->Event(run.Out, e);
    if (!run.Out) return FinishOutput(run.Out, run.Err);
    if (serial + 1 > last) break;
    serial += 1;
    events = EventsOfDate(place, serial, clocks.For(serial).Clock);
  }
  writer->End(run.Out);
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) {
    WriteNotes(NotesFor(run.Options, input, clocks.For(serial), noon, false), run.Err);
  }
  return status;
}

}  // namespace zenthra
