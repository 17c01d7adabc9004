// SPDX-License-Identifier: MIT
#include "report/SunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/DeltaT.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/HorizonProfile.h"
#include "core/Inputs.h"
#include "core/Moon.h"
#include "core/MoonNow.h"
#include "core/NumberText.h"
#include "core/PreciseSun.h"
#include "core/Solar.h"
#include "core/SunModel.h"
#include "app/Observation.h"
#include "app/SunState.h"
#include "report/TimeText.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr long double kLastMinuteOfDay = 24 * 60 - 1;

// How the lines write what the model found. The closed formulas' times keep their own clock
// text (seconds dropped); the precise model's times are rounded to the nearest minute.
struct TReportStyle {
  bool Precise = false;

  std::string Clock(long double hours, const TRegionalSettings& regional) const {
    return ClockText(Precise ? NearestMinuteOfDate(hours) : hours, regional);
  }
  std::string Noon(long double hours, const TRegionalSettings& regional) const {
    return LongTimeText((Precise ? NearestMinuteOfDate(hours) : hours) / kHoursPerDay, regional);
  }

  // Clock hours of a time within a date rounded to the nearest minute; a time in the date's
  // last half minute stays at 23:59, so that rounding never moves an event onto the next date.
  static long double NearestMinuteOfDate(long double hours) {
    const long double minutes = std::round(hours * kMinutesPerHour);
    return std::min(minutes, kLastMinuteOfDay) / kMinutesPerHour;
  }
};

// A value of the observer's settings as the lines write it: whole when it is, else with as few
// decimals (up to `decimals`) as it needs. AmountText(1010, 1) == "1010";
// AmountText(998.14, 1) == "998.1"; AmountText(-0.5, 2) == "-0.5"
std::string AmountText(double value, int decimals, const std::string& dp = ".") {
  return FewestDecimals(NumberText(value, 0, decimals, dp), dp);
}


// How the precise model's further lines write an event: its clock text, or "none on <date>".
struct TEventText {
  const TReportStyle& Style;
  const TRegionalSettings& Regional;
  const std::string& Date;
  const std::string& NoneOnDate;

  std::string Clock(const TSunEvent& event) const {
    return event.Present ? Style.Clock(event.ClockHours, Regional) : NoneOnDate;
  }
  // A span of a band from one event to another: both times, one end alone when the date holds
  // only that one, "none on <date>" when it holds neither.
  std::string Span(const TSunEvent& from, const TSunEvent& to) const {
    if (from.Present && to.Present) return Clock(from) + " to " + Clock(to);
    if (from.Present) return "from " + Clock(from);
    if (to.Present) return "until " + Clock(to);
    return NoneOnDate;
  }
};

// "12 degrees below the horizon", "6 degrees above the horizon", "the horizon".
std::string DepthText(long double altitudeDeg, const std::string& dp) {
  const double a = static_cast<double>(altitudeDeg);
  if (a == 0) return "the horizon";
  return AmountText(std::fabs(a), 2, dp) + (a < 0 ? " degrees below" : " degrees above") +
         " the horizon";
}

// A twilight's line: dawn and dusk, or what the sun does instead all day.
std::string TwilightLine(const char* name, const TLevelCrossings& level, const TEventText& text,
                         const std::string& dp) {
  const std::string head = std::string(name) + " (" + DepthText(level.AltitudeDeg, dp) + ") - ";
  switch (level.Kind) {
    case TDayKind::AlwaysAbove:
      return head + "For " + text.Date + " the sun stays above it all day";
    case TDayKind::AlwaysBelow:
      return head + "For " + text.Date + " the sun stays below it all day";
    default:
      return head + "AM: " + text.Clock(level.Rise) + ", PM: " + text.Clock(level.Set);
  }
}

// A band's line: the morning span while the sun climbs through it, the evening span while it
// sinks.
std::string BandLine(const char* name, const TLevelCrossings& low, const TLevelCrossings& high,
                     const TEventText& text, const std::string& dp) {
  return std::string(name) + " (sun from " + AmountText(static_cast<double>(low.AltitudeDeg), 2, dp) +
         " to " + AmountText(static_cast<double>(high.AltitudeDeg), 2, dp) +
         " degrees) - AM: " + text.Span(low.Rise, high.Rise) + ", PM: " +
         text.Span(high.Set, low.Set);
}

