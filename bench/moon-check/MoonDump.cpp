// SPDX-License-Identifier: MIT
// zenthra-moon-dump: the moon's model at full precision, for scripts/moon-check to set beside
// another ephemeris. Reads requests from standard input, one a line, and answers each with
// lines of whitespace-separated fields (clock hours and Julian Days in UT, angles in degrees):
//
//   day Y M D LON LAT    every rise and set of the UT date (ComputeMoonDay, elevation 0) and its
//                        upper transit: "rise|set|transit Y-M-D CLOCK AZIMUTH TRUE_ALTITUDE"
//   at Y M D CLOCK LON LAT
//                        the moon then as the report shows it (MoonNowAt, UT clock, elevation 0):
//                        "at TRUE_ALTITUDE REFRACTED_ALTITUDE AZIMUTH ILLUMINATED_FRACTION"
//   quarters JD0 JD1     every principal phase from JD0 to JD1: "quarter Q JD" (Q 0 new, 1 first
//                        quarter, 2 full, 3 last quarter)
//   deltat JD0 JD1 STEP  Delta T every STEP days: "deltat JD SECONDS"
//
// A request it cannot read ends the program with status 2.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/DeltaT.h"
#include "core/Moon.h"
#include "core/MoonNow.h"

namespace {

using namespace zenthra;

// The decimal year of a Julian Day (UT), as the moon's model reads Delta T.
double DecimalYearOf(double jd) {
  constexpr double kJ2000NewYearJd = 2451544.5;
  constexpr double kDaysPerGregorianYear = 365.2425;
  return 2000.0 + (jd - kJ2000NewYearJd) / kDaysPerGregorianYear;
}

void DumpDay(const TCivilDate& date, double lon, double lat) {
  const TMoonDay day = ComputeMoonDay(date, 12.0, lon, lat, 0.0, 0.0);
  for (int32_t i = 0; i < day.Count; ++i) {
    const TMoonCrossing& c = day.Each[static_cast<size_t>(i)];
    std::printf("%s %04d-%02d-%02d %.9f %.6f %.6f\n", c.Rising ? "rise" : "set", date.Year,
                date.Month, date.Day, c.Clock, c.AzimuthDeg, c.TrueAltitudeDeg);
  }
  if (day.HasTransit) {
    std::printf("transit %04d-%02d-%02d %.9f %.6f %.6f\n", date.Year, date.Month, date.Day,
                day.Transit.Clock, day.Transit.AzimuthDeg, day.Transit.TrueAltitudeDeg);
  }
}

void DumpAt(const TCivilDate& date, double clock, double lon, double lat) {
  const TMoonNow now = MoonNowAt(date, clock, lon, lat, 0.0, TMoonOptions{});
  const TMoonHorizontal& h = now.Position.Horizontal;
  std::printf("at %.9f %.9f %.9f %.9f\n", h.TrueAltitudeDeg, h.AltitudeDeg, h.AzimuthDeg,
              now.Illumination);
}

void DumpQuarters(double jd0, double jd1) {
  // The four phases in turn from the first after jd0: each next one at least six days on.
  constexpr double kLeastDaysApart = 6.0;
  double from = jd0;
  while (true) {
    double best = 0;
    int32_t bestQuarter = -1;
    for (int32_t q = 0; q < 4; ++q) {
      const double jd = NextMoonQuarter(from, static_cast<TMoonQuarter>(q));
      if (bestQuarter < 0 || jd < best) {
        best = jd;
        bestQuarter = q;
      }
    }
    if (best > jd1) return;
    std::printf("quarter %d %.9f\n", bestQuarter, best);
    from = best + kLeastDaysApart;
  }
}

bool Answer(const std::string& line) {
  std::istringstream in(line);
  std::string what;
  if (!(in >> what)) return true;
  if (what == "day" || what == "at") {
    TCivilDate date;
    double clock = 0;
    double lon = 0;
    double lat = 0;
    if (!(in >> date.Year >> date.Month >> date.Day)) return false;
    if (what == "at" && !(in >> clock)) return false;
    if (!(in >> lon >> lat)) return false;
    if (what == "day") DumpDay(date, lon, lat);
    else DumpAt(date, clock, lon, lat);
    return true;
  }
  if (what == "quarters") {
    double jd0 = 0;
    double jd1 = 0;
    if (!(in >> jd0 >> jd1)) return false;
    DumpQuarters(jd0, jd1);
    return true;
  }
  if (what == "deltat") {
    double jd0 = 0;
    double jd1 = 0;
    double step = 0;
    if (!(in >> jd0 >> jd1 >> step) || !(step > 0)) return false;
    for (double jd = jd0; jd <= jd1; jd += step) {
      std::printf("deltat %.6f %.6f\n", jd, DeltaTSeconds(DecimalYearOf(jd)));
    }
    return true;
  }
  return false;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    try {
      if (!Answer(line)) {
        std::fprintf(stderr, "zenthra-moon-dump: cannot read: %s\n", line.c_str());
        return 2;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zenthra-moon-dump: %s: %s\n", line.c_str(), e.what());
      return 1;
    }
  }
  return 0;
}
