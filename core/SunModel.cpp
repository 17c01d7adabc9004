// SPDX-License-Identifier: MIT
#include "core/SunModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/PreciseSun.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// The calendar date of a day number within a year; numbers past the year's end run on into the
// next year, numbers below 1 back into the one before.
TCivilDate CivilDateOf(const TSunDay& day) {
  // In double: any 32-bit day number is exact there, and one beyond the serial's range is the
  // range fault of the decoding, not an integer overflow.
  return DecodeDateSerial(EncodeDateSerial(day.Year, 1, 1) +
                          (static_cast<double>(day.DayOfYear) - 1));
}

// The precise model's instant into the instant result.
void FillInstant(const TPrecisePosition& at, TSunInstant& out) {
  out.AzimuthDeg = at.AzimuthDeg;
  out.AltitudeDeg = at.AltitudeDeg;
  out.TrueAltitudeDeg = at.TrueAltitudeDeg;
  out.HourAngleDeg = at.HourAngleDeg;
  out.DeclinationDeg = at.DeclinationDeg;
  out.EqOfTimeMin = at.EqOfTimeMin;
  // The unit direction toward the sun; North keeps the vector's sign convention, a sun due
  // south giving +1.
  const double altitude = at.AltitudeDeg * kDegToRadDouble;
  const double azimuth = at.AzimuthDeg * kDegToRadDouble;
  out.Vector.East = std::cos(altitude) * std::sin(azimuth);
  out.Vector.North = -std::cos(altitude) * std::cos(azimuth);
  out.Vector.Up = std::sin(altitude);
}

// The instant of a clock time on a date serial in an offset, formed in extended arithmetic and
// kept to the microsecond. The closed formulas' clock times are single values and the precise
// model's lie within the date, so the instant is always one of the calendar's.
TInstant InstantOf(long double dateSerial, long double clockHours, long double offsetHours) {
  return TInstant::OfSeconds(
      static_cast<long double>(UnixDaysOf(static_cast<double>(dateSerial)) * kSecondsPerDay) +
      (clockHours - offsetHours) * kSecondsPerHour);
}

// Where a level's crossings are: the date's serial and the model's offset their instants are
// formed in, and the level (TSunLevel) or the index of the user's own altitude.
struct TLevelPlace {
  long double Serial = 0;
  long double OffsetHours = 0;
  std::optional<TSunLevel> Level;
  int32_t Altitude = -1;
};

// The crossings of one altitude into a level of the day result. The clock times are single
// values, as for the closed formulas and the window's sun state; every crossing of the list is
// an event record, its instant that of its single clock time, as the pair's.
void FillLevel(const TCrossings& crossings, double altitudeDeg, const TLevelPlace& place,
               TLevelCrossings& out) {
  out.Kind = crossings.Kind;
  out.Count = crossings.Count;
  out.Found = true;
  out.AltitudeDeg = altitudeDeg;
  out.Rise = TSunEvent{crossings.HasRise, crossings.HasRise ? ToSingle(crossings.RiseClock) : 0.0f,
                       TInstant{}, crossings.RiseAzimuthDeg, altitudeDeg};
  out.Set = TSunEvent{crossings.HasSet, crossings.HasSet ? ToSingle(crossings.SetClock) : 0.0f,
                      TInstant{},
                      crossings.SetAzimuthDeg, altitudeDeg};
  out.Rise.TrueAltitudeDeg = out.Set.TrueAltitudeDeg = altitudeDeg;
  const size_t listed = std::min(static_cast<size_t>(crossings.Count), crossings.Each.size());
  out.EachCount = static_cast<int32_t>(listed);
  for (size_t i = 0; i < listed; ++i) {
    const TCrossing& c = crossings.Each[i];
    TSkyEvent& e = out.Each[i];
    e = TSkyEvent{};
    const double clockHours = static_cast<double>(ToSingle(c.Clock));
    e.At = InstantOf(place.Serial, clockHours, place.OffsetHours);
    e.Level = place.Level;
    e.Altitude = place.Altitude;
    e.Direction = c.Rising ? TEventDirection::Rising : TEventDirection::Setting;
    e.AltitudeDeg = altitudeDeg;
    e.AzimuthDeg = c.AzimuthDeg;
  }
}

