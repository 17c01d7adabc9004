// SPDX-License-Identifier: MIT
// The sun-path diagram: the sky seen from the place, the sun's path on the 21st of each month
// (the solstices' and equinoxes' months set apart), the hour lines (where the sun stands at each
// whole hour of the clock through the year: the analemma's figure-eight), the picked date's path
// with its hourly marks and the sun at the entered instant, in one of two projections:
//
// - polar: equidistant in altitude, 90 degrees at the centre to the horizon at the rim,
//   azimuth around it as on a plan (north up, east to the right);
// - cylindrical: azimuth across (south in the middle for a place north of the equator, north in
//   the middle south of it, as one faces the noon sun), altitude up.
//
// Positions are the precise model's apparent (refracted) ones, each one series evaluation
// (TSunNeeds::PositionOnly); the hour lines and the hourly marks are whole hours of the picked
// date's clock at its noon (its offset, daylight saving included), the one clock of the chart.
//
// With the moon (TChartRequest::Moon): the moon's path through the picked date in the same
// clock, its topocentric apparent place (MoonPositionAt, core/Moon.h, refracted as the sun's)
// every 10 minutes, and the moon at the entered instant with its phase and lit fraction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/ChartCanvas.h"
#include "chart/ChartFrame.h"
#include "chart/ChartRequest.h"
#include "core/DateSerial.h"
#include "core/Moon.h"

namespace zenthra {

// A direction in the sky: azimuth clockwise from north, 0 to 360, and apparent altitude.
struct TSkyPoint {
  double AzimuthDeg = 0;
  double AltitudeDeg = 0;
};
// A stretch of a path above the horizon, in time order; its ends on the horizon where it rises
// or sets.
using TSkyTrack = std::vector<TSkyPoint>;

// The sun's path through one date.
struct TDayPath {
  double DateSerial = 0;
  TCivilDate Date;
  std::vector<TSkyTrack> Tracks;  // above the horizon, in time order
};

// Where the sun stands at one whole clock hour through the year.
struct THourLine {
  int32_t Hour = 0;
  std::vector<TSkyTrack> Tracks;
};

// An hourly mark of the picked date's path.
struct THourMark {
  int32_t Hour = 0;
  TSkyPoint At;
};

struct TSunPathData {
  TChartBasis Basis;            // what the months and the hour lines were computed for
  std::string PlaceText;
  std::string ZoneName;
  int32_t Year = 0;
  bool SouthOfEquator = false;  // the noon sun stands north of the place
  int32_t ClockOffsetSeconds = 0;        // the hours' clock: the picked date's offset at noon
  std::array<TDayPath, 12> Months;       // the 21st of January to December
  TDayPath Picked;
  std::vector<THourMark> PickedHours;    // whole hours with the sun above the horizon
  std::vector<THourLine> HourLines;      // every hour the sun stands above the horizon at on
                                         // some date of the year
  TSkyPoint Instant;                     // the sun at the entered instant
  std::string InstantText;               // "14:30 UTC+02:00"
  double HighestAltitudeDeg = 0;         // of everything drawn
  // The moon, when the request asks for it (the rest is then empty).
  bool Moon = false;
  std::vector<TSkyTrack> MoonTracks;     // the picked date's, above the horizon, in time order
  TSkyPoint MoonInstant;                 // the moon at the entered instant
  double MoonIllumination = 0;           // its lit fraction then, 0 to 1
  TMoonPhase MoonPhase = TMoonPhase::New;  // its phase then (a principal phase's on its date)
  // With a horizon profile (the request's observer): the skyline every degree of azimuth from
  // north round to north again and at each point of the profile, in azimuth order, drawn
  // filled so that the hours behind it read at once; empty without one.
  std::vector<TSkyPoint> Skyline;
};

// The sun-path data of the request's year. Raises the model's errors. With the data of an
// earlier request of the same basis whose picked date had the same offset at noon: its months
// and hour lines, the picked date's path and hours and the instant computed anew (a change of
// the date within the year or of the time: about a hundredth of the whole).
TSunPathData SunPathDataOf(const TChartRequest& request, const TSunPathData* earlier = nullptr);

// Whether a month's path is set apart as a solstice's or an equinox's: March, June, September,
// December.
bool IsSolsticeOrEquinoxMonth(int32_t month);

enum class TSkyProjection : uint8_t { Polar, Cylindrical };

// Where the sky lies in a picture of a size, and a direction's point on it.
struct TSunPathLayout {
  TChartSize Size;
  TChartScale Scale;
  TSkyProjection Projection = TSkyProjection::Polar;
  TChartRect Title;
  TTitleLayout TitleText;  // the title's lines in the title's row
  TLegendLayout Legend;
  TChartRect Sky;          // the polar disc's square, or the cylindrical plot
  TChartPoint Centre;      // polar: the zenith
  double RadiusPx = 0;     // polar: the horizon's circle
  double CentreAzimuthDeg = 180;  // cylindrical: the azimuth in the middle
  double TopAltitudeDeg = 90;     // cylindrical: the altitude at the top

  TChartPoint PointOf(TSkyPoint p) const;
  // The cylindrical x of an azimuth, the azimuth brought within 180 degrees of the middle.
  double AzimuthX(double azimuthDeg) const;
};
TSunPathLayout SunPathLayoutOf(const IChartCanvas& canvas, const TSunPathData& data,
                               TSkyProjection projection, TChartSize size);

// The colour of a month's path: December's blue through the equinoxes' green to June's red.
TChartColor MonthPathColor(int32_t month);
inline constexpr TChartColor kPickedPathColor{176, 18, 122};
inline constexpr TChartColor kHourLineColor{80, 86, 98};
inline constexpr TChartColor kSunMarkColor{255, 179, 0};
inline constexpr TChartColor kMoonPathColor{104, 48, 196};
inline constexpr TChartColor kMoonMarkColor{232, 232, 222};

// The title: "Sun path 2026 \u2014 Quito, Pichincha, Ecuador \u2014 elevation 2850 m \u2014
// America/Guayaquil \u2014 polar projection", the elevation only where it is not 0.
std::string SunPathTitleOf(const TSunPathData& data, TSkyProjection projection);

void DrawSunPathChart(IChartCanvas& canvas, const TSunPathData& data, TSkyProjection projection,
                      TChartSize size);

}  // namespace zenthra
