// SPDX-License-Identifier: MIT
#include "tests/core/PreciseComparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/DeltaT.h"
#include "core/PreciseSun.h"
#include "tests/core/ErfaSun.h"

namespace zenthra::reference {

namespace {

constexpr double kHoursPerDay = 24.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kDaysPerGregorianYear = 365.2425;
// 0h on 1 January 2000, half a day before the noon epoch 2451545.0.
constexpr double kJ2000NewYearJd = 2451544.5;
// The reference samples the altitude this often before it refines extremes and brackets.
constexpr double kReferenceSampleHours = 1.0;
// An event this close to the window's ends may fall on either date within the model's error.
constexpr double kBoundarySeconds = 5.0;
// Azimuths are compared away from the zenith, where they are well defined.
constexpr double kAzimuthMaxAltitudeDeg = 85.0;
// Low-discrepancy steps for the places and instants of the grid.
constexpr double kGoldenFraction = 0.6180339887498949;
constexpr double kPlasticFraction = 0.7548776662466927;
constexpr double kGoldenAngleDeg = 137.50776405003785;

// Uses floor, so negative input also lands in [0, 1): -0.25 gives 0.75.
double Fraction(double v) { return v - std::floor(v); }

// Brings a difference of angles to the short way round: 359.9 - 0.1 = 359.8 becomes -0.2, so
// directions on both sides of north or of 0h right ascension compare as close.
double WrapDeg180(double d) { return std::remainder(d, 360.0); }

// The Gregorian calendar date of a Julian Day at 0h UT (Meeus 7.3).
TCivilDate CivilDateOf(double jd0) {
  // Julian Days begin at noon, so the half day moves to the civil day's number. For 2451544.5, z
  // is 2451545, alpha 15, a 2451558, b 2453082, c 6715, d 2452653 and e 14, which gives day 429 -
  // 428 = 1, month 1 and year 2000.
  const double z = std::floor(jd0 + 0.5);
  const double alpha = std::floor((z - 1867216.25) / 36524.25);
  // Puts back the leap days that the Gregorian calendar drops in century years, so that the steps
  // below can count in plain years of 365.25 days.
  const double a = z + 1 + alpha - std::floor(alpha / 4);
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  // 30.6001 and not 30.6, because a product such as 30.6 * 5 could fall just below 153 and floor
  // would then lose a day.
  const double e = std::floor((b - d) / 30.6001);
  const int day = static_cast<int>(b - d - std::floor(30.6001 * e));
  const int month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  // The count runs from March, so January and February (e of 14 or 15) belong to the next calendar
  // year.
  const int year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
  return {year, month, day};
}

// A linear year, close enough for its one use here: looking up Delta T, which changes slowly.
double DecimalYearOf(double jd) { return 2000.0 + (jd - kJ2000NewYearJd) / kDaysPerGregorianYear; }

// One observer of the grid: degrees with east and north positive, zone and daylight saving in
// hours, and the local clock in hours from 0 to 24.
struct TPlace {
  double Lon;
  double Lat;
  double Zone;
  double Daylight;
  double Clock;
};

// Depends on k and the latitude limit alone, so a run can be repeated exactly. For k = 0 it gives
// longitude 3, latitude 0, zone 0, one hour of daylight saving and a clock of 24 * 0.3 = 7.2 h.
TPlace PlaceOf(long k, double maxAbsLat) {
  TPlace p;
  p.Lon = WrapDeg180(kGoldenAngleDeg * static_cast<double>(k) + 3.0);
  p.Lat = -maxAbsLat + 2.0 * maxAbsLat * Fraction(kGoldenFraction * static_cast<double>(k) + 0.5);
  // The nearest half hour to the longitude's own time: 140.508 degrees is 9.367 h, doubled and
  // rounded to 19, so the zone is 9.5.
  p.Zone = std::round(p.Lon / 15.0 * 2.0) / 2.0;
  p.Daylight = k % 3 == 0 ? 1.0 : 0.0;
  p.Clock = kHoursPerDay * Fraction(kPlasticFraction * static_cast<double>(k) + 0.3);
  return p;
}

// Returns a pointer into v, or null when the sun does not rise through the altitude that day. The
// list must outlive the pointer. "First" means first in the list's order.
const TErfaCrossing* FirstRising(const std::vector<TErfaCrossing>& v) {
  for (const TErfaCrossing& c : v) {
    if (c.Rising) return &c;
  }
  return nullptr;
}

// Searches from the back, because a day can hold more than one setting and the model's set is
// compared with the last.
const TErfaCrossing* LastSetting(const std::vector<TErfaCrossing>& v) {
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    if (!it->Rising) return &*it;
  }
  return nullptr;
}

bool NearWindowEnd(double clockHours) {
  const double seconds = clockHours * kSecondsPerHour;
  return seconds < kBoundarySeconds || seconds > kHoursPerDay * kSecondsPerHour - kBoundarySeconds;
}

// One event of the model against the reference's: both present gives a difference in seconds;
// one present is a mismatch (or a boundary case).
void CompareEvent(TComparison& c, TDifferences& d, const TCivilDate& date, const TPlace& p,
                  bool modelHas, double modelClock, const double* refClock) {
  // A null pointer stands for an event the reference did not find.
  const bool refHas = refClock != nullptr;
  char where[160];
  // Writes into the shared buffer, so it must run before each use of where.
  auto describe = [&](double clock) {
    std::snprintf(where, sizeof where,
                  "%04d-%02d-%02d lon %.4f lat %.4f zone %.1f+%.0f at %.6f h", date.Year,
                  date.Month, date.Day, p.Lon, p.Lat, p.Zone, p.Daylight, clock);
  };
  if (modelHas && refHas) {
    const double seconds = std::fabs(modelClock - *refClock) * kSecondsPerHour;
    // The empty test lets the first difference record its place even if it is exactly 0; otherwise
    // WorstAt could stay blank.
    if (d.Values.empty() || seconds > d.WorstValue) {
      describe(*refClock);
      d.WorstAt = where;
      d.WorstValue = seconds;
    }
    d.Values.push_back(seconds);
    return;
  }
  // Neither side has the event, as in polar day or night. That is agreement, and it adds nothing
  // to the statistics.
  if (!modelHas && !refHas) return;
  const double clock = modelHas ? modelClock : *refClock;
  // Tested before the counters below, so such a case appears neither in the per-event columns nor
  // in the list of mismatches. An event at 23:59:57 on one side may be at 00:00:01 of the next
  // date on the other.
  if (NearWindowEnd(clock)) {
    ++c.BoundaryMismatches;
    return;
  }
  // The conditional yields the member itself, so the increment acts on the chosen counter.
  ++(modelHas ? d.ModelOnly : d.ReferenceOnly);
  describe(clock);
  c.Mismatches.push_back(d.Name + " " + where + ": " +
                         (modelHas ? "only the model has it" : "only the reference has it"));
}

// The first rise and the last set of one altitude on both sides.
void CompareDawnAndDusk(TComparison& c, TDifferences& dawn, TDifferences& dusk,
                        const TCivilDate& date, const TPlace& p, const TCrossings& model,
                        const std::vector<TErfaCrossing>& reference) {
  const TErfaCrossing* rise = FirstRising(reference);
  const TErfaCrossing* set = LastSetting(reference);
  CompareEvent(c, dawn, date, p, model.HasRise, model.RiseClock,
               rise ? &rise->ClockHours : nullptr);
  CompareEvent(c, dusk, date, p, model.HasSet, model.SetClock, set ? &set->ClockHours : nullptr);
}

}  // namespace

