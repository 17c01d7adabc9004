// SPDX-License-Identifier: MIT
// The precise model against the ERFA reference over a grid of dates and places: the short grid
// runs in the test binary, the full one in the accuracy program (docs/accuracy.md).
#pragma once

#include <string>
#include <vector>

namespace zenthra::reference {

// Dates from 1 January of FirstYear to 31 December of LastYear, every DayStep days; each date
// seen from PlacesPerDate places spread over latitudes within MaxAbsLatitudeDeg and all
// longitudes (a low-discrepancy walk), each with the zone of its longitude to the half hour,
// a daylight hour on every third place and an instant spread over the day. Nautical and
// astronomical twilight are compared at the places within MaxAbsDeepTwilightLatitudeDeg.
struct TComparisonGrid {
  int FirstYear = 1900;
  int LastYear = 2100;
  int DayStep = 7;
  int PlacesPerDate = 1;
  double MaxAbsLatitudeDeg = 65.0;
  double MaxAbsDeepTwilightLatitudeDeg = 60.0;
};

// The absolute differences, model minus reference, of one quantity over the grid; for an
// event, also how often one side alone has it (away from the window's ends).
struct TDifferences {
  std::string Name;
  std::string Unit;
  std::vector<double> Values;
  bool Event = false;
  int ModelOnly = 0;      // the model finds the event, the reference does not
  int ReferenceOnly = 0;  // the reference finds it, the model does not
  std::string WorstAt{};  // the place, date and clock time of the largest difference
  double WorstValue = 0;  // that difference
  double Median() const;
  double Percentile95() const;
  double Max() const;
};

struct TComparison {
  int Samples = 0;                   // place-dates compared
  TDifferences RightAscension{"apparent right ascension", "deg", {}};
  TDifferences Declination{"apparent declination", "deg", {}};
  TDifferences EquationOfTime{"equation of time", "s", {}};
  TDifferences Altitude{"true altitude at an instant", "deg", {}};
  TDifferences Azimuth{"azimuth at an instant (altitude below 85)", "deg", {}};
  TDifferences DayAltitude{"true altitude, the day's interpolation", "deg", {}};
  TDifferences Sunrise{"sunrise", "s", {}, true};
  TDifferences Sunset{"sunset", "s", {}, true};
  TDifferences CivilDawn{"civil dawn", "s", {}, true};
  TDifferences CivilDusk{"civil dusk", "s", {}, true};
  TDifferences NauticalDawn{"nautical dawn (-12)", "s", {}, true};
  TDifferences NauticalDusk{"nautical dusk (-12)", "s", {}, true};
  TDifferences AstronomicalDawn{"astronomical dawn (-18)", "s", {}, true};
  TDifferences AstronomicalDusk{"astronomical dusk (-18)", "s", {}, true};
  TDifferences Transit{"transit (solar noon)", "s", {}, true};
  TDifferences RiseSetAzimuth{"azimuth at sunrise and sunset", "deg", {}};
  // Events one side finds and the other does not, except those within a few seconds of the
  // window's ends (where either side may put an event a hair into the neighbouring date).
  std::vector<std::string> Mismatches;
  int BoundaryMismatches = 0;

  std::vector<const TDifferences*> All() const;
};

TComparison CompareWithErfa(const TComparisonGrid& grid);

// A Markdown table of every quantity: median, 95th percentile and maximum, and for the events
// how often one side alone found one.
std::string MarkdownTable(const TComparison& c);

}  // namespace zenthra::reference
