// SPDX-License-Identifier: MIT
// The window's state: the inputs of the last computation, the sun state the window shows of the
// last result, what the plot box shows and the output asked for last. Every field is zero when a
// record is created. The sun state is the window's own view of a model's result
// (ApplySunResult, app/SunState.h): its notes, the stand-in times 0 and 24 of a day without a
// sunrise or sunset, and the values a day without them keeps from an earlier one.
//
// Angles are in degrees (longitude east positive, latitude north positive, azimuth clockwise
// from north 0 to 360, altitude above the horizon); clock times in hours after midnight of the
// picked date on the local clock, daylight saving included, not brought into 0 to 24.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Inputs.h"
#include "core/Regional.h"
#include "core/SunDay.h"
#include "core/SunModel.h"

namespace zenthra {

// The window's sun state of the last computation (ApplySunResult).
struct TSunState {
  float RiseTime = 0;           // clock hours of sunrise; 0 when the sun never sets or rises
  float SetTime = 0;            // clock hours of sunset; 24 never sets, 0 never rises
  float DawnTime = 0;           // clock hours the morning's civil twilight begins (kept with a note)
  float DuskTime = 0;           // clock hours the evening's civil twilight ends (kept with a note)
  long double RiseAzimuth = 0;  // degrees from north, 0 to 180 (kept when RiseSetNote is set)
  long double SetAzimuth = 0;   // 360 - RiseAzimuth (kept when RiseSetNote is set)
  long double Azimuth = 0;      // the sun's azimuth at the requested time
  long double Altitude = 0;     // the sun's altitude at the requested time, negative below
  long double NoonTime = 0;     // clock hours of solar noon
  long double NoonAzimuth = 0;  // 180 when the noon sun stands south (or in the zenith), 0 north
  long double NoonAltitude = 0; // altitude at solar noon
  std::string RiseSetNote;      // "Sun never sets", "Sun never rises" or empty
  std::string TwilightNote;     // "no Civil Sunset", "no Civil Sunrise" or empty
  long double HourAngle = 0;    // 15 x (12 - apparent solar hours) of the requested time
  long double Declination = 0;  // degrees, north positive
  long double EqOfTime = 0;     // minutes, apparent minus mean solar time
};

// What the plot box shows.
enum class TPlotMode : uint8_t { SunPath = 0, Analemma = 1, None = 2 };

struct TPlotPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPlotPoint&, const TPlotPoint&) = default;
};

// The plot state and the output asked for last.
struct TPlotState {
  TPlotMode PlotMode = TPlotMode::SunPath;
  char LastReport = 0;                     // 'S' sun report, 'A' analemma, 0 before either
  int32_t CenterX = 0;                     // plot box width div 2
  int32_t CenterY = 0;                     // plot box height div 2
  int32_t EarthRadius = 0;                 // plot box width x 3 div 8
  std::vector<TPlotPoint> AnalemmaPoints;  // pixel positions once a run is complete
  float AnalemmaScale = 0;                 // pixels per plot unit
  int32_t MarkX = 0;                       // red mark for the entered date and time
  int32_t MarkY = 0;
};

// Everything the main window owns: one record of each, the initialising mark and the regional
// settings the window writes numbers, times and dates with.
struct TZenthraState {
  TObserverInput Input;
  TSunState Sun;
  TPlotState Plot;
  int32_t Tag = 0;  // 1 while the window applies its defaults; the sun report waits meanwhile
  TRegionalSettings Regional;
  TSunModel Model = TSunModel::Closed;
  TSunResult Result;  // what the model found last: the report reads it
  // The observer's height, air and bands for the precise model (the window sets the height).
  TObserverSettings Observer;
  // The height of the vertical object whose shadow the precise model's report gives at the
  // entered instant (ShadowLine, in the height's unit, metres in the window); none for no shadow.
  std::optional<double> ShadowHeight;
};

}  // namespace zenthra
