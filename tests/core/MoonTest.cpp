// SPDX-License-Identifier: MIT
#include "core/Moon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/MoonSeries.h"
#include "core/PreciseSun.h"
#include "tests/core/ErfaMoon.h"
#include "tests/support/SystemError.h"

namespace zenthra {
namespace {

constexpr double kArcsecPerDeg = 3600.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 86400.0;

double WrapDeg180(double d) { return std::remainder(d, 360.0); }

double DecimalYear(double jd) { return 2000.0 + (jd - 2451544.5) / 365.2425; }

// A low-discrepancy walk over [0, 1): the k-th multiple of the golden ratio's fraction.
double Walk(int k, double step = 0.6180339887498949) {
  const double x = k * step;
  return x - std::floor(x);
}

// The angle between two directions given as right ascension and declination, in arcseconds.
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  const double a = std::sin((dec2 - dec1) * kDeg / 2);
  const double b = std::sin(WrapDeg180(ra2 - ra1) * kDeg / 2);
  const double h = a * a + std::cos(dec1 * kDeg) * std::cos(dec2 * kDeg) * b * b;
  return 2.0 * std::asin(std::sqrt(h)) / kDeg * kArcsecPerDeg;
}

// ---------------------------------------------------------------------------------------------
// The series' tables and Meeus's worked examples.

TEST(MoonSeries, TablesHoldTheBooksRows) {
  const auto lr = MoonLongitudeDistanceTerms();
  const auto b = MoonLatitudeTerms();
  ASSERT_EQ(lr.size(), 60u);
  ASSERT_EQ(b.size(), 60u);
  // The first and last rows of each table, as printed.
  EXPECT_EQ(lr.front().LongitudeMicroDeg, 6288774);
  EXPECT_EQ(lr.front().DistanceMetres, -20905355);
  EXPECT_EQ(lr.back().Mp, -1);
  EXPECT_EQ(lr.back().F, -2);
  EXPECT_EQ(lr.back().LongitudeMicroDeg, 0);
  EXPECT_EQ(lr.back().DistanceMetres, 8752);
  EXPECT_EQ(b.front().LatitudeMicroDeg, 5128122);
  EXPECT_EQ(b.back().LatitudeMicroDeg, 107);
  // The multiples the evaluation's tables of powers hold: D 0 to 4, |M| to 2, |M'| to 4, |F|
  // to 3.
  auto withinPowers = [](const auto& t) {
    return t.D >= 0 && t.D <= 4 && std::abs(t.M) <= 2 && std::abs(t.Mp) <= 4 && std::abs(t.F) <= 3;
  };
  for (const auto& t : lr) EXPECT_TRUE(withinPowers(t));
  for (const auto& t : b) EXPECT_TRUE(withinPowers(t));
}

struct TPublished {
  const char* what;
  double got;
  double want;
  double tol;  // half a unit in the last published digit
};

void ExpectPublished(const std::vector<TPublished>& rows) {
  for (const TPublished& r : rows) {
    EXPECT_NEAR(r.got, r.want, r.tol) << r.what;
  }
}

// Meeus, Astronomical Algorithms (2nd ed.), example 47.a: 1992 April 12, 0h TD, T =
// -0.077221081451.
TEST(MoonPublished, MeeusExample47a) {
  const TMoonGeocentric g = MoonGeocentricAt(-0.077221081451);
  // Delta T 0 makes the UT instant the example's TD one.
  const TApparentMoon m = ApparentMoonAt(2448724.5, 0.0);
  ExpectPublished({
      {"lambda", g.LongitudeDeg, 133.162655, 5e-7},
      {"beta", g.LatitudeDeg, -3.229126, 5e-7},
      {"distance km", g.DistanceKm, 368409.7, 0.05},
      {"parallax", m.HorizontalParallaxDeg, 0.991990, 5e-7},
      {"apparent lambda", m.ApparentLongitudeDeg, 133.167265, 1e-6},
      // Meeus takes the IAU's obliquity polynomial (22.2), the model Laskar's (22.3): 0.004".
      {"true obliquity", m.TrueObliquityDeg, 23.440636, 2e-6},
      {"right ascension", m.RightAscensionDeg, 134.688470, 2e-6},
      {"declination", m.DeclinationDeg, 13.768368, 2e-6},
  });
}

// Example 48.a: the same instant; Meeus takes the Sun from ch. 25's lower accuracy, which
// moves the phase angle by a few thousandths of a degree.
TEST(MoonPublished, MeeusExample48aIlluminatedFraction) {
  const TMoonLight light = MoonLightAt(2448724.5, 0.0);
  ExpectPublished({
      {"phase angle", light.PhaseAngleDeg, 69.0756, 0.005},
      {"illuminated fraction", light.IlluminatedFraction, 0.6786, 0.00005},
  });
}

// Example 49.a: the new moon of 1977 February 18 at 3h37m42s TD (JDE 2443192.65118, from the
// chapter's own series, good to a few seconds).
TEST(MoonPublished, MeeusExample49aNewMoon) {
  const double deltaT = DeltaTSeconds(1977.13);
  const double jd = NextMoonQuarter(2443190.0, TMoonQuarter::New);
  EXPECT_NEAR((jd + deltaT / kSecondsPerDay - 2443192.65118) * kSecondsPerDay, 0.0, 30.0);
}

// ---------------------------------------------------------------------------------------------
// Against ERFA's evaluation of the same series over 1800-2200.

struct TErfaInstant {
  double Jd0;
  double Fraction;
  double DeltaT;
};

TErfaInstant InstantOf(int k, int count, int firstYear, int lastYear) {
  const double first = JulianDayOf(firstYear, 1, 1, 0.0);
  const double last = JulianDayOf(lastYear + 1, 1, 1, 0.0);
  const double jd = first + (last - first) * (k + Walk(k)) / count;
  const double jd0 = std::floor(jd - 0.5) + 0.5;
  return {jd0, jd - jd0, DeltaTSeconds(DecimalYear(jd))};
}

TEST(MoonErfa, GeocentricPlaceWithinAFewTenthsOfAnArcsecond) {
  constexpr int kCount = 2000;
  double worstSeparation = 0;
  double worstDistance = 0;
  double worstLongitude = 0;
  for (int k = 0; k < kCount; ++k) {
    const TErfaInstant t = InstantOf(k, kCount, 1800, 2200);
    const TApparentMoon m = ApparentMoonAt(t.Jd0 + t.Fraction, t.DeltaT);
    const reference::TErfaMoon r = reference::ErfaMoonAt(t.Jd0, t.Fraction, t.DeltaT);
    const double sep =
        SeparationArcsec(m.RightAscensionDeg, m.DeclinationDeg, r.RightAscensionDeg,
                         r.DeclinationDeg);
    worstSeparation = std::max(worstSeparation, sep);
    worstDistance = std::max(worstDistance, std::fabs(m.DistanceKm - r.DistanceKm));
    worstLongitude = std::max(
        worstLongitude,
        std::fabs(WrapDeg180(m.ApparentLongitudeDeg - r.EclipticLongitudeDeg)) * kArcsecPerDeg);
  }
  RecordProperty("worst_separation_arcsec", std::to_string(worstSeparation));
  std::printf("geocentric: worst separation %.4f\", longitude %.4f\", distance %.4f km\n",
              worstSeparation, worstLongitude, worstDistance);
  EXPECT_LT(worstSeparation, 0.5);
  EXPECT_LT(worstLongitude, 0.5);
  // The series' distance is the geometric one at the instant, the reference's one light time
  // (1.3 s) earlier: the Moon's radial speed (up to 0.08 km/s) makes the difference.
  EXPECT_LT(worstDistance, 0.12);
}

struct TPlace {
  const char* name;
  double lon;
  double lat;
  double elevation;
  double zone;
};

constexpr TPlace kPlaces[] = {
    {"Quito", -78.5, -0.2, 2850.0, -5.0},
    {"Greenwich", 0.0, 51.48, 0.0, 0.0},
    {"Fredonia", -112.52, 36.95, 0.0, -7.0},
    {"Sydney", 151.2, -33.87, 50.0, 10.0},
    {"Tromso", 18.96, 69.65, 0.0, 1.0},
    {"Alert", -62.35, 82.5, 0.0, -5.0},
    {"McMurdo", 166.67, -77.85, 0.0, 12.0},
    {"Kathmandu", 85.3, 27.7, 1400.0, 5.75},
    {"85 N", 30.0, 85.0, 0.0, 2.0},
};

TEST(MoonErfa, TopocentricAltitudeAndAzimuthWithin0005Degrees) {
  constexpr int kCount = 1200;
  double worstAltitude = 0;
  double worstAzimuth = 0;
  for (int k = 0; k < kCount; ++k) {
    const TPlace& p = kPlaces[static_cast<size_t>(k) % std::size(kPlaces)];
    const TErfaInstant t = InstantOf(k, kCount, 1800, 2200);
    const TApparentMoon m = ApparentMoonAt(t.Jd0 + t.Fraction, t.DeltaT);
    const TMoonHorizontal h =
        MoonHorizontalOf(m, p.lon, p.lat, TMoonOptions{p.elevation, 1010.0, 10.0});
    const reference::TErfaMoonHorizontal r = reference::ErfaMoonHorizontalAt(
        t.Jd0, t.Fraction, t.DeltaT, p.lon, p.lat, p.elevation);
    worstAltitude = std::max(worstAltitude, std::fabs(h.TrueAltitudeDeg - r.TrueAltitudeDeg));
    if (r.TrueAltitudeDeg < 85.0) {
      worstAzimuth = std::max(worstAzimuth, std::fabs(WrapDeg180(h.AzimuthDeg - r.AzimuthDeg)) *
                                                std::cos(r.TrueAltitudeDeg * 3.14159265 / 180));
    }
    EXPECT_NEAR(h.SemidiameterDeg, r.SemidiameterDeg, 1e-6);
  }
  std::printf("topocentric: worst altitude %.6f deg, azimuth (x cos alt) %.6f deg\n",
              worstAltitude, worstAzimuth);
  EXPECT_LT(worstAltitude, 0.005);
  EXPECT_LT(worstAzimuth, 0.005);
}

// ---------------------------------------------------------------------------------------------
// Rises, sets and transits against a brute-force search on the ERFA evaluation.

struct TDayCase {
  TCivilDate date;
  const TPlace* place;
};

std::vector<TDayCase> DayCases(int count) {
  std::vector<TDayCase> cases;
  const double first = JulianDayOf(1850, 1, 1, 0.0);
  const double last = JulianDayOf(2150, 1, 1, 0.0);
  for (int k = 0; k < count; ++k) {
    const double jd = first + (last - first) * (k + Walk(k)) / count;
    const double serial = jd - 2415018.5;  // the date serial's day 0, 30 December 1899
    const TCivilDate d = DecodeDateSerial(serial);
    cases.push_back({d, &kPlaces[static_cast<size_t>(k) % std::size(kPlaces)]});
  }
  return cases;
}

reference::TErfaMoonDay ReferenceDay(const TDayCase& c, const TMoonDay& day, double levelDeg,
                                     double semidiameterFactor, bool geocentric = false) {
  const double jd0 = JulianDayOf(c.date.Year, c.date.Month, c.date.Day, 0.0);
  return reference::ErfaMoonDayOf(jd0, c.place->zone, day.DeltaTSeconds, c.place->lon,
                                  c.place->lat, c.place->elevation, levelDeg, semidiameterFactor,
                                  0.1, geocentric);
}

double DipDeg(double elevation) { return kSunriseAltitudeDeg - HorizonAltitudeDeg(elevation); }

TEST(MoonErfa, RiseSetAndTransitWithinASecondOfABruteForceSearch) {
  const auto cases = DayCases(240);
  double worstEvent = 0;
  double worstTransit = 0;
  double worstAzimuth = 0;
  int events = 0;
  std::vector<double> eventDiffs;
  for (const TDayCase& c : cases) {
    const TMoonDay day = ComputeMoonDay(c.date, 12.0, c.place->lon, c.place->lat, c.place->zone,
                                        0.0, TMoonOptions{c.place->elevation, 1010.0, 10.0});
    const auto ref = ReferenceDay(c, day, -34.0 / 60.0 - DipDeg(c.place->elevation), -1.0);
    const std::string where = std::string(c.place->name) + " " + std::to_string(c.date.Year) +
                              "-" + std::to_string(c.date.Month) + "-" +
                              std::to_string(c.date.Day);
    ASSERT_EQ(static_cast<size_t>(day.Count), ref.Crossings.size()) << where;
    for (size_t i = 0; i < ref.Crossings.size(); ++i) {
      const double diff = (day.Each[i].Clock - ref.Crossings[i].ClockHours) * kSecondsPerHour;
      EXPECT_EQ(day.Each[i].Rising, ref.Crossings[i].Rising) << where;
      EXPECT_LT(std::fabs(diff), 2.0) << where << " crossing " << i;
      worstEvent = std::max(worstEvent, std::fabs(diff));
      eventDiffs.push_back(std::fabs(diff));
      worstAzimuth = std::max(
          worstAzimuth, std::fabs(WrapDeg180(day.Each[i].AzimuthDeg - ref.Crossings[i].AzimuthDeg)));
      ++events;
    }
    ASSERT_EQ(day.HasTransit ? 1u : 0u, ref.Transits.size()) << where;
    if (day.HasTransit) {
      const double diff = (day.Transit.Clock - ref.Transits[0]) * kSecondsPerHour;
      EXPECT_LT(std::fabs(diff), 2.0) << where;
      worstTransit = std::max(worstTransit, std::fabs(diff));
    }
  }
  std::sort(eventDiffs.begin(), eventDiffs.end());
  std::printf("events: %d, rise/set median %.3f s, p95 %.3f s, worst %.3f s; transit worst %.3f s; "
              "azimuth worst %.5f deg\n",
              events, eventDiffs[eventDiffs.size() / 2], eventDiffs[eventDiffs.size() * 95 / 100],
              worstEvent, worstTransit, worstAzimuth);
}

// ---------------------------------------------------------------------------------------------
// The U.S. Naval Observatory's tables of moonrise and moonset (tests/core/data, each with its
// source): the times printed to the minute, rounded, in the zone's standard time.

struct TUsnoTable {
  const char* file;
  double lon;
  double lat;
  double zone;
  int year;
  bool current;  // computed by the USNO's present service (the 2012 table by its older one)
};

// The 2012 table's rises come about 5 s later and its sets 5 s earlier than the model's, on
// average: a horizon some 15" higher at 75 N. Taking the Earth as a sphere of the equatorial
// radius for the parallax (more parallax at high latitudes: rho = 1 instead of 0.9968) brings
// it to 96.3% equal minutes while the 2023 tables drop from 97.8% to 96.8%: the older service's
// reduction, not the WGS84 one the 2023 tables follow. It counts for missing, extra and off by
// more than a minute, not for the share of equal minutes.
constexpr TUsnoTable kUsnoTables[] = {
    {"usno-moon-fredonia-2023.txt", -(112 + 31 / 60.0), 36 + 57 / 60.0, -7.0, 2023, true},
    {"usno-moon-latitude70-2023.txt", 0.0, 70.0, 0.0, 2023, true},
    {"usno-moon-75n75w-2012.txt", -75.0, 75.0, -5.0, 2012, false},
};

// One date of a table: its rises and sets in minutes of the day, in the order printed, and
// whether the Moon stays above ("****") or below ("----") the whole date.
struct TUsnoDate {
  std::vector<int> Rises;
  std::vector<int> Sets;
  bool Above = false;
  bool Below = false;
};

int MinutesOf(const std::string& hhmm) {
  return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2));
}