// The skyline's line: "Skyline (garden.txt) - visible sunrise: 08:42 AM, visible sunset:
// 03:51 PM, direct sun 6 h 7 min"; "the sun stays behind it all day" where it never appears.
std::string SkylineLine(const TReportExtras::TSkylineDay& skyline, const TEventText& text) {
  std::string line = "Skyline";
  if (!skyline.Name.empty()) line += " (" + skyline.Name + ")";
  line += " - ";
  if (!skyline.VisibleSunrise.Present && !skyline.VisibleSunset.Present) {
    return line + (skyline.DirectSunHours > 0 ? "the sun stays clear of it all day"
                                              : "the sun stays behind it all day");
  }
  const int64_t minutes = std::llround(skyline.DirectSunHours * 60);
  return line + "visible sunrise: " + text.Clock(skyline.VisibleSunrise) +
         ", visible sunset: " + text.Clock(skyline.VisibleSunset) + ", direct sun " +
         std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

void AppendPreciseEventLines(const TSunDayResult& day, const TEventText& text,
                             std::vector<std::string>& lines) {
  const std::string& dp = text.Regional.DecimalSeparator;
  if (!day.Level(TSunLevel::Nautical).Found) return;
  lines.push_back(TwilightLine("Nautical Twilight", day.Level(TSunLevel::Nautical), text, dp));
  lines.push_back(
      TwilightLine("Astronomical Twilight", day.Level(TSunLevel::Astronomical), text, dp));
  lines.push_back(BandLine("Blue hour", day.Level(TSunLevel::BlueHourLow),
                           day.Level(TSunLevel::BlueHourHigh), text, dp));
  lines.push_back(BandLine("Golden hour", day.Level(TSunLevel::GoldenHourLow),
                           day.Level(TSunLevel::GoldenHourHigh), text, dp));
  for (const TLevelCrossings& level : day.Altitudes) {
    const std::string head =
        "Sun at " + AmountText(static_cast<double>(level.AltitudeDeg), 2, dp) + " degrees - ";
    switch (level.Kind) {
      case TDayKind::AlwaysAbove: lines.push_back(head + "above it all day"); break;
      case TDayKind::AlwaysBelow: lines.push_back(head + "below it all day"); break;
      default:
        lines.push_back(head + "rising: " + text.Clock(level.Rise) + ", setting: " +
                        text.Clock(level.Set));
    }
  }
}

}  // namespace

std::string ZoneLabelOf(const TObserverInput& input) {
  const long double hours = input.ZoneHours + static_cast<long double>(input.DaylightHours);
  const auto seconds = static_cast<int32_t>(std::lround(hours * kSecondsPerHour));
  return input.ZoneName + " (UTC" + OffsetText(seconds) + ")";
}

std::string ShadowLine(double height, const TSunInstant& at, const TRegionalSettings& regional) {
  const std::string& dp = regional.DecimalSeparator;
  const std::string head = "Shadow of a vertical object " + AmountText(height, 3, dp) + " high: ";
  // The sun seen at the horizon or below it casts no shadow on level ground.
  if (!(at.AltitudeDeg > 0)) return head + "no shadow, the sun is below the horizon";
  const long double length = height / std::tan(at.AltitudeDeg * kDegToRad);
  long double direction = at.AzimuthDeg + 180;
  if (direction >= 360) direction -= 360;
  return head + "length " + NumberText(length, 0, 2, dp) + ", direction " +
         NumberText(direction, 0, 1, dp) + " degrees from North";
}

const char* RiseSetNoteOf(TDayKind kind) {
  switch (kind) {
    case TDayKind::AlwaysAbove: return kSunNeverSetsNote;
    case TDayKind::AlwaysBelow: return kSunNeverRisesNote;
    default: return nullptr;
  }
}