double TDifferences::Median() const {
  // An empty list gives 0, so a table row can be printed for a quantity that had no samples.
  if (Values.empty()) return 0;
  // Works on a copy because nth_element reorders its range. With an even count it takes the upper
  // of the middle two: of 1, 2, 3, 4 it returns 3.
  std::vector<double> v = Values;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double TDifferences::Percentile95() const {
  if (Values.empty()) return 0;
  std::vector<double> v = Values;
  // The index is 0.95 n cut to a whole number: 10 values give 9, the largest, and 100 give about
  // the 95th place. The minimum keeps it inside the list.
  const std::size_t k =
      std::min(v.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

double TDifferences::Max() const {
  return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

// This order sets the order of the table rows and of the report's list. The pointers refer to
// members, so the comparison must outlive them.
std::vector<const TDifferences*> TComparison::All() const {
  return {&RightAscension,   &Declination,      &EquationOfTime, &Altitude,
          &Azimuth,          &DayAltitude,      &Sunrise,        &Sunset,
          &CivilDawn,        &CivilDusk,        &NauticalDawn,   &NauticalDusk,
          &AstronomicalDawn, &AstronomicalDusk, &Transit,        &RiseSetAzimuth};
}

TComparison CompareWithErfa(const TComparisonGrid& grid) {
  TComparison c;
  const double first = JulianDayOf(grid.FirstYear, 1, 1, 0.0);
  const double last = JulianDayOf(grid.LastYear, 12, 31, 0.0);
  // Runs on across dates and is not reset, so each date gets new places and clocks.
  long k = 0;
  for (double jd0 = first; jd0 <= last; jd0 += grid.DayStep) {
    const TCivilDate date = CivilDateOf(jd0);
    for (int i = 0; i < grid.PlacesPerDate; ++i, ++k) {
      const TPlace p = PlaceOf(k, grid.MaxAbsLatitudeDeg);
      // Hours the local clock is ahead of UT.
      const double offset = p.Zone + p.Daylight;
      ++c.Samples;

      // The instant: the apparent place and the observer's view.
      const double fraction = (p.Clock - offset) / kHoursPerDay;
      // One Delta T goes to both models, so the differences show the sun's place and not two
      // estimates of Delta T. The fraction may be negative: a clock of 1 h at offset 9.5 is
      // -8.5/24, on the previous UT day.
      const double deltaT = DeltaTSeconds(DecimalYearOf(jd0 + fraction));
      const TApparentSun model = ApparentSunAt(jd0 + fraction, deltaT);
      const TErfaSun ref = ErfaSunAt(jd0, fraction, deltaT);
      // The wrap matters near 0 degrees, where 359.9999 and 0.0001 are close neighbours.
      c.RightAscension.Values.push_back(
          std::fabs(WrapDeg180(model.RightAscensionDeg - ref.RightAscensionDeg)));
      c.Declination.Values.push_back(std::fabs(model.DeclinationDeg - ref.DeclinationDeg));
      c.EquationOfTime.Values.push_back(std::fabs(model.EqOfTimeMin - ref.EqOfTimeMin) *
                                        kSecondsPerMinute);

      const TPrecisePosition at =
          PrecisePositionAt(date, p.Clock, p.Lon, p.Lat, p.Zone, p.Daylight);
      const TErfaHorizontal refAt = ErfaHorizontalAt(jd0, fraction, deltaT, p.Lon, p.Lat);
      c.Altitude.Values.push_back(std::fabs(at.TrueAltitudeDeg - refAt.TrueAltitudeDeg));
      if (refAt.TrueAltitudeDeg < kAzimuthMaxAltitudeDeg) {
        c.Azimuth.Values.push_back(std::fabs(WrapDeg180(at.AzimuthDeg - refAt.AzimuthDeg)));
      }

      // The day, with nautical and astronomical twilight as levels of the same search.
      const std::array<double, 2> deepLevels = {kNauticalTwilightAltitudeDeg,
                                                kAstronomicalTwilightAltitudeDeg};
      std::array<TCrossings, 2> deep;
      TPreciseOptions options;
      options.LevelsDeg = deepLevels;
      const TPreciseSun day =
          ComputePreciseSun(date, p.Clock, p.Lon, p.Lat, p.Zone, p.Daylight, options, deep);
      // Checks that the whole-day computation gives the same altitude for the instant as the
      // single-position call above.
      c.DayAltitude.Values.push_back(std::fabs(day.At.TrueAltitudeDeg - refAt.TrueAltitudeDeg));
      // The order fixes the indices into refDay.Levels below: 0 horizon, 1 civil, 2 nautical, 3
      // astronomical.
      const std::array<double, 4> altitudes = {kSunriseAltitudeDeg, kCivilTwilightAltitudeDeg,
                                               kNauticalTwilightAltitudeDeg,
                                               kAstronomicalTwilightAltitudeDeg};
      const TErfaDay refDay = ErfaDayOf(jd0, offset, day.DeltaTSeconds, p.Lon, p.Lat, altitudes,
                                        kReferenceSampleHours);
      const std::vector<TErfaCrossing>& refHorizon = refDay.Levels[0];
      CompareDawnAndDusk(c, c.Sunrise, c.Sunset, date, p, day.Horizon, refHorizon);
      CompareDawnAndDusk(c, c.CivilDawn, c.CivilDusk, date, p, day.Civil, refDay.Levels[1]);
      // Beyond this latitude the two deep twilights are left out of the statistics and the
      // mismatches, though both sides have computed them.
      if (std::fabs(p.Lat) <= grid.MaxAbsDeepTwilightLatitudeDeg) {
        CompareDawnAndDusk(c, c.NauticalDawn, c.NauticalDusk, date, p, deep[0],
                           refDay.Levels[2]);
        CompareDawnAndDusk(c, c.AstronomicalDawn, c.AstronomicalDusk, date, p, deep[1],
                           refDay.Levels[3]);
      }
      // The pointer refers into refDay, which lives until the end of this pass. An empty list must
      // be caught first, as front() needs an element.
      CompareEvent(c, c.Transit, date, p, day.HasNoon, day.NoonClock,
                   refDay.Transits.empty() ? nullptr : &refDay.Transits.front());
      const TErfaCrossing* rise = FirstRising(refHorizon);
      const TErfaCrossing* set = LastSetting(refHorizon);
      // Azimuths are compared only where both sides have the event; a missing one has already been
      // counted above. Rises and sets share one list.
      if (rise && day.Horizon.HasRise) {
        c.RiseSetAzimuth.Values.push_back(
            std::fabs(WrapDeg180(day.Horizon.RiseAzimuthDeg - rise->AzimuthDeg)));
      }
      if (set && day.Horizon.HasSet) {
        c.RiseSetAzimuth.Values.push_back(
            std::fabs(WrapDeg180(day.Horizon.SetAzimuthDeg - set->AzimuthDeg)));
      }
    }
  }
  return c;
}

// Builds one row per quantity in the order of All(). Event rows end with the counts of one-sided
// events; other rows leave those two cells empty, so every row has the same columns.
std::string MarkdownTable(const TComparison& c) {
  std::string out =
      "| quantity | unit | compared | median | 95th percentile | max | model only | "
      "reference only |\n";
  out += "|---|---|---|---|---|---|---|---|\n";
  for (const TDifferences* d : c.All()) {
    char line[256];
    // Seconds to the millisecond, degrees to 1e-7.
    const int decimals = d->Unit == "s" ? 3 : 7;
    std::snprintf(line, sizeof line, "| %s | %s | %zu | %.*f | %.*f | %.*f |", d->Name.c_str(),
                  d->Unit.c_str(), d->Values.size(), decimals, d->Median(), decimals,
                  d->Percentile95(), decimals, d->Max());
    out += line;
    if (d->Event) {
      std::snprintf(line, sizeof line, " %d | %d |\n", d->ModelOnly, d->ReferenceOnly);
    } else {
      std::snprintf(line, sizeof line, " | |\n");
    }
    out += line;
  }
  return out;
}

}  // namespace zenthra::reference