// (month, day) -> what the table prints; a second line of the same day holds second events.
std::map<std::pair<int, int>, TUsnoDate> ReadUsnoTable(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::map<std::pair<int, int>, TUsnoDate> dates;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 2 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
        !std::isdigit(static_cast<unsigned char>(line[1])) || (line.size() > 2 && line[2] != ' ')) {
      continue;
    }
    const int day = std::stoi(line.substr(0, 2));
    for (int month = 1; month <= 12; ++month) {
      auto field = [&](size_t at) {
        return line.size() >= at + 4 ? line.substr(at, 4) : std::string();
      };
      const std::string rise = field(4 + 11 * static_cast<size_t>(month - 1));
      const std::string set = field(9 + 11 * static_cast<size_t>(month - 1));
      TUsnoDate& d = dates[{month, day}];
      if (rise == "****") d.Above = true;
      if (rise == "----") d.Below = true;
      if (!rise.empty() && std::isdigit(static_cast<unsigned char>(rise[0]))) {
        d.Rises.push_back(MinutesOf(rise));
      }
      if (!set.empty() && std::isdigit(static_cast<unsigned char>(set[0]))) {
        d.Sets.push_back(MinutesOf(set));
      }
    }
  }
  return dates;
}

struct TUsnoTally {
  int Compared = 0;
  int Equal = 0;
  int OffByOne = 0;
  int Worse = 0;
  int Missing = 0;  // printed by the USNO, not found
  int Extra = 0;    // found, not printed
  std::vector<std::string> Notes;
};