// The levels beyond the horizon and civil twilight, in TSunLevel's order.
constexpr size_t kFurtherLevels = kSunLevelCount - kClosedLevelCount;
std::array<double, kFurtherLevels> FurtherLevelsDeg(const TObserverSettings& s) {
  return {kNauticalTwilightAltitudeDeg, kAstronomicalTwilightAltitudeDeg, s.BlueHour.LowDeg,
          s.BlueHour.HighDeg,           s.GoldenHour.LowDeg,              s.GoldenHour.HighDeg};
}

const TObserverSettings& DefaultSettings() {
  static const TObserverSettings settings;
  return settings;
}

TPreciseOptions PreciseOptionsOf(const TObserverSettings& s) {
  TPreciseOptions options;
  options.HorizonDeg = HorizonAltitudeDeg(s.ElevationMetres);
  options.PressureHpa = s.PressureHpa.value_or(StandardPressureHpa(s.ElevationMetres));
  options.TemperatureC = s.TemperatureC;
  return options;
}

// The altitudes the model is asked for, each once: the further levels and the user's own, less
// civil twilight's, which the model finds always. `slotOf[i]` is the index of the i-th wanted
// altitude (further levels, then the user's) in `distinct`, or -1 for civil twilight's.
struct TWantedLevels {
  std::vector<double> Distinct;
  std::vector<int> SlotOf;
  std::vector<TCrossings> Crossings;
};
void ChooseLevels(const TObserverSettings& s, TWantedLevels& wanted) {
  wanted.Distinct.clear();
  wanted.SlotOf.clear();
  const auto want = [&](double altitude) {
    if (altitude == kCivilTwilightAltitudeDeg) {
      wanted.SlotOf.push_back(-1);
      return;
    }
    const auto at = std::find(wanted.Distinct.begin(), wanted.Distinct.end(), altitude);
    wanted.SlotOf.push_back(static_cast<int>(at - wanted.Distinct.begin()));
    if (at == wanted.Distinct.end()) wanted.Distinct.push_back(altitude);
  };
  for (const double altitude : FurtherLevelsDeg(s)) want(altitude);
  for (const double altitude : s.AltitudesDeg) want(altitude);
  wanted.Crossings.resize(wanted.Distinct.size());
}

