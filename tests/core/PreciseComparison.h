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
// a daylight hour on every third place and an instant spread over the day.
struct TComparisonGrid {
  int FirstYear = 1900;
  int LastYear = 2100;
  int DayStep = 7;
  int PlacesPerDate = 1;
  double MaxAbsLatitudeDeg = 65.0;
};

// The absolute differences, model minus reference, of one quantity over the grid.
struct TDifferences {
  std::string Name;
  std::string Unit;
  std::vector<double> Values;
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
  TDifferences Sunrise{"sunrise", "s", {}};
  TDifferences Sunset{"sunset", "s", {}};
  TDifferences CivilDawn{"civil dawn", "s", {}};
  TDifferences CivilDusk{"civil dusk", "s", {}};
  TDifferences Transit{"transit (solar noon)", "s", {}};
  TDifferences RiseSetAzimuth{"azimuth at sunrise and sunset", "deg", {}};
  // Events one side finds and the other does not, except those within a few seconds of the
  // window's ends (where either side may put an event a hair into the neighbouring date).
  std::vector<std::string> Mismatches;
  int BoundaryMismatches = 0;

  std::vector<const TDifferences*> All() const;
};

TComparison CompareWithErfa(const TComparisonGrid& grid);

// A Markdown table of every quantity: median, 95th percentile and maximum.
std::string MarkdownTable(const TComparison& c);

}  // namespace zenthra::reference