void TallyEvents(const std::vector<int>& usno, const std::vector<int>& ours,
                 const std::string& where, TUsnoTally& t) {
  const size_t n = std::min(usno.size(), ours.size());
  for (size_t i = 0; i < n; ++i) {
    const int diff = ours[i] - usno[i];
    ++t.Compared;
    if (diff == 0) {
      ++t.Equal;
    } else if (std::abs(diff) == 1) {
      ++t.OffByOne;
      t.Notes.push_back(where + " off by " + std::to_string(diff) + " min");
    } else {
      ++t.Worse;
      t.Notes.push_back(where + " off by " + std::to_string(diff) + " min");
    }
  }
  if (usno.size() > n) {
    t.Missing += static_cast<int>(usno.size() - n);
    t.Notes.push_back(where + " missing");
  }
  if (ours.size() > n) {
    t.Extra += static_cast<int>(ours.size() - n);
    t.Notes.push_back(where + " extra");
  }
}

TEST(MoonUsno, RiseAndSetToTheMinuteOfTheNavalObservatorysTables) {
  TUsnoTally total;
  for (const TUsnoTable& table : kUsnoTables) {
    const auto dates = ReadUsnoTable(std::string(ZENTHRA_MOON_DATA_DIR) + "/" + table.file);
    TUsnoTally t;
    int datesSeen = 0;
    for (const auto& [monthDay, usno] : dates) {
      const auto [month, day] = monthDay;
      const TCivilDate date{table.year, month, day};
      if (DecodeDateSerial(EncodeDateSerial(table.year, month, 1) + day - 1).Month != month) {
        continue;  // 30 February and the like: blank columns
      }
      ++datesSeen;
      const TMoonDay moon = ComputeMoonDay(date, 12.0, table.lon, table.lat, table.zone, 0.0);
      std::vector<int> rises;
      std::vector<int> sets;
      for (int i = 0; i < moon.Count; ++i) {
        const TMoonCrossing& c = moon.Each[static_cast<size_t>(i)];
        const int minute = static_cast<int>(std::floor(c.Clock * 60.0 + 0.5));
        (c.Rising ? rises : sets).push_back(minute);
      }
      const std::string where = std::string(table.file) + " " + std::to_string(month) + "-" +
                                std::to_string(day);
      TallyEvents(usno.Rises, rises, where + " rise", t);
      TallyEvents(usno.Sets, sets, where + " set", t);
      if (usno.Above) {
        EXPECT_EQ(moon.Kind, TDayKind::AlwaysAbove) << where;
      }
      if (usno.Below) {
        EXPECT_EQ(moon.Kind, TDayKind::AlwaysBelow) << where;
      }
    }
    EXPECT_EQ(datesSeen, table.year % 4 == 0 ? 366 : 365) << table.file;
    std::printf("%s: %d compared, %d equal, %d off by one, %d worse, %d missing, %d extra\n",
                table.file, t.Compared, t.Equal, t.OffByOne, t.Worse, t.Missing, t.Extra);
    for (const std::string& note : t.Notes) {
      if (note.find("off by 1 min") == std::string::npos &&
          note.find("off by -1 min") == std::string::npos) {
        std::printf("  %s\n", note.c_str());
      }
    }
    if (table.current) {
      total.Compared += t.Compared;
      total.Equal += t.Equal;
    }
    total.OffByOne += t.OffByOne;
    total.Worse += t.Worse;
    total.Missing += t.Missing;
    total.Extra += t.Extra;
  }
  EXPECT_GE(total.Equal, 0.97 * total.Compared);
  EXPECT_EQ(total.Worse, 0);
  EXPECT_EQ(total.Missing, 0);
  EXPECT_EQ(total.Extra, 0);
}

