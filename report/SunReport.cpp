// SPDX-License-Identifier: MIT
#include "report/SunReport.h"

#include "core/DmsText.h"
#include "core/Inputs.h"
#include "core/NumberText.h"
#include "core/Solar.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

constexpr long double kHoursPerDay = 24.0L;

}  // namespace

std::vector<std::string> SunReportLines(const TObserverInput& input, const TSunState& sun,
                                        const TPositionVector& position,
                                        const TRegionalSettings& regional) {
  const std::string& dp = regional.DecimalSeparator;
  const auto number = [&dp](long double value, int width, int decimals) {
    return NumberText(value, width, decimals, dp);
  };
  const auto dms = [&dp](long double degrees) { return FormatDMS(degrees, dp); };
  const std::string date = DateText(input.DateSerial, regional);

  std::vector<std::string> lines;
  lines.reserve(12);
  lines.push_back("**********************************");
  lines.push_back("ZENTHRA: Longitude:" + dms(input.Longitude) + ", Latitude:" +
                  dms(input.Latitude) + "  " + date);

  if (sun.RiseSetNote.empty()) {
    lines.push_back("Sunrise:     " + ClockText(sun.RiseTime, regional) + ", Azimuth " +
                    number(sun.RiseAzimuth, 6, 1) + " degrees from North");
    lines.push_back("Sunset:      " + ClockText(sun.SetTime, regional) + ", Azimuth " +
                    number(sun.SetAzimuth, 6, 1) + " degrees from North");
  } else {
    lines.push_back("For " + date + " the sun " + sun.RiseSetNote);
  }

  if (sun.TwilightNote.empty()) {
    lines.push_back("Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     " +
                    ClockText(sun.DawnTime, regional));
    lines.push_back("Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      " +
                    ClockText(sun.DuskTime, regional));
  } else {
    lines.push_back("Civil Twilight - For " + date + " there is " + sun.TwilightNote);
  }

  lines.push_back("Solar noon: " + LongTimeText(sun.NoonTime / kHoursPerDay, regional) +
                  ", Azimuth: " + dms(sun.NoonAzimuth) + ", Altitude:" + dms(sun.NoonAltitude));
  // The stored pieces run together as they are: "because  earth's" and "and the because".
  lines.push_back("Eq of time:  " + number(sun.EqOfTime, 4, 2) + " minutes" +
                  " This is the amount that sun position varies from average because " +
                  " earth's equator and orbit do not lie in the same plane and the " +
                  "because the earth's orbit is slightly elliptical.");
  lines.push_back("Declination: " + dms(sun.Declination) +
                  " degrees(D M S).  The angle of the sun today " +
                  "if observed from the equator (because the earth's axis is tilted relative to " +
                  "it's orbit)");
  lines.push_back("");
  lines.push_back(LongTimeText(input.ClockTime, regional) + " local time,  Azimuth: " +
                  number(sun.Azimuth, 5, 1) + ", Altitude: " + number(sun.Altitude, 5, 1) +
                  ",  ");
  lines.push_back("Position Vector (E,N,Up): " + number(position.East, 6, 3) + "," +
                  number(position.North, 6, 3) + "," + number(position.Up, 6, 3));
  return lines;
}

void ShowSunPath(TZenthraState& state, IZenthraView& view) {
  state.Plot.PlotMode = TPlotMode::SunPath;
  view.InvalidatePlot();
}

void ShowBtnClick(TZenthraState& state, IZenthraView& view) {
  // The window is applying its defaults: their change events must not produce reports.
  if (state.Tag > 0) return;

  const TRawInputs raw = view.ReadRawInputs();
  const TShowMessage showMessage = [&view](const std::string& text) { view.ShowMessage(text); };
  if (!GatherInputs(raw, state.Regional.DecimalSeparator, showMessage, state.Input)) return;

  state.Plot.LastReport = 'S';
  // The analemma's explanation is not kept; below anything else the report is appended.
  if (state.Plot.PlotMode == TPlotMode::Analemma) view.ClearReport();

  const TObserverInput& in = state.Input;
  TPositionVector position;
  ComputeSun(state, in.DayOfYear, in.Longitude, in.Latitude,
             static_cast<long double>(in.ClockTime) * kHoursPerDay, in.ZoneHours, position);

  ShowSunPath(state, view);
  // Built whole before the first line reaches the report area, so that an error on the way
  // (a coordinate beyond the 32-bit degree range) leaves the area as it stood.
  view.AppendReportLines(SunReportLines(state.Input, state.Sun, position, state.Regional));
  view.SetImageCaption(kSunPathCaption);
}

}  // namespace zenthra
