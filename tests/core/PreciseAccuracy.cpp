// SPDX-License-Identifier: MIT
// zenthra-accuracy: the precise model against ERFA over the full grid, printed as the Markdown
// that docs/accuracy.md holds, with the published worked examples beside it.
//
//   zenthra-accuracy [--first-year Y] [--last-year Y] [--day-step D] [--places N]
//                    [--max-latitude DEG]
//
// Defaults: 1900 to 2100, every 7th day, 3 places a date, latitudes within 65 degrees.
// Exits 1 when an event exists on one side only (away from the window's ends).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/PreciseSun.h"
#include "tests/core/PreciseComparison.h"

namespace {

using zenthra::reference::TComparisonGrid;

bool ReadArgs(int argc, char** argv, TComparisonGrid& grid) {
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (i + 1 >= argc) return false;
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
  const THorizontal spaView = HorizontalOf(spa, -105.1786, 39.742476, 820.0, 11.0);
  const struct {
    const char* quantity;
    const char* published;
    double model;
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
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  TComparisonGrid grid;
  grid.PlacesPerDate = 3;
  if (!ReadArgs(argc, argv, grid)) {
    std::fprintf(stderr,
                 "usage: zenthra-accuracy [--first-year Y] [--last-year Y] [--day-step D] "
                 "[--places N] [--max-latitude DEG]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const zenthra::reference::TComparison c = zenthra::reference::CompareWithErfa(grid);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  PrintExamples();
  std::printf("## Against ERFA\n\n");
  std::printf("Grid: %d to %d, every %d days, %d places a date within %.1f degrees of the "
              "equator: %d place-dates (%.0f s).\n\n",
              grid.FirstYear, grid.LastYear, grid.DayStep, grid.PlacesPerDate,
              grid.MaxAbsLatitudeDeg, c.Samples, seconds);
  std::printf("%s\n", zenthra::reference::MarkdownTable(c).c_str());
  std::printf("Events found on one side only: %zu; within 5 s of midnight (either date is "
              "right within the error): %d.\n",
              c.Mismatches.size(), c.BoundaryMismatches);
  for (const std::string& m : c.Mismatches) std::printf("- %s\n", m.c_str());
  std::printf("\nWhere each event's largest difference lies (the reference's clock time):\n\n");
  for (const zenthra::reference::TDifferences* d : c.All()) {
    if (d->Event && !d->Values.empty()) {
      std::printf("- %s: %.3f s, %s\n", d->Name.c_str(), d->WorstValue, d->WorstAt.c_str());
    }
  }
  return c.Mismatches.empty() ? 0 : 1;
}