// ---------------------------------------------------------------------------------------------
// The conventions: the upper limb on the horizon of the topocentric Moon. Each wrong convention
// moves the reference's rise by far more than the 2 s the comparisons above allow.

TEST(MoonConventions, RiseIsTheUpperLimbOfTheTopocentricMoon) {
  struct TWrong {
    const char* what;
    double levelDeg;            // the reference's level ...
    double semidiameterFactor;  // ... plus this many semidiameters
    bool geocentric;
    double minShiftSeconds;     // how far its rise lies from the model's at least
  };
  const TWrong wrongs[] = {
      {"the centre on the horizon", -34.0 / 60.0, 0.0, false, 40.0},
      {"the lower limb", -34.0 / 60.0, 1.0, false, 80.0},
      {"no parallax (geocentric altitude)", -34.0 / 60.0, -1.0, true, 120.0},
      {"no refraction", 0.0, -1.0, false, 80.0},
  };
  const TDayCase cases[] = {
      {{2024, 3, 14}, &kPlaces[1]},   // Greenwich
      {{2023, 8, 2}, &kPlaces[2]},    // Fredonia
      {{2031, 11, 20}, &kPlaces[3]},  // Sydney
  };
  for (const TDayCase& c : cases) {
    const TMoonDay day = ComputeMoonDay(c.date, 12.0, c.place->lon, c.place->lat, c.place->zone,
                                        0.0, TMoonOptions{c.place->elevation, 1010.0, 10.0});
    ASSERT_TRUE(day.HasRise) << c.place->name;
    const auto right = ReferenceDay(c, day, -34.0 / 60.0 - DipDeg(c.place->elevation), -1.0);
    auto riseOf = [](const reference::TErfaMoonDay& d) {
      for (const auto& x : d.Crossings) {
        if (x.Rising) return x.ClockHours;
      }
      return -1.0;
    };
    EXPECT_NEAR(day.Rise.Clock, riseOf(right), 2.0 / kSecondsPerHour) << c.place->name;
    for (const TWrong& w : wrongs) {
      const auto wrong = ReferenceDay(c, day, w.levelDeg, w.semidiameterFactor, w.geocentric);
      EXPECT_GT(std::fabs(day.Rise.Clock - riseOf(wrong)) * kSecondsPerHour, w.minShiftSeconds)
          << c.place->name << ": " << w.what;
    }
  }
}

