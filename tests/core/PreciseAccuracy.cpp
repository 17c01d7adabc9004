// SPDX-License-Identifier: MIT
// zenthra-accuracy: the precise model against ERFA over the full grid, printed as the Markdown
// that docs/accuracy.md holds, with the published worked examples beside it and the sunrise and
// sunset of an observer above the surrounding level.
//
//   zenthra-accuracy [--first-year Y] [--last-year Y] [--day-step D] [--places N]
//                    [--max-latitude DEG]
//
// Defaults: 1900 to 2100, every 7th day, 3 places a date, latitudes within 65 degrees.
// Exits 1 when an event exists on one side only (away from the window's ends).
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/PreciseSun.h"
#include "tests/core/ErfaSun.h"
#include "tests/core/PreciseComparison.h"

namespace {

using zenthra::reference::TComparisonGrid;

constexpr double kSecondsPerHour = 3600.0;

// Options come as name and value pairs, so a name without a value or an unknown name gives false.
// Fields not named keep what the caller put in the grid, and a repeated option takes its last
// value.
bool ReadArgs(int argc, char** argv, TComparisonGrid& grid) {
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (i + 1 >= argc) return false;
    // Steps over the value, so that the loop's own increment lands on the next name.
    const char* value = argv[++i];
    if (std::strcmp(name, "--first-year") == 0) {
      grid.FirstYear = std::atoi(value);
    } else if (std::strcmp(name, "--last-year") == 0) {
      grid.LastYear = std::atoi(value);
    } else if (std::strcmp(name, "--day-step") == 0) {
      grid.DayStep = std::atoi(value);
    } else if (std::strcmp(name, "--places") == 0) {
      grid.PlacesPerDate = std::atoi(value);
    } else if (std::strcmp(name, "--max-latitude") == 0) {
      grid.MaxAbsLatitudeDeg = std::atof(value);
    } else {
      return false;
    }
  }
  // The comparison loop advances by DayStep, so 0 would keep it on one date for ever. atoi returns
  // 0 for text without a number, so such a step or place count is turned down here too.
  return grid.DayStep > 0 && grid.PlacesPerDate > 0 && grid.FirstYear <= grid.LastYear;
}