const char* TwilightNoteOf(TDayKind kind) {
  switch (kind) {
    case TDayKind::AlwaysAbove: return kNoCivilSunsetNote;
    case TDayKind::AlwaysBelow: return kNoCivilSunriseNote;
    default: return nullptr;
  }
}


std::string PreciseModelLine(const TSunDayResult& day, const std::string& dp) {
  const std::string year = std::to_string(day.Year);
  // The air the apparent altitudes are refracted through, as the precise model took it.
  const std::string air = AmountText(day.PressureHpa, 1, dp) + " hPa, " +
                          AmountText(day.TemperatureC, 1, dp) + " C";
  std::string line = "Computed with the precise solar model (VSOP87) for " + year +
                     ": times to the nearest minute, altitudes with refraction (" + air + ").";
  if (day.ElevationMetres > 0) {
    line += " The observer stands " + AmountText(day.ElevationMetres, 1, dp) +
            " m above the surrounding level: the horizon dips " +
            AmountText((kSunriseAltitudeDeg - HorizonAltitudeDeg(day.ElevationMetres)) * 60, 1,
                       dp) +
            "' and sunrise and sunset are found there.";
  }
  if (day.Level(TSunLevel::Horizon).Count > 2) {
    line += " The sun crosses the horizon more than twice on this date: the first sunrise and "
            "the last sunset are shown.";
  }
  if (!day.DeltaTFitCovers) {
    line += " The Earth's rotation (Delta T) is extrapolated beyond the years " +
            std::to_string(static_cast<int>(kDeltaTFitFirstYear)) + " to " +
            std::to_string(static_cast<int>(kDeltaTFitLastYear)) +
            " of its fit: clock times are less certain.";
  }
  return line;
}

// The moon's lines: its rise and set with their azimuths, its transit with its altitude, its
// phase, light and place at the entered time, and the next full and new moon, on the report's
// clock (the input's zone and daylight hours).
void AppendMoonLines(const TObserverInput& input, const TObserverSettings* observer,
                     const TEventText& text, std::vector<std::string>& lines) {
  TMoonOptions options;
  if (observer != nullptr) {
    options.ElevationMetres = observer->ElevationMetres;
    options.PressureHpa = observer->PressureHpa.value_or(StandardPressureHpa(observer->ElevationMetres));
    options.TemperatureC = observer->TemperatureC;
  }
  const TCivilDate date = DecodeDateSerial(input.DateSerial);
  const double clockHours = input.ClockTime * 24.0;
  const double zone = static_cast<double>(input.ZoneHours);
  const double daylight = input.DaylightHours;
  const double lon = static_cast<double>(input.Longitude);
  const double lat = static_cast<double>(input.Latitude);
  const TMoonDay moon = ComputeMoonDay(date, clockHours, lon, lat, zone, daylight, options);
  const TMoonNow now = MoonNowAt(date, clockHours, lon, lat, zone + daylight, options);
  const std::string& dp = text.Regional.DecimalSeparator;
  const auto crossing = [&](bool present, const TMoonCrossing& c) {
    return present ? text.Style.Clock(c.Clock, text.Regional) + ", Azimuth " +
                         NumberText(c.AzimuthDeg, 6, 1, dp) + " degrees from North"
                   : text.NoneOnDate;
  };
  lines.push_back("Moonrise:    " + crossing(moon.HasRise, moon.Rise));
  lines.push_back("Moonset:     " + crossing(moon.HasSet, moon.Set));
  lines.push_back("Moon transit: " +
                  (moon.HasTransit ? text.Style.Clock(moon.Transit.Clock, text.Regional) +
                                         ", Altitude: " +
                                         NumberText(moon.Transit.AltitudeDeg, 5, 1, dp)
                                   : text.NoneOnDate));
  const TMoonHorizontal& h = now.Position.Horizontal;
  lines.push_back("Moon: " + std::string(MoonPhaseName(now.Phase)) + ", " +
                  NumberText(now.Illumination * 100, 0, 0, dp) + "% lit,  Azimuth: " +
                  NumberText(h.AzimuthDeg, 5, 1, dp) + ", Altitude: " +
                  NumberText(h.AltitudeDeg, 5, 1, dp) + " at " +
                  LongTimeText(input.ClockTime, text.Regional) + " local time");
  // A principal phase on the report's clock: its date and time.
  const auto when = [&](TInstant instant) {
    const long double civil = instant.Seconds() + (zone + daylight) * kSecondsPerHour;
    const int64_t days = WholeDaysOf(static_cast<int64_t>(std::floor(civil)));
    const long double hours = (civil - static_cast<long double>(days * kSecondsPerDay)) /
                              kSecondsPerHour;
    return DateText(SerialOfUnixDays(days), text.Regional) + " " +
           text.Style.Clock(hours, text.Regional);
  };
  lines.push_back("Next full moon: " + when(now.NextFullMoon) +
                  ", next new moon: " + when(now.NextNewMoon));
}