// At the rise the centre stands at -(34' + s) - dip, s the topocentric semidiameter; the
// transit stands on the meridian (azimuth 0 or 180) at the day's highest topocentric altitude.
TEST(MoonConventions, EventsStandWhereTheirDefinitionsPutThem) {
  for (const double elevation : {0.0, 400.0}) {
    const TMoonOptions options{elevation, 1010.0, 10.0};
    const TMoonDay day = ComputeMoonDay({2025, 6, 9}, 12.0, 13.4, 52.5, 1.0, 1.0, options);
    ASSERT_GE(day.Count, 1);
    for (int i = 0; i < day.Count; ++i) {
      const TMoonCrossing& c = day.Each[static_cast<size_t>(i)];
      const TMoonPosition p = MoonPositionAt({2025, 6, 9}, c.Clock, 13.4, 52.5, 1.0, 1.0, options);
      EXPECT_NEAR(p.Horizontal.TrueAltitudeDeg, p.Horizontal.RiseAltitudeDeg, 1e-5);
      EXPECT_NEAR(c.TrueAltitudeDeg,
                  -(34.0 / 60.0 + p.Horizontal.SemidiameterDeg) - DipDeg(elevation), 1e-6);
      EXPECT_NEAR(c.AzimuthDeg, p.Horizontal.AzimuthDeg, 1e-4);
    }
    ASSERT_TRUE(day.HasTransit);
    const TMoonPosition t =
        MoonPositionAt({2025, 6, 9}, day.Transit.Clock, 13.4, 52.5, 1.0, 1.0, options);
    EXPECT_NEAR(t.Horizontal.HourAngleDeg, 0.0, 1e-4);
    EXPECT_NEAR(day.Transit.TrueAltitudeDeg, t.Horizontal.TrueAltitudeDeg, 1e-5);
    EXPECT_EQ(day.Transit.AzimuthDeg, 180.0);
    // Refracted as the Sun's altitudes are; none below the rise altitude.
    EXPECT_NEAR(day.Transit.AltitudeDeg - day.Transit.TrueAltitudeDeg,
                RefractionDeg(day.Transit.TrueAltitudeDeg, 1010.0, 10.0), 1e-9);
    const TMoonPosition below = MoonPositionAt({2025, 6, 9}, day.Transit.Clock + 12.4, 13.4, 52.5,
                                               1.0, 1.0, options);
    ASSERT_LT(below.Horizontal.TrueAltitudeDeg, below.Horizontal.RiseAltitudeDeg);
    EXPECT_EQ(below.Horizontal.AltitudeDeg, below.Horizontal.TrueAltitudeDeg);
  }
}

