// SPDX-License-Identifier: MIT
#include "cli/RunContext.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <cmath>
#include <optional>
#include <string>

#include "app/Observation.h"
#include "app/ZoneList.h"
#include "cli/OptionValues.h"
#include "core/DateSerial.h"
#include "report/NamedZone.h"

namespace zenthra {

TSunModel ModelOf(const TReportOptions& options) {
  return options.Precise ? TSunModel::Precise : TSunModel::Closed;
}

TDayPlace DayPlaceOf(const TObservation& observation) {
  TDayPlace place =
      DayPlaceOf(observation.Longitude, observation.Latitude, observation.Model,
                 observation.Model == TSunModel::Precise ? &observation.Observer : nullptr);
  place.Moon = observation.Moon && observation.Model == TSunModel::Precise;
  return place;
}

TDayTableShape DayTableShapeOf(const TReportOptions& options) {
  return {options.Precise, options.Precise ? options.AltitudeTexts : std::vector<std::string>{},
          options.Moon, options.Precise && options.Observer.Horizon != nullptr};
}

TRunInputs RunInputsOf(const TObservation& observation) {
  TRunInputs inputs;
  inputs.Model =
      observation.Model == TSunModel::Precise ? kPreciseModelName : kClosedFormulaModelName;
  inputs.Latitude = observation.Latitude;
  inputs.Longitude = observation.Longitude;
  inputs.DateSerial = observation.DateSerial;
  inputs.Instant = observation.Instant;
  inputs.ZoneName = observation.ZoneName;
  inputs.DaylightSeconds = observation.DaylightSeconds;
  return inputs;
}

namespace {

// The run's present instant on the clock of the zone --tz or the place names, when no date is
// given: the date and the time a run without them takes. None otherwise.
std::optional<QDateTime> NowOnNamedClock(const TRunContext& run) {
  if (run.Options.DateSerial || !run.Options.TimeZone || !run.NowUtcSeconds) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(*run.NowUtcSeconds, ZoneNamed(*run.Options.TimeZone));
}

// The place's clock: the named zone of --tz (or --city's place), else the system's.
QTimeZone PlaceZoneOf(const TReportOptions& options) {
  return ZoneNamed(options.TimeZone.value_or("system"));
}

}  // namespace

bool ReportInputsOf(const TRunContext& run, TObserverInput& input) {
  const TReportOptions& options = run.Options;
  TRawInputs raw;
  const std::optional<QDateTime> now = NowOnNamedClock(run);
  if (options.DateSerial) {
    raw.PickedDate = *options.DateSerial;
  } else if (now) {
    const QDate today = now->date();
    raw.PickedDate = EncodeDateSerial(today.year(), today.month(), today.day());
  } else {
    raw.PickedDate = run.TodaySerial;
  }
  raw.ZoneEntry = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  raw.DaylightIndex = options.DaylightIndex;
  raw.PickedTime = now && !options.ClockTimeGiven
                       ? static_cast<double>(now->time().msecsSinceStartOfDay() / 1000) /
                             static_cast<double>(kSecondsPerDay)
                       : options.ClockTime;
  if (options.Place) {
    // Numbers need no reading: the date, the zone and the time as for typed coordinates.
    GatherInputs(raw, run.Regional.DecimalSeparator, nullptr, input);
    // Adding 0 turns -0 into 0: the hemisphere of -0 is the northern (eastern) one.
    input.Latitude = static_cast<long double>(options.Place->Latitude) + 0.0L;
    input.Longitude = static_cast<long double>(options.Place->Longitude) + 0.0L;
    return true;
  }
  raw.LongitudeText = options.LongitudeText;
  raw.EastWestIndex = options.EastWestIndex;
  raw.LatitudeText = options.LatitudeText;
  raw.NorthSouthIndex = options.NorthSouthIndex;
  const bool ok = GatherInputs(raw, run.Regional.DecimalSeparator, nullptr, input);
  // A refused coordinate is a usage error of its option, the longitude's first as in the window.
  const struct {
    const std::string& Text;
    int32_t HemisphereIndex;
    TCoordinateKind Kind;
    const char* Name;
  } coordinates[] = {
      {raw.LongitudeText, raw.EastWestIndex, TCoordinateKind::Longitude, "longitude"},
      {raw.LatitudeText, raw.NorthSouthIndex, TCoordinateKind::Latitude, "latitude"},
  };
  for (const auto& c : coordinates) {
    long double value = 0;
    const TCoordinateFault fault =
        ReadCoordinate(c.Text, c.HemisphereIndex, c.Kind, run.Regional.DecimalSeparator, value);
    if (fault == TCoordinateFault::None) continue;
    TUsageError error;
    error.Text = std::string("invalid ") + c.Name + " " + Quoted(c.Text) + ", " +
                 CoordinateRuleOf(fault);
    run.Err << UsageErrorLine(error) << '\n';
  }
  return ok;
}

bool ObservationOf(const TRunContext& run, TObservation& observation) {
  const TReportOptions& options = run.Options;
  TObserverInput input;
  if (!ReportInputsOf(run, input)) return false;
  TObservedZone zone;
  if (options.TimeZone) {
    const QTimeZone named = ZoneNamed(*options.TimeZone);
    zone.Named = NamedZoneReadingAt(named, input.DateSerial, input.ClockTime).Time;
    zone.NamedClock = YearClockOf(named, input.DateSerial);
  } else {
    zone.EntryText = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  }
  observation = ObservationOf(input, zone, options.PlaceName, options.Observer, ModelOf(options));
  observation.Moon = options.Moon;
  return true;
}

bool WithPresentResolved(TReportOptions& options, double& today, std::optional<int64_t>& now,
                         std::string& error) {
  if (!options.At && !options.RelativeDays && !options.TimeNow) return true;
  if (options.At) {
    if (options.At->UtcSeconds) {
      now = options.At->UtcSeconds;
    } else {
      now = NamedZoneReadingAt(PlaceZoneOf(options), options.At->DateSerial,
                               static_cast<double>(options.At->SecondsOfDay) /
                                   static_cast<double>(kSecondsPerDay))
                .Instant.UtcSeconds;
    }
    // The system's date at that instant, as the run's "today" is the system's date now.
    const QDate date = QDateTime::fromSecsSinceEpoch(*now).date();
    today = EncodeDateSerial(date.year(), date.month(), date.day());
  }
  std::optional<QDateTime> local;
  if (now) local = QDateTime::fromSecsSinceEpoch(*now, PlaceZoneOf(options));
  if (options.RelativeDays) {
    double base = today;
    if (local) {
      const QDate date = local->date();
      base = EncodeDateSerial(date.year(), date.month(), date.day());
    }
    const double serial = base + *options.RelativeDays;
    if (serial < EncodeDateSerial(kFirstComputableYear, 1, 1) ||
        serial > EncodeDateSerial(kLastComputableYear, 12, 31)) {
      error = "the date " + std::to_string(*options.RelativeDays) +
              " days from today lies beyond the dates the computations take";
      return false;
    }
    options.DateSerial = serial;
  }
  if (options.TimeNow) {
    if (!local) {
      error = "--time now needs the present instant";
      return false;
    }
    options.ClockTime = static_cast<double>(local->time().msecsSinceStartOfDay() / 1000) /
                        static_cast<double>(kSecondsPerDay);
    options.ClockTimeGiven = true;
    // "now" with no date is today's reading on the same clock, whatever the zone.
    if (!options.DateSerial) {
      const QDate date = local->date();
      options.DateSerial = EncodeDateSerial(date.year(), date.month(), date.day());
    }
  }
  return true;
}

}  // namespace zenthra