std::vector<std::string> SunReportLines(const TObserverInput& input, const TSunResult& result,
                                        TSunModel model, const TRegionalSettings& regional,
                                        const TReportExtras& extras) {
  const std::string& dp = regional.DecimalSeparator;
  const auto number = [&dp](long double value, int width, int decimals) {
    return NumberText(value, width, decimals, dp);
  };
  const auto dms = [&dp](long double degrees) { return FormatDMS(degrees, dp); };
  const TReportStyle style{model == TSunModel::Precise};
  const std::string date = DateText(input.DateSerial, regional);
  const std::string noneOnDate = "none on " + date;
  const TSunDayResult& day = result.Day;
  const TSunInstant& at = result.At;
  // An event's clock text, or for an event the date does not have "none on <date>" and `why`.
  const auto clock = [&](const TSunEvent& event, const char* why = "") {
    return event.Present ? style.Clock(event.ClockHours, regional) : noneOnDate + why;
  };
  const auto withAzimuth = [&](const TSunEvent& event, const char* why) {
    return event.Present ? clock(event) + ", Azimuth " + number(event.AzimuthDeg, 6, 1) +
                               " degrees from North"
                         : clock(event, why);
  };

  std::vector<std::string> lines;
  lines.reserve(13);
  lines.push_back("**********************************");
  std::string header = "ZENTHRA: Longitude:" + dms(input.Longitude) + ", Latitude:" +
                       dms(input.Latitude) + "  " + date;
  if (!input.ZoneName.empty()) header += "  " + ZoneLabelOf(input);
  lines.push_back(std::move(header));

  const TLevelCrossings& horizon = day.Level(TSunLevel::Horizon);
  if (const char* note = RiseSetNoteOf(horizon.Kind)) {
    lines.push_back("For " + date + " the sun " + note);
  } else {
    lines.push_back("Sunrise:     " + withAzimuth(horizon.Rise, ", the sun is up from midnight"));
    lines.push_back("Sunset:      " + withAzimuth(horizon.Set, ", the sun is up until midnight"));
  }

  const TLevelCrossings& civil = day.Level(TSunLevel::Civil);
  if (const char* note = TwilightNoteOf(civil.Kind)) {
    lines.push_back("Civil Twilight - For " + date + " there is " + note);
  } else {
    lines.push_back("Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     " +
                    clock(civil.Rise));
    lines.push_back("Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      " +
                    clock(civil.Set));
  }

  // A date near the date line may hold no upper transit at all: the sun culminates just before
  // its first and just after its last moment.
  lines.push_back(day.Transit.Present
                      ? "Solar noon: " + style.Noon(day.Transit.ClockHours, regional) +
                            ", Azimuth: " + dms(day.Transit.AzimuthDeg) +
                            ", Altitude:" + dms(day.Transit.AltitudeDeg)
                      : "Solar noon: " + noneOnDate);
  // The stored pieces run together as they are: "because  earth's" and "and the because".
  lines.push_back("Eq of time:  " + number(at.EqOfTimeMin, 4, 2) + " minutes" +
                  " This is the amount that sun position varies from average because " +
                  " earth's equator and orbit do not lie in the same plane and the " +
                  "because the earth's orbit is slightly elliptical.");
  lines.push_back("Declination: " + dms(at.DeclinationDeg) +
                  " degrees(D M S).  The angle of the sun today " +
                  "if observed from the equator (because the earth's axis is tilted relative to " +
                  "it's orbit)");
  lines.push_back("");
  lines.push_back(LongTimeText(input.ClockTime, regional) + " local time,  Azimuth: " +
                  number(at.AzimuthDeg, 5, 1) + ", Altitude: " + number(at.AltitudeDeg, 5, 1) +
                  ",  ");
  lines.push_back("Position Vector (E,N,Up): " + number(at.Vector.East, 6, 3) + "," +
                  number(at.Vector.North, 6, 3) + "," + number(at.Vector.Up, 6, 3));
  if (style.Precise) {
    const TEventText text{style, regional, date, noneOnDate};
    AppendPreciseEventLines(day, text, lines);
    if (extras.Skyline) lines.push_back(SkylineLine(*extras.Skyline, text));
    if (extras.ShadowHeight) lines.push_back(ShadowLine(*extras.ShadowHeight, at, regional));
    lines.push_back(PreciseModelLine(day, dp));
    if (extras.Moon) AppendMoonLines(input, extras.MoonObserver, text, lines);
  }
  return lines;
}