// The published worked examples, the model's values beside them.
void PrintExamples() {
  using namespace zenthra;
  std::printf("## Worked examples\n\n");
  std::printf("| example | quantity | published | model |\n|---|---|---|---|\n");
  // NREL SPA report: 17 October 2003, 12:30:30 at zone -7, Delta T 67 s.
  const TApparentSun spa =
      ApparentSunAt(JulianDayOf(2003, 10, 17, 19.0 + 30.0 / 60.0 + 30.0 / 3600.0), 67.0);
  // Longitudes are positive to the east, hence the minus. The instant above is 12:30:30 plus 7
  // hours, 19:30:30 UT or 0.812847 of a day, which added to 2452929.5 gives the published Julian
  // Day 2452930.312847.
  const THorizontal spaView = HorizontalOf(spa, -105.1786, 39.742476, 820.0, 11.0);
  const struct {
    const char* quantity;
    // Kept as text so that the published digits are printed exactly as given, trailing zeros
    // included.
    const char* published;
    double model;
    // Matches the number of decimals in the published text, so the two columns can be compared
    // digit by digit.
    int decimals;
  } spaRows[] = {
      {"Julian Day", "2452930.312847", spa.JulianDay, 6},
      {"L (deg)", "24.0182616917", spa.EarthLongitudeDeg, 10},
      {"B (deg)", "-0.0001011219", spa.EarthLatitudeDeg, 10},
      {"R (AU)", "0.9965422974", spa.RadiusAu, 10},
      {"delta psi (deg)", "-0.00399840", spa.NutationLongitudeDeg, 8},
      {"delta epsilon (deg)", "0.00166657", spa.NutationObliquityDeg, 8},
      {"epsilon (deg)", "23.440465", spa.TrueObliquityDeg, 6},
      {"lambda (deg)", "204.0085519281", spa.ApparentLongitudeDeg, 10},
      {"alpha (deg)", "202.22741", spa.RightAscensionDeg, 5},
      {"delta (deg)", "-9.31434", spa.DeclinationDeg, 5},
      {"topocentric zenith angle (deg)", "50.11162", 90.0 - spaView.AltitudeDeg, 5},
      {"topocentric azimuth (deg)", "194.34024", spaView.AzimuthDeg, 5},
  };
  for (const auto& r : spaRows) {
    // The precision for %.*f is an int argument that must come just before its value.
    std::printf("| NREL SPA, 2003-10-17 | %s | %s | %.*f |\n", r.quantity, r.published,
                r.decimals, r.model);
  }
  // Meeus, 1992 October 13.0 TD (Delta T 0 turns the UT argument into TD).
  const TApparentSun meeus = ApparentSunAt(2448908.5, 0.0);
  std::printf("| Meeus 25.b, 1992-10-13 0h TD | apparent alpha (deg) | 198.378178 | %.6f |\n",
              meeus.RightAscensionDeg);
  std::printf("| Meeus 25.b, 1992-10-13 0h TD | apparent delta (deg) | -7.783871 | %.6f |\n",
              meeus.DeclinationDeg);
  std::printf("| Meeus 28.a, 1992-10-13 0h TD | equation of time (min) | 13.70940 | %.5f |\n",
              meeus.EqOfTimeMin);
  // USNO's example for Orlando, Florida, 7 November 2021 in UT, the minutes cut.
  const std::array<double, 2> deepLevels = {kNauticalTwilightAltitudeDeg,
                                            kAstronomicalTwilightAltitudeDeg};
  // Filled in the order of deepLevels: deep[0] is nautical and deep[1] astronomical twilight. The
  // rows below rely on that order. Civil twilight comes with the result itself.
  std::array<TCrossings, 2> deep;
  TPreciseOptions options;
  options.LevelsDeg = deepLevels;
  const TPreciseSun orlando =
      ComputePreciseSun({2021, 11, 7}, 12.0, -81.4, 28.5, 0.0, 0.0, options, deep);
  const struct {
    const char* quantity;
    const char* published;
    double clock;
  } usnoRows[] = {
      {"begin astronomical twilight (UT)", "10:21", deep[1].RiseClock},
      {"begin nautical twilight (UT)", "10:49", deep[0].RiseClock},
      {"begin civil twilight (UT)", "11:17", orlando.Civil.RiseClock},
      {"end civil twilight (UT)", "23:00", orlando.Civil.SetClock},
      {"end nautical twilight (UT)", "23:28", deep[0].SetClock},
      {"end astronomical twilight (UT)", "23:56", deep[1].SetClock},
  };
  for (const auto& r : usnoRows) {
    // The minute cut as USNO cuts it, the model's seconds beside it to a tenth (cut too).
    const long tenths = static_cast<long>(r.clock * kSecondsPerHour * 10.0);
    // A minute has 600 tenths of a second. A clock of 10.359375 h is 372937.5 tenths, cut to
    // 372937; that is 621 whole minutes, or 10:21, with 337 tenths left, printed as 33.7 seconds.
    const long minutes = tenths / 600;
    std::printf("| USNO, Orlando 28.5 N 81.4 W, 2021-11-07 | %s | %s | "
                "%02ld:%02ld (%02ld:%02ld:%02ld.%ld) |\n",
                r.quantity, r.published, minutes / 60, minutes % 60, minutes / 60, minutes % 60,
                tenths % 600 / 10, tenths % 10);
  }
  std::printf("\n");
}