// The day's interpolation against one evaluation of the full chain at the same instants.
TEST(MoonDay, InterpolationFollowsTheFullChain) {
  double worst = 0;
  for (int k = 0; k < 200; ++k) {
    const TCivilDate date = DecodeDateSerial(EncodeDateSerial(1990, 1, 1) + 37 * k);
    const double clock = 24.0 * Walk(k);
    const TPlace& p = kPlaces[static_cast<size_t>(k) % std::size(kPlaces)];
    const TMoonOptions options{p.elevation, 1010.0, 10.0};
    const TMoonDay day = ComputeMoonDay(date, clock, p.lon, p.lat, p.zone, 0.0, options);
    const TMoonPosition full = MoonPositionAt(date, clock, p.lon, p.lat, p.zone, 0.0, options);
    worst = std::max(worst, std::fabs(day.At.Horizontal.TrueAltitudeDeg -
                                      full.Horizontal.TrueAltitudeDeg));
    EXPECT_NEAR(day.At.DistanceKm, full.DistanceKm, 5e-3);
  }
  std::printf("interpolated altitude: worst %.2e deg\n", worst);
  // Nutation from its expansion at noon and the quartic through five nodes: 0.02" found, a
  // hundredth of what moves a rise by a second.
  EXPECT_LT(worst, 2e-5);
}

// Consecutive dates: every rise and every set belongs to exactly one date, none lost or taken
// twice at midnight, in a zone with daylight saving hours.
TEST(MoonDay, ConsecutiveDatesHoldEachRiseOnce) {
  std::vector<double> rises;  // hours from the first date's midnight
  const double first = EncodeDateSerial(2026, 1, 1);
  for (int d = 0; d < 400; ++d) {
    const TCivilDate date = DecodeDateSerial(first + d);
    const TMoonDay day = ComputeMoonDay(date, 12.0, -74.0, 40.7, -5.0, 1.0);
    for (int i = 0; i < day.Count; ++i) {
      const TMoonCrossing& c = day.Each[static_cast<size_t>(i)];
      EXPECT_GE(c.Clock, 0.0);
      EXPECT_LT(c.Clock, 24.0);
      if (c.Rising) rises.push_back(24.0 * d + c.Clock);
    }
    EXPECT_LE(day.Count, 2);
  }
  for (size_t i = 1; i < rises.size(); ++i) {
    const double gap = rises[i] - rises[i - 1];
    EXPECT_GT(gap, 24.3) << i;
    EXPECT_LT(gap, 25.5) << i;
  }
  // About one rise a day less one a month.
  EXPECT_NEAR(static_cast<double>(rises.size()), 400.0 * 24.0 / 24.84, 2.0);
}

TEST(MoonDay, DaylightHoursShiftTheClockOnly) {
  const TMoonDay a = ComputeMoonDay({2026, 7, 1}, 12.0, -74.0, 40.7, -5.0, 1.0);
  const TMoonDay b = ComputeMoonDay({2026, 7, 1}, 12.0, -74.0, 40.7, -4.0, 0.0);
  ASSERT_EQ(a.Count, b.Count);
  for (int i = 0; i < a.Count; ++i) {
    EXPECT_DOUBLE_EQ(a.Each[static_cast<size_t>(i)].Clock, b.Each[static_cast<size_t>(i)].Clock);
  }
}

// The state of a date at 70 N through a year against the crossings the reference finds.
TEST(MoonDay, StatesAtHighLatitudeFollowTheCrossings) {
  int seen[8] = {};
  for (int d = 0; d < 365; d += 3) {
    const TCivilDate date = DecodeDateSerial(EncodeDateSerial(2023, 1, 1) + d);
    const TMoonDay day = ComputeMoonDay(date, 12.0, 0.0, 70.0, 0.0, 0.0);
    ++seen[static_cast<int>(day.Kind)];
    const double jd0 = JulianDayOf(date.Year, date.Month, date.Day, 0.0);
    const auto ref = reference::ErfaMoonDayOf(jd0, 0.0, day.DeltaTSeconds, 0.0, 70.0, 0.0,
                                              -34.0 / 60.0, -1.0, 0.1);
    ASSERT_EQ(static_cast<size_t>(day.Count), ref.Crossings.size()) << d;
    if (day.Count == 0) {
      const auto h = reference::ErfaMoonHorizontalAt(jd0, 0.0, day.DeltaTSeconds, 0.0, 70.0, 0.0);
      const bool above = h.TrueAltitudeDeg > -34.0 / 60.0 - h.SemidiameterDeg;
      EXPECT_EQ(day.Kind, above ? TDayKind::AlwaysAbove : TDayKind::AlwaysBelow) << d;
    }
  }
  EXPECT_GT(seen[static_cast<int>(TDayKind::AlwaysAbove)], 0);
  EXPECT_GT(seen[static_cast<int>(TDayKind::AlwaysBelow)], 0);
  EXPECT_GT(seen[static_cast<int>(TDayKind::RiseOnly)] + seen[static_cast<int>(TDayKind::SetOnly)],
            0);
}