namespace {

// The window's skyline of the entered date, on the report's clock (the input's zone and
// daylight hours, the date's window 00:00 to 24:00 as its other events): the first appearance,
// the last disappearance and the hours the sun stands clear of the skyline.
TReportExtras::TSkylineDay WindowSkylineOf(const TObserverInput& input,
                                           const TObserverSettings& observer) {
  const TPreciseDay day(DecodeDateSerial(input.DateSerial), static_cast<double>(input.Longitude),
                        static_cast<double>(input.Latitude), static_cast<double>(input.ZoneHours),
                        input.DaylightHours, PreciseOptionsOf(observer));
  const TSkylineCrossings crossings = SkylineCrossingsOf(day, *observer.Horizon);
  TReportExtras::TSkylineDay skyline;
  skyline.Name = observer.Horizon->Name();
  bool clear = crossings.ClearAtStart;
  double from = 0;
  for (const TSkylineCrossing& c : crossings.Each) {
    TSunEvent& event = c.Rising ? skyline.VisibleSunrise : skyline.VisibleSunset;
    if (c.Rising ? !event.Present : true) {
      event.Present = true;
      event.ClockHours = c.Clock;
      event.AzimuthDeg = c.AzimuthDeg;
    }
    if (clear) skyline.DirectSunHours += c.Clock - from;
    clear = c.Rising;
    from = c.Clock;
  }
  if (clear) skyline.DirectSunHours += 24 - from;
  return skyline;
}

}  // namespace

std::vector<std::string> SunReportLines(const TZenthraState& state) {
  // With the precise model the window's report ends with the moon's lines; with a horizon
  // profile its skyline's line follows the sun's levels.
  const bool precise = state.Model == TSunModel::Precise;
  std::optional<TReportExtras::TSkylineDay> skyline;
  if (precise && state.Observer.Horizon) skyline = WindowSkylineOf(state.Input, state.Observer);
  return SunReportLines(state.Input, state.Result, state.Model, state.Regional,
                        TReportExtras{state.ShadowHeight, precise, &state.Observer, skyline});
}

void ShowSunPath(TZenthraState& state, IZenthraView& view) {
  state.Plot.PlotMode = TPlotMode::SunPath;
  view.InvalidatePlot();
}

void ShowBtnClick(TZenthraState& state, IZenthraView& view) {
  // The window is applying its defaults: their change events must not produce reports.
  if (state.Tag > 0) return;

  // The observation of the controls; the state keeps its inputs as the window's model, report
  // and sun-path paint read them, also those of refused coordinates (held as 0).
  const std::optional<TObservation> observation = ObservationOfView(view, state, state.Input);
  if (!observation) return;
  state.Input = ObserverInputOf(*observation);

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
  view.AppendReportLines(SunReportLines(state));
  view.SetImageCaption(kSunPathCaption);
}

}  // namespace zenthra