// An eye above the surrounding level: its sunrise and sunset where the sun's centre stands at
// HorizonAltitudeDeg(elevation), against the sea-level ones and ERFA's crossings of that altitude.
void PrintElevations() {
  using namespace zenthra;
  using zenthra::reference::TErfaCrossing;
  constexpr double kLatDeg = 52.0;
  constexpr double kLonDeg = 0.0;
  // Finer than the one hour step the full grid uses, which is affordable for these few days.
  constexpr double kSampleHours = 0.1;
  // The order must match the table's header, which names 20 March before 21 June.
  const TCivilDate dates[] = {{2025, 3, 20}, {2025, 6, 21}};
  std::printf("## An observer above the surrounding level\n\n");
  std::printf("At %.0f N, %.0f E, in UT: how much earlier the sun rises and later it sets for an "
              "eye at the given height, and the largest difference of those four times from "
              "ERFA's crossings of the same altitude.\n\n",
              kLatDeg, kLonDeg);
  std::printf("| elevation (m) | dip (') | sunrise altitude (deg) | 20 March: sunrise earlier "
              "(s) | sunset later (s) | 21 June: sunrise earlier (s) | sunset later (s) | "
              "against ERFA, max (s) |\n|---|---|---|---|---|---|---|---|\n");
  // Computed once with default options. Each row measures its shifts from these, and also takes
  // their Delta T for the reference.
  TPreciseSun seaLevel[2];
  for (size_t i = 0; i < 2; ++i) {
    seaLevel[i] = ComputePreciseSun(dates[i], 12.0, kLonDeg, kLatDeg, 0.0, 0.0);
  }
  for (const double metres : {0.0, 100.0, 1000.0, 3000.0}) {
    TPreciseOptions options;
    // The same altitude goes to the model here and to ERFA below, so the last column compares two
    // searches for one crossing and does not test the horizon formula itself.
    options.HorizonDeg = HorizonAltitudeDeg(metres);
    options.PressureHpa = StandardPressureHpa(metres);
    // The dip grows with the square root of the height, so 1000 m gives about 3.16 times the dip
    // of 100 m.
    const double dipArcmin = kHorizonDipArcminPerRootMetre * std::sqrt(metres);
    std::printf("| %.0f | %.1f | %.4f |", metres, dipArcmin, options.HorizonDeg);
    double worstS = 0;
    bool sameEvents = true;
    for (size_t i = 0; i < 2; ++i) {
      // The empty last argument goes with options that ask for no extra levels; only Horizon is
      // used here.
      const TCrossings h =
          ComputePreciseSun(dates[i], 12.0, kLonDeg, kLatDeg, 0.0, 0.0, options, {}).Horizon;
      const TCrossings& sea = seaLevel[i].Horizon;
      // Subtracted in opposite directions so that both columns are positive when the raised eye
      // sees a longer day.
      std::printf(" %.1f | %.1f |", (sea.RiseClock - h.RiseClock) * kSecondsPerHour,
                  (h.SetClock - sea.SetClock) * kSecondsPerHour);
      const std::array<double, 1> altitude = {options.HorizonDeg};
      // The offset is 0 because the clocks are in UT. Passing the model's Delta T keeps a
      // difference in that estimate out of the comparison.
      const reference::TErfaDay ref = reference::ErfaDayOf(
          JulianDayOf(dates[i].Year, dates[i].Month, dates[i].Day, 0.0), 0.0,
          seaLevel[i].DeltaTSeconds, kLonDeg, kLatDeg, altitude, kSampleHours);
      const std::vector<TErfaCrossing>& c = ref.Levels[0];
      // Both sides must have one rise followed by one set. The size is tested first because the
      // later terms index c[0] and c[1]. A day that fails leaves the row without a maximum, though
      // its shifts are already printed.
      if (c.size() != 2 || !c[0].Rising || c[1].Rising || h.Count != 2) {
        sameEvents = false;
        continue;
      }
      // Runs over both dates and both events, so the row ends with the largest of four
      // differences.
      worstS = std::fmax(worstS, std::fabs(h.RiseClock - c[0].ClockHours) * kSecondsPerHour);
      worstS = std::fmax(worstS, std::fabs(h.SetClock - c[1].ClockHours) * kSecondsPerHour);
    }
    if (!sameEvents) {
      // Fills the row's last cell and closes it, so the table keeps its shape.
      std::printf(" events differ |\n");
      continue;
    }
    std::printf(" %.3f |\n", worstS);
  }
  std::printf("\n");
}

}  // namespace

// The comparison runs before anything is printed, and its time is the one reported. Markdown goes
// to stdout and the usage text to stderr, so redirected output holds the report alone. Bad
// arguments exit with 2, which keeps them distinct from the 1 of a mismatch.
int main(int argc, char** argv) {
  TComparisonGrid grid;
  // Set before the arguments are read, so that --places can still override it.
  grid.PlacesPerDate = 3;
  if (!ReadArgs(argc, argv, grid)) {
    std::fprintf(stderr,
                 "usage: zenthra-accuracy [--first-year Y] [--last-year Y] [--day-step D] "
                 "[--places N] [--max-latitude DEG]\n");
    return 2;
  }
  // A steady clock, so that a change of the system time during a long run cannot distort the
  // figure.
  const auto start = std::chrono::steady_clock::now();
  const zenthra::reference::TComparison c = zenthra::reference::CompareWithErfa(grid);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  PrintExamples();
  PrintElevations();
  std::printf("## Against ERFA\n\n");
  std::printf("Grid: %d to %d, every %d days, %d places a date within %.1f degrees of the "
              "equator: %d place-dates (%.0f s).\n\n",
              grid.FirstYear, grid.LastYear, grid.DayStep, grid.PlacesPerDate,
              grid.MaxAbsLatitudeDeg, c.Samples, seconds);
  std::printf("%s\n", zenthra::reference::MarkdownTable(c).c_str());
  // Boundary cases are only counted here; they are not listed and do not affect the exit code.
  std::printf("Events found on one side only: %zu; within 5 s of midnight (either date is "
              "right within the error): %d.\n",
              c.Mismatches.size(), c.BoundaryMismatches);
  for (const std::string& m : c.Mismatches) std::printf("- %s\n", m.c_str());
  std::printf("\nWhere each event's largest difference lies (the reference's clock time):\n\n");
  for (const zenthra::reference::TDifferences* d : c.All()) {
    // WorstAt is set only where events are compared in CompareEvent, so other quantities have no
    // place to print, nor does an event that was not found on both sides.
    if (d->Event && !d->Values.empty()) {
      std::printf("- %s: %.3f s, %s\n", d->Name.c_str(), d->WorstValue, d->WorstAt.c_str());
    }
  }
  return c.Mismatches.empty() ? 0 : 1;
}