// ---------------------------------------------------------------------------------------------
// Phases and light.

TEST(MoonPhases, QuartersAgainstTheReferenceElongation) {
  double worstSeconds = 0;
  double jd = JulianDayOf(2020, 1, 1, 0.0);
  const double end = JulianDayOf(2031, 1, 1, 0.0);
  int count = 0;
  for (int k = 0; jd < end; ++k) {
    const auto quarter = static_cast<TMoonQuarter>(k % 4);
    const double at = NextMoonQuarter(jd, quarter);
    const double jd0 = std::floor(at - 0.5) + 0.5;
    const double deltaT = DeltaTSeconds(DecimalYear(at));
    const double e = reference::ErfaMoonElongationDeg(jd0, at - jd0, deltaT);
    // The elongation grows by about 0.00014 degrees a second.
    const double seconds = WrapDeg180(e - 90.0 * (k % 4)) / (360.0 / 29.53 / kSecondsPerDay);
    worstSeconds = std::max(worstSeconds, std::fabs(seconds));
    EXPECT_LT(std::fabs(seconds), 30.0) << k;
    jd = at + 3.0;
    ++count;
  }
  std::printf("quarters 2020-2030: %d, worst %.2f s from the reference's elongation\n", count,
              worstSeconds);
  EXPECT_GT(count, 500);
}

TEST(MoonPhases, NextAndPreviousBracketTheInstant) {
  const double jd = JulianDayOf(2026, 3, 10, 6.0);
  for (int q = 0; q < 4; ++q) {
    const auto quarter = static_cast<TMoonQuarter>(q);
    const double next = NextMoonQuarter(jd, quarter);
    const double previous = PreviousMoonQuarter(jd, quarter);
    EXPECT_GE(next, jd);
    EXPECT_LE(previous, jd);
    EXPECT_NEAR(next - previous, 29.53, 0.4);
    EXPECT_NEAR(NextMoonQuarter(next, quarter), next, 1e-9);
  }
  const double newMoon = PreviousMoonQuarter(jd, TMoonQuarter::New);
  EXPECT_NEAR(MoonAgeDays(newMoon + 3.25), 3.25, 1e-9);
  EXPECT_NEAR(MoonAgeDays(newMoon), 0.0, 1e-9);
}

TEST(MoonPhases, IlluminatedFractionAgainstTheReferencePhaseAngle) {
  double worst = 0;
  for (int k = 0; k < 500; ++k) {
    const TErfaInstant t = InstantOf(k, 500, 1900, 2100);
    const TMoonLight light = MoonLightAt(t.Jd0 + t.Fraction, t.DeltaT);
    const double i = reference::ErfaMoonPhaseAngleDeg(t.Jd0, t.Fraction, t.DeltaT);
    const double fraction = 0.5 * (1.0 + std::cos(i * 3.14159265358979323846 / 180.0));
    worst = std::max(worst, std::fabs(light.IlluminatedFraction - fraction));
  }
  std::printf("illuminated fraction: worst %.2e\n", worst);
  EXPECT_LT(worst, 0.001);
}

// A principal phase names its date, in the zone whose date it falls on; the dates around it
// take the name of their elongation.
TEST(MoonPhases, PrincipalPhaseNamesTheDateItFallsOn) {
  const double full = NextMoonQuarter(JulianDayOf(2024, 1, 20, 0.0), TMoonQuarter::Full);
  for (const double zone : {-9.0, 0.0, 5.5, 12.0}) {
    const double local = full + zone / 24.0;
    const TCivilDate date = DecodeDateSerial(std::floor(local - 0.5) + 0.5 - 2415018.5);
    const auto on = MoonQuarterOnDate(date, zone, 0.0);
    ASSERT_TRUE(on.has_value()) << zone;
    EXPECT_EQ(on->Quarter, TMoonQuarter::Full);
    EXPECT_NEAR(on->JulianDayUt, full, 1e-8);
    EXPECT_NEAR(on->Clock, (local - (std::floor(local - 0.5) + 0.5)) * 24.0, 1e-6);
    EXPECT_EQ(MoonPhaseOnDate(date, 0.5, zone, 0.0), TMoonPhase::Full);
    EXPECT_EQ(MoonPhaseOnDate(date, 23.5, zone, 0.0), TMoonPhase::Full);
    const double serial = EncodeDateSerial(date.Year, date.Month, date.Day);
    EXPECT_FALSE(MoonQuarterOnDate(DecodeDateSerial(serial - 1), zone, 0.0).has_value());
    EXPECT_EQ(MoonPhaseOnDate(DecodeDateSerial(serial - 1), 12.0, zone, 0.0),
              TMoonPhase::WaxingGibbous);
    EXPECT_EQ(MoonPhaseOnDate(DecodeDateSerial(serial + 1), 12.0, zone, 0.0),
              TMoonPhase::WaningGibbous);
  }
}

