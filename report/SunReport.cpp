// SPDX-License-Identifier: MIT
#include "report/SunReport.h"

#include <algorithm>
#include <cmath>

#include "core/DeltaT.h"
#include "core/DmsText.h"
#include "core/Inputs.h"
#include "core/NumberText.h"
#include "core/Solar.h"
#include "core/SunModel.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

constexpr long double kHoursPerDay = 24.0L;
constexpr long double kMinutesPerHour = 60.0L;
constexpr long double kLastMinuteOfDay = 24 * 60 - 1;

// How the lines write what the model found. The closed formulas' times keep their own clock
// text (seconds dropped) and always come in pairs or with a note; the precise model's times are
// rounded to the nearest minute and an event may be missing from its date.
struct TReportStyle {
  const TSunEvents* Precise = nullptr;  // none for the closed formulas

  std::string Clock(long double hours, const TRegionalSettings& regional) const {
    return ClockText(Precise != nullptr ? NearestMinuteOfDate(hours) : hours, regional);
  }
  std::string Noon(long double hours, const TRegionalSettings& regional) const {
    return LongTimeText((Precise != nullptr ? NearestMinuteOfDate(hours) : hours) / kHoursPerDay,
                        regional);
  }
  // Whether the date has the event: always with the closed formulas, which give a note instead.
  bool Has(bool TSunEvents::*event) const { return Precise == nullptr || Precise->*event; }

  // Clock hours of a time within a date rounded to the nearest minute; a time in the date's
  // last half minute stays at 23:59, so that rounding never moves an event onto the next date.
  static long double NearestMinuteOfDate(long double hours) {
    const long double minutes = std::round(hours * kMinutesPerHour);
    return std::min(minutes, kLastMinuteOfDay) / kMinutesPerHour;
  }
};

std::vector<std::string> ReportLines(const TObserverInput& input, const TSunState& sun,
                                     const TPositionVector& position,
                                     const TRegionalSettings& regional,
                                     const TReportStyle& style) {
  const std::string& dp = regional.DecimalSeparator;
  const auto number = [&dp](long double value, int width, int decimals) {
    return NumberText(value, width, decimals, dp);
  };
  const auto dms = [&dp](long double degrees) { return FormatDMS(degrees, dp); };
  const std::string date = DateText(input.DateSerial, regional);
  const TSunEvents* precise = style.Precise;
  const std::string noneOnDate = "none on " + date;

  std::vector<std::string> lines;
  lines.reserve(13);
  lines.push_back("**********************************");
  lines.push_back("ZENTHRA: Longitude:" + dms(input.Longitude) + ", Latitude:" +
                  dms(input.Latitude) + "  " + date);

  if (sun.RiseSetNote.empty()) {
    lines.push_back("Sunrise:     " +
                    (style.Has(&TSunEvents::HasRise)
                         ? style.Clock(sun.RiseTime, regional) + ", Azimuth " +
                               number(sun.RiseAzimuth, 6, 1) + " degrees from North"
                         : noneOnDate + ", the sun is up from midnight"));
    lines.push_back("Sunset:      " +
                    (style.Has(&TSunEvents::HasSet)
                         ? style.Clock(sun.SetTime, regional) + ", Azimuth " +
                               number(sun.SetAzimuth, 6, 1) + " degrees from North"
                         : noneOnDate + ", the sun is up until midnight"));
  } else {
    lines.push_back("For " + date + " the sun " + sun.RiseSetNote);
  }

  if (sun.TwilightNote.empty()) {
    lines.push_back("Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     " +
                    (style.Has(&TSunEvents::HasDawn) ? style.Clock(sun.DawnTime, regional)
                                                            : noneOnDate));
    lines.push_back("Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      " +
                    (style.Has(&TSunEvents::HasDusk) ? style.Clock(sun.DuskTime, regional)
                                                            : noneOnDate));
  } else {
    lines.push_back("Civil Twilight - For " + date + " there is " + sun.TwilightNote);
  }

  lines.push_back("Solar noon: " + style.Noon(sun.NoonTime, regional) + ", Azimuth: " +
                  dms(sun.NoonAzimuth) + ", Altitude:" + dms(sun.NoonAltitude));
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
  if (precise != nullptr) lines.push_back(PreciseModelLine(*precise));
  return lines;
}

}  // namespace

std::string PreciseModelLine(const TSunEvents& events) {
  const std::string year = std::to_string(events.Year);
  std::string line = "Computed with the precise solar model (VSOP87) for " + year +
                     ": times to the nearest minute, altitudes with refraction (1010 hPa, 10 C).";
  if (events.HorizonCrossedMoreThanTwice) {
    line += " The sun crosses the horizon more than twice on this date: the first sunrise and "
            "the last sunset are shown.";
  }
  if (!events.DeltaTFitCovers) {
    line += " The Earth's rotation (Delta T) is extrapolated beyond the years " +
            std::to_string(static_cast<int>(kDeltaTFitFirstYear)) + " to " +
            std::to_string(static_cast<int>(kDeltaTFitLastYear)) +
            " of its fit: clock times are less certain.";
  }
  return line;
}

std::vector<std::string> SunReportLines(const TObserverInput& input, const TSunState& sun,
                                        const TPositionVector& position,
                                        const TRegionalSettings& regional) {
  return ReportLines(input, sun, position, regional, TReportStyle{});
}

std::vector<std::string> SunReportLines(const TZenthraState& state,
                                        const TPositionVector& position) {
  TReportStyle style;
  if (state.Model == TSunModel::Precise) style.Precise = &state.Events;
  return ReportLines(state.Input, state.Sun, position, state.Regional, style);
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
  ComputeSunWith(state, SunDayOf(in), in.Longitude, in.Latitude,
                 static_cast<long double>(in.ClockTime) * kHoursPerDay, in.ZoneHours, position);

  ShowSunPath(state, view);
  // Built whole before the first line reaches the report area, so that an error on the way
  // (a coordinate beyond the 32-bit degree range) leaves the area as it stood.
  view.AppendReportLines(SunReportLines(state, position));
  view.SetImageCaption(kSunPathCaption);
}

}  // namespace zenthra