void ComputePrecise(const TSunQuery& q, TSunResult& result, TSunNeeds needs) {
  // A non-finite argument is the invalid operation whatever the day, as with the closed formulas.
  if (!std::isfinite(q.Longitude) || !std::isfinite(q.Latitude.Latitude) ||
      !std::isfinite(q.ClockHours) || !std::isfinite(q.ZoneHours)) {
    RaiseInvalidOp();
  }
  const TCivilDate date = CivilDateOf(q.Day);
  const double lon = ToDouble(q.Longitude);
  const double lat = ToDouble(q.Latitude.Latitude);
  const double hours = ToDouble(q.ClockHours);
  const double zone = ToDouble(q.ZoneHours);
  const double daylight = q.DaylightHours;
  const TObserverSettings& settings = q.Settings != nullptr ? *q.Settings : DefaultSettings();
  TPreciseOptions options = PreciseOptionsOf(settings);

  if (needs == TSunNeeds::PositionOnly) {
    FillInstant(PrecisePositionAt(date, hours, lon, lat, zone, daylight, options), result.At);
    return;
  }

  // Kept from call to call: a day's run allocates nothing once the lists have their size.
  thread_local TWantedLevels wanted;
  ChooseLevels(settings, wanted);
  options.LevelsDeg = wanted.Distinct;
  const TPreciseSun precise =
      ComputePreciseSun(date, hours, lon, lat, zone, daylight, options, wanted.Crossings);
  TSunDayResult& day = result.Day;
  TLevelPlace place;
  place.Serial = SerialOfDayOfYear(q.Day.Year, q.Day.DayOfYear);
  place.OffsetHours = q.ZoneHours + static_cast<long double>(q.DaylightHours);
  const auto fill = [&](size_t wantedIndex, double altitude, TLevelCrossings& out) {
    const int slot = wanted.SlotOf[wantedIndex];
    FillLevel(slot < 0 ? precise.Civil : wanted.Crossings[static_cast<size_t>(slot)], altitude,
              place, out);
  };
  place.Level = TSunLevel::Horizon;
  FillLevel(precise.Horizon, options.HorizonDeg, place, day.Level(TSunLevel::Horizon));
  place.Level = TSunLevel::Civil;
  FillLevel(precise.Civil, kCivilTwilightAltitudeDeg, place, day.Level(TSunLevel::Civil));
  const std::array<double, kFurtherLevels> further = FurtherLevelsDeg(settings);
  for (size_t i = 0; i < kFurtherLevels; ++i) {
    place.Level = static_cast<TSunLevel>(kClosedLevelCount + i);
    fill(i, further[i], day.Levels[kClosedLevelCount + i]);
  }
  day.Altitudes.resize(settings.AltitudesDeg.size());
  place.Level = std::nullopt;
  for (size_t i = 0; i < settings.AltitudesDeg.size(); ++i) {
    place.Altitude = static_cast<int32_t>(i);
    fill(kFurtherLevels + i, settings.AltitudesDeg[i], day.Altitudes[i]);
  }
  day.Transit = TSunEvent{precise.HasNoon, precise.NoonClock, TInstant{}, precise.NoonAzimuthDeg,
                          precise.NoonAltitudeDeg};
  day.Transit.TrueAltitudeDeg = precise.HasNoon ? precise.Noons[0].TrueAltitudeDeg : 0.0;
  day.TransitCount = precise.NoonCount;
  for (size_t i = 0; i < static_cast<size_t>(precise.NoonCount); ++i) {
    const TPreciseSun::TTransit& t = precise.Noons[i];
    day.Transits[i] = TSunEvent{true, t.Clock, TInstant{}, t.AzimuthDeg, t.AltitudeDeg};
    day.Transits[i].TrueAltitudeDeg = t.TrueAltitudeDeg;
  }
  day.EqOfTimeMin = precise.At.EqOfTimeMin;
  day.DeclinationDeg = precise.At.DeclinationDeg;
  day.DeltaTFitCovers = precise.DeltaTFitCovers;
  day.ElevationMetres = settings.ElevationMetres;
  day.PressureHpa = options.PressureHpa;
  day.TemperatureC = options.TemperatureC;
  day.Year = date.Year;
  FillInstant(precise.At, result.At);
}


}  // namespace

TSunDay SunDayOf(double dateSerial) {
  return {DecodeDateSerial(dateSerial).Year, DayOfYearOf(dateSerial)};
}

TSunDay SunDayOf(const TObserverInput& input) {
  return {DecodeDateSerial(input.DateSerial).Year, input.DayOfYear};
}

void SetEventInstants(const TSunQuery& query, TSunDayResult& day) {
  const long double serial = SerialOfDayOfYear(query.Day.Year, query.Day.DayOfYear);
  const long double offset =
      query.ZoneHours + static_cast<long double>(query.DaylightHours);
  const auto set = [&](TSunEvent& event) {
    event.At = InstantOf(serial, event.InstantHours(), offset);
  };
  // Each crossing of the list has its instant from the model (FillLevel).
  const auto setLevel = [&](TLevelCrossings& level) {
    set(level.Rise);
    set(level.Set);
  };
  for (TLevelCrossings& level : day.Levels) {
    if (level.Found) setLevel(level);
  }
  for (TLevelCrossings& level : day.Altitudes) setLevel(level);
  set(day.Transit);
  for (int32_t i = 0; i < day.TransitCount; ++i) set(day.Transits[static_cast<size_t>(i)]);
}

void ComputeSunResult(TSunModel model, const TSunQuery& query, TSunResult& result,
                      TSunNeeds needs) {
  switch (model) {
    case TSunModel::Closed:
      ClosedSunOf(query.Day.DayOfYear, query.Longitude, query.Latitude, query.ClockHours,
                  query.ZoneHours, query.DaylightHours, result);
      result.Day.Year = query.Day.Year;
      result.Day.TransitCount = 0;
      break;
    case TSunModel::Precise:
      ComputePrecise(query, result, needs);
      break;
  }
  // The instant alone is asked for in loops of samples, which read no event.
  if (needs == TSunNeeds::Everything) SetEventInstants(query, result.Day);
}

}  // namespace zenthra