// The one call of a date's phase agrees with its parts.
TEST(MoonPhases, LightOnDateGathersTheParts) {
  for (const TCivilDate date : {TCivilDate{2024, 1, 25}, TCivilDate{2024, 1, 28}}) {
    const TMoonPhaseOnDate p = MoonLightOnDate(date, 12.0, -5.0, 0.0);
    const double jd = JulianDayOf(date.Year, date.Month, date.Day, 17.0);
    EXPECT_NEAR(p.JulianDayUt, jd, 1e-9);
    const TMoonLight light = MoonLightAt(jd, DeltaTSeconds(DecimalYear(jd)));
    EXPECT_NEAR(p.Light.IlluminatedFraction, light.IlluminatedFraction, 1e-9);
    EXPECT_NEAR(p.AgeDays, MoonAgeDays(jd), 1e-9);
    EXPECT_EQ(p.Phase, MoonPhaseOnDate(date, 12.0, -5.0, 0.0));
    EXPECT_EQ(p.Quarter.has_value(), MoonQuarterOnDate(date, -5.0, 0.0).has_value());
  }
  // The full moon of 2024 January 25 (17:54 UT) names its date; three days on it wanes.
  EXPECT_EQ(MoonLightOnDate({2024, 1, 25}, 12.0, -5.0, 0.0).Phase, TMoonPhase::Full);
  EXPECT_EQ(MoonLightOnDate({2024, 1, 28}, 12.0, -5.0, 0.0).Phase, TMoonPhase::WaningGibbous);
  EXPECT_GT(MoonLightOnDate({2024, 1, 25}, 12.0, -5.0, 0.0).Light.IlluminatedFraction, 0.99);
}

TEST(MoonPhases, NamesOfTheElongation) {
  struct TCase {
    double elongation;
    TMoonPhase phase;
    const char* name;
  };
  const TCase cases[] = {
      {0.0, TMoonPhase::New, "new"},
      {45.0, TMoonPhase::WaxingCrescent, "waxing crescent"},
      {90.0, TMoonPhase::FirstQuarter, "first quarter"},
      {135.0, TMoonPhase::WaxingGibbous, "waxing gibbous"},
      {180.0, TMoonPhase::Full, "full"},
      {200.0, TMoonPhase::WaningGibbous, "waning gibbous"},
      {270.0, TMoonPhase::LastQuarter, "last quarter"},
      {359.9, TMoonPhase::WaningCrescent, "waning crescent"},
      {360.0, TMoonPhase::New, "new"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PhaseOfElongation(c.elongation), c.phase) << c.elongation;
    EXPECT_STREQ(MoonPhaseName(PhaseOfElongation(c.elongation)), c.name) << c.elongation;
  }
  EXPECT_STREQ(MoonQuarterName(TMoonQuarter::New), "new_moon");
  EXPECT_STREQ(MoonQuarterName(TMoonQuarter::LastQuarter), "last_quarter");
}

// ---------------------------------------------------------------------------------------------
// Inputs.

TEST(MoonInputs, BadInputsRaiseTheSystemsErrors) {
  using testing::MessageOf;
  const double nan = std::nan("");
  EXPECT_EQ(MessageOf([&] { ComputeMoonDay({2024, 1, 1}, 12, nan, 0, 0, 0); }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf([&] { ComputeMoonDay({2024, 1, 1}, 12, 0, 0, 0, 0, {nan, 1010, 10}); }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf([&] { ComputeMoonDay({2024, 1, 1}, 12, 0, 0, 0, 0, {0, 1010, -300}); }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf([&] { ComputeMoonDay({2024, 1, 1}, 1e7, 0, 0, 0, 0); }),
            "Floating point overflow");
  EXPECT_EQ(MessageOf([&] { ComputeMoonDay({2024, 2, 30}, 12, 0, 0, 0, 0); }),
            MessageOf([] { EncodeDateSerial(2024, 2, 30); }));
  EXPECT_EQ(MessageOf([&] { MoonQuarterOnDate({2024, 13, 1}, 0, 0); }),
            MessageOf([] { EncodeDateSerial(2024, 13, 1); }));
  EXPECT_EQ(MessageOf([&] { NextMoonQuarter(nan, TMoonQuarter::Full); }),
            "Invalid floating point operation");
}

// A latitude beyond 90 continues over the pole, as the Sun's observer does.
TEST(MoonInputs, LatitudeBeyondThePoleContinuesOverIt) {
  const TMoonDay a = ComputeMoonDay({2024, 5, 1}, 12, 10.0, 100.0, 0, 0);
  const TMoonDay b = ComputeMoonDay({2024, 5, 1}, 12, -170.0, 80.0, 0, 0);
  EXPECT_EQ(a.Count, b.Count);
  EXPECT_NEAR(a.At.Horizontal.TrueAltitudeDeg, b.At.Horizontal.TrueAltitudeDeg, 1e-9);
}

}  // namespace
}  // namespace zenthra
