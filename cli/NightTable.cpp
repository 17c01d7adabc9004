// SPDX-License-Identifier: MIT
#include "cli/NightTable.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "cli/TableRun.h"
#include "core/DmsText.h"
#include "core/NumberText.h"
#include "core/Units.h"

namespace zenthra {

namespace {

using enum TNightCellKind;

constexpr size_t kHorizon = 0, kCivil = 1, kNautical = 2, kAstronomical = 3;
constexpr int kCsvDecimals = 6;
constexpr int64_t kMicrosecondsPerDay = kSecondsPerDay * kMicrosecondsPerSecond;

std::vector<TNightColumn> MakeNightColumns(bool moon) {
  const auto event = [](const char* key, size_t level, bool dusk, const char* heading) {
    return TNightColumn{.Key = key, .Kind = Event, .Level = level, .Dusk = dusk,
                        .Heading = heading, .TextWidth = 10};
  };
  std::vector<TNightColumn> columns{
      {.Key = "date", .Kind = Date, .Heading = "Date", .TextWidth = 4},
      event("sunset", kHorizon, true, "Sunset"),
      event("civil_dusk", kCivil, true, "Dusk"),
      event("nautical_dusk", kNautical, true, "Naut dusk"),
      event("astronomical_dusk", kAstronomical, true, "Astro dusk"),
      event("astronomical_dawn", kAstronomical, false, "Astro dawn"),
      event("nautical_dawn", kNautical, false, "Naut dawn"),
      event("civil_dawn", kCivil, false, "Dawn"),
      event("sunrise", kHorizon, false, "Sunrise"),
      {.Key = "night_length_h", .Kind = NightHours, .Heading = "Night", .TextWidth = 5},
      {.Key = "astronomical_night_h", .Kind = DarkHours, .Heading = "Astro night",
       .TextWidth = 11},
      {.Key = "sun_state", .Kind = State, .Level = kHorizon, .Heading = "State"},
      {.Key = "civil_state", .Kind = State, .Level = kCivil},
      {.Key = "nautical_state", .Kind = State, .Level = kNautical},
      {.Key = "astronomical_state", .Kind = State, .Level = kAstronomical},
  };
  if (moon) {
    columns.push_back({.Key = "dark_hours", .Kind = MoonlessHours, .Heading = "Dark",
                       .TextWidth = 5});
    columns.push_back({.Key = "dark_start", .Kind = Event, .Moon = &TNight::DarkStart,
                       .Heading = "From", .TextWidth = 10});
    columns.push_back({.Key = "dark_end", .Kind = Event, .Moon = &TNight::DarkEnd,
                       .Heading = "To", .TextWidth = 10});
  }
  // Each event's instant beside its time, for JSON.
  std::vector<TNightColumn> all;
  for (TNightColumn& column : columns) {
    const bool isEvent = column.Kind == Event;
    all.push_back(column);
    if (isEvent) {
      TNightColumn instant = column;
      instant.Key += "_instant";
      instant.Kind = EventInstant;
      instant.InCsv = false;
      instant.InText = false;
      all.push_back(std::move(instant));
    }
  }
  return all;
}

// The civil clock hours of an event after its local midnight, from its exact instant.
long double CivilHoursOf(const TNightEvent& e) {
  int64_t micro = (e.At.Microseconds + int64_t{e.Shown.OffsetSeconds} * kMicrosecondsPerSecond) %
                  kMicrosecondsPerDay;
  if (micro < 0) micro += kMicrosecondsPerDay;
  return static_cast<long double>(micro) / (kSecondsPerHour * kMicrosecondsPerSecond);
}

std::string HoursMinutesText(long double hours, const std::string& separator) {
  const int64_t minutes = std::llround(hours * kMinutesPerHour);
  return TwoDigits(minutes / 60) + separator + TwoDigits(minutes % 60);
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

class TCsvNightWriter : public TNightWriter {
 public:
  TCsvNightWriter(TClockFace face, bool moon) : Face(face), Moon(moon) {}
  void Begin(std::ostream& out) override {
    Line(out, [](const TNightColumn& column) { return column.Key; });
  }
  void Night(std::ostream& out, const TNight& night) override {
    Line(out, [&](const TNightColumn& column) { return NightCsvCell(column, night, Face); });
  }
  void End(std::ostream&) override {}

 private:
  template <typename CellOf>
  void Line(std::ostream& out, const CellOf& cellOf) const {
    const char* separator = "";
    for (const TNightColumn& column : NightColumns(Moon)) {
      if (!column.InCsv) continue;
      out << separator << cellOf(column);
      separator = ",";
    }
    out << '\n';
  }
  TClockFace Face;
  bool Moon;
};

class TJsonNightWriter : public TNightWriter {
 public:
  TJsonNightWriter(TClockFace face, bool moon) : Face(face), Moon(moon) {}
  void Begin(std::ostream& out) override { out << '['; }
  void Night(std::ostream& out, const TNight& night) override {
    QJsonObject o;
    for (const TNightColumn& column : NightColumns(Moon)) {
      const QString key = QString::fromStdString(column.Key);
      if (AbsentFrom(column, night)) {
        o[key] = QJsonValue();
      } else if (column.Kind == NightHours) {
        o[key] = static_cast<double>(night.NightHours());
      } else if (column.Kind == DarkHours) {
        o[key] = static_cast<double>(*night.AstronomicalHours());
      } else if (column.Kind == MoonlessHours) {
        o[key] = static_cast<double>(night.MoonlessHours);
      } else if (column.Kind == EventInstant) {
        const TNightEvent& e = *EventIn(column, night);
        o[key] = QString::fromStdString(IsoDateTimeText(e.Shown.CivilSeconds(),
                                                        e.Shown.OffsetSeconds));
      } else {
        o[key] = QString::fromStdString(NightCsvCell(column, night, Face));
      }
    }
    out << (First ? "\n" : ",\n") << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    First = false;
  }
  void End(std::ostream& out) override { out << (First ? "]\n" : "\n]\n"); }

 private:
  TClockFace Face;
  bool Moon;
  bool First = true;
};

class TTextNightWriter : public TNightWriter {
 public:
  TTextNightWriter(const TRunInputs& inputs, const TRegionalSettings& regional, TClockFace face,
                   bool moon)
      : Inputs(inputs), Regional(regional), Face(face), Moon(moon) {
    for (int32_t month = 1; month <= 12; ++month) {
      DateWidth = std::max(DateWidth, CharacterCount(DateText(EncodeDateSerial(2000, month, 28),
                                                               Regional)));
    }
  }
  void Begin(std::ostream& out) override {
    out << "ZENTHRA: Longitude:" << FormatDMS(Inputs.Longitude, Regional.DecimalSeparator)
        << ", Latitude:" << FormatDMS(Inputs.Latitude, Regional.DecimalSeparator)
        << "  Time zone: " << Escaped(Inputs.ZoneName) << '\n';
    out << Line([](const TNightColumn& column) { return std::string(column.Heading); },
                "State")
        << '\n';
  }
  void Night(std::ostream& out, const TNight& night) override {
    out << Line([&](const TNightColumn& c) { return NightTextCell(c, night, Regional, Face); },
                NightStatesText(night))
        << '\n';
  }
  void End(std::ostream&) override {}

 private:
  // The columns but the states, aligned (the date left, the rest right), then the states
  // unpadded where they say something.
  template <typename CellOf>
  std::string Line(const CellOf& cellOf, const std::string& states) const {
    std::string line;
    for (const TNightColumn& column : NightColumns(Moon)) {
      if (!column.InText || column.Kind == State) continue;
      const std::string cell = cellOf(column);
      const size_t width = column.Kind == Date ? std::max(column.TextWidth, DateWidth)
                                               : column.TextWidth;
      const size_t n = CharacterCount(cell);
      const std::string pad(n < width ? width - n : 0, ' ');
      if (!line.empty()) line += "  ";
      line += column.Kind == Date ? cell + pad : pad + cell;
    }
    if (!states.empty()) line += "  " + states;
    return line;
  }
  TRunInputs Inputs;
  TRegionalSettings Regional;
  TClockFace Face;
  bool Moon;
  size_t DateWidth = 0;
};

}  // namespace

std::string NightStatesText(const TNight& night) {
  const char* const names[] = {"", "", "nautical ", "astronomical "};
  std::string text;
  for (size_t i = 0; i < kNightLevelCount; ++i) {
    const TNightLevel& level = night.Level(i);
    if (!level.Found || level.State == TDayKind::RiseAndSet) continue;
    text += (text.empty() ? "" : ", ") + std::string(names[i]) +
            DayKindName(level.State, kNightLevels[i]);
  }
  return text;
}

const std::vector<TNightColumn>& NightColumns(bool moon) {
  static const std::vector<TNightColumn> columns = MakeNightColumns(false);
  static const std::vector<TNightColumn> withMoon = MakeNightColumns(true);
  return moon ? withMoon : columns;
}

const TNightEvent* EventIn(const TNightColumn& column, const TNight& night) {
  if (column.Kind != Event && column.Kind != EventInstant) return nullptr;
  if (column.Moon != nullptr) return &(night.*column.Moon);
  const TNightLevel& level = night.Level(column.Level);
  return column.Dusk ? &level.Dusk : &level.Dawn;
}

bool AbsentFrom(const TNightColumn& column, const TNight& night) {
  switch (column.Kind) {
    case Event:
    case EventInstant: return !EventIn(column, night)->Present;
    case DarkHours: return !night.AstronomicalHours();
    case MoonlessHours: return !night.HasMoon;
    case State: return !night.Level(column.Level).Found;
    default: return false;
  }
}

std::string NightTextCell(const TNightColumn& column, const TNight& night,
                          const TRegionalSettings& regional, TClockFace face) {
  if (AbsentFrom(column, night)) return "--";
  switch (column.Kind) {
    case Date: return DateText(night.DateSerial, regional);
    case Event:
    case EventInstant: {
      const TNightEvent& e = *EventIn(column, night);
      return FaceClockText(face, CivilHoursOf(e), e.Shown.OffsetSeconds, false, regional);
    }
    case NightHours: return HoursMinutesText(night.NightHours(), regional.TimeSeparator);
    case DarkHours: return HoursMinutesText(*night.AstronomicalHours(), regional.TimeSeparator);
    case MoonlessHours: return HoursMinutesText(night.MoonlessHours, regional.TimeSeparator);
    case State: {
      const TNightLevel& level = night.Level(column.Level);
      return DayKindName(level.State, kNightLevels[column.Level]);
    }
  }
  return {};
}

std::string NightCsvCell(const TNightColumn& column, const TNight& night, TClockFace face) {
  if (AbsentFrom(column, night)) return "";
  switch (column.Kind) {
    case Date: return IsoDateText(night.Date);
    case Event: {
      const TNightEvent& e = *EventIn(column, night);
      return FaceIsoClockText(face, CivilHoursOf(e), e.Shown.OffsetSeconds);
    }
    case EventInstant: {
      const TNightEvent& e = *EventIn(column, night);
      return IsoDateTimeText(e.Shown.CivilSeconds(), e.Shown.OffsetSeconds);
    }
    case NightHours: return NumberText(night.NightHours(), 0, kCsvDecimals, ".");
    case DarkHours: return NumberText(*night.AstronomicalHours(), 0, kCsvDecimals, ".");
    case MoonlessHours: return NumberText(night.MoonlessHours, 0, kCsvDecimals, ".");
    case State: {
      const TNightLevel& level = night.Level(column.Level);
      return DayKindName(level.State, kNightLevels[column.Level]);
    }
  }
  return {};
}

std::unique_ptr<TNightWriter> CsvNightWriter(TClockFace face, bool moon) {
  return std::make_unique<TCsvNightWriter>(face, moon);
}
std::unique_ptr<TNightWriter> JsonNightWriter(TClockFace face, bool moon) {
  return std::make_unique<TJsonNightWriter>(face, moon);
}
std::unique_ptr<TNightWriter> TextNightWriter(const TRunInputs& inputs,
                                              const TRegionalSettings& regional,
                                              TClockFace face, bool moon) {
  return std::make_unique<TTextNightWriter>(inputs, regional, face, moon);
}

int RunNights(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  TDateRangeRun dates(run, observation, 1);
  const TClockFace face = run.Options.Clock;
  // Each date's events serve as one night's evening and the night before's morning.
  TDateEvents evening = DateEventsOf(dates.Place, dates.First, dates.Clocks.For(dates.First));
  TZoneClock eveningClock = dates.Clocks.For(dates.First);
  const auto nightFrom = [&](double serial) {
    const TZoneClock& clock = dates.Clocks.For(serial + 1);
    TDateEvents morning = DateEventsOf(dates.Place, serial + 1, clock);
    TNight night = NightOf(evening, morning, eveningClock, clock);
    evening = std::move(morning);
    eveningClock = clock;
    return night;
  };
  TNight night = nightFrom(dates.First);
  const bool moon = dates.Place.Moon;
  std::unique_ptr<TNightWriter> writer =
      run.Options.Json  ? JsonNightWriter(face, moon)
      : run.Options.Csv ? CsvNightWriter(face, moon)
                        : TextNightWriter(RunInputsOf(observation), run.Regional, face, moon);
  writer->Begin(run.Out);
  dates.WriteEach(run.Out, night, nightFrom,
                  [&](const TNight& shown) { writer->Night(run.Out, shown); });
  const int status = FinishRange(run, observation, [&] { writer->End(run.Out); });
  if (status == 0 && observation.Model == TSunModel::Closed) {
    WriteNotes(run.Options,
               {"the closed formulas find sunset, sunrise and civil twilight alone; --precise "
                "finds nautical and astronomical twilight and the astronomical night"},
               run.Err);
  }
  return status;
}

}  // namespace zenthra
