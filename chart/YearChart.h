// SPDX-License-Identifier: MIT
// The year of daylight: every date of the picked date's year across, the local clock 0 to 24 h
// up the side, filled with the bands of night, astronomical, nautical and civil twilight and
// day from each date's events; the sunrise, sunset and solar-noon curves; the dates the clocks
// change; the picked date; and below, the day's length over the year.
//
// The data come from the events of each date as the list of events finds them (EventsOfDate,
// days/DateEvents.h, with the precise model), the day table's computation: a date's band ends
// are its crossings of the horizon's level and of -6, -12 and -18 degrees at their civil clock
// times, a date with two sunsets has both, polar day and night are a band the date through.
//
// With the moon (TChartRequest::Moon): the hours of night and twilight the moon is up (its
// upper limb above the horizon, between the date's moonrises and moonsets as the list of events
// finds them) are lit over the bands, the more the fuller it is (its lit fraction at the date's
// 12:00, the day table's moon_illumination), so that the dark weeks of the year show; the day
// is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartCanvas.h"
#include "chart/ChartFrame.h"
#include "chart/ChartRequest.h"
#include "core/DateSerial.h"
#include "core/SunDay.h"
#include "days/DateEvents.h"

namespace zenthra {

// The sky's bands by the sun's altitude, darkest first: below -18 degrees, -18 to -12, -12 to
// -6, -6 to the horizon's level (sunrise and sunset), above it.
enum class TSkyBand : uint8_t { Night = 0, Astronomical = 1, Nautical = 2, Civil = 3, Day = 4 };
inline constexpr size_t kSkyBandCount = 5;
// "Night", "Astronomical twilight", "Nautical twilight", "Civil twilight", "Day".
const char* SkyBandName(TSkyBand band);

// A stretch of one band on a date, in civil clock hours after its midnight, 0 to 24.
struct TBandSpan {
  double FromHours = 0;
  double ToHours = 0;
  TSkyBand Band = TSkyBand::Night;
};

// One crossing the bands are drawn from: the listed event (its level, sense, instant and the
// offset in force) and its civil clock hours on the chart's date.
struct TChartEvent : TListedEvent {
  double Hours = 0;  // civil clock hours after the date's midnight, 0 to 24, in time order
};

// A stretch of a date in civil clock hours after its midnight, 0 to 24.
struct THoursSpan {
  double FromHours = 0;
  double ToHours = 0;
};

struct TYearChartDay {
  double DateSerial = 0;
  TCivilDate Date;
  std::vector<TChartEvent> Events;  // the date's crossings of the four levels, in time order
  std::vector<TBandSpan> Bands;     // from 00:00 to 24:00, in order, none empty
  std::vector<double> Sunrises;     // civil clock hours of every sunrise of the date
  std::vector<double> Sunsets;      // and of every sunset
  std::optional<double> NoonHours;  // the upper transit, when it falls on the date
  double DayLengthHours = 0;        // the sun's time above the horizon within the date
  int32_t NoonOffsetSeconds = 0;    // the offset in force at the date's 12:00
  // With the moon: the hours it is up within the date, in order; of those, the hours of night
  // and twilight (the bands below Day); and its lit fraction at the date's 12:00, 0 to 1.
  std::vector<THoursSpan> MoonUp;
  std::vector<THoursSpan> Moonlit;
  double MoonIllumination = 0;
  // With a skyline: the hours of the day (the sun above the horizon) it stands behind it.
  std::vector<THoursSpan> Hidden;
};

// A date whose offset at noon differs from the date before: the clocks changed in between.
struct TClockChange {
  double DateSerial = 0;  // the first date of the new offset
  int32_t FromOffsetSeconds = 0;
  int32_t ToOffsetSeconds = 0;
};

struct TYearChartData {
  TChartBasis Basis;      // what the dates were computed for
  std::string PlaceText;  // PlaceTextOf the request
  std::string ZoneName;
  int32_t Year = 0;
  double PickedSerial = 0;
  std::vector<TYearChartDay> Days;  // 1 January to 31 December
  std::vector<TClockChange> ClockChanges;
};

// The chart's data for the request's year: each date's events through DateEventsOf with the
// precise model, in the request's clock. Raises the model's errors. With the data of an
// earlier request of the same basis (another date of the year, another time, another name):
// its dates, the picked date and the name the request's.
TYearChartData YearChartDataOf(const TChartRequest& request,
                               const TYearChartData* earlier = nullptr);

// Where the chart's parts lie in a picture of a size: the main plot (dates across, the clock
// up), the day-length panel below it and the rows around them.
struct TYearChartLayout {
  TChartSize Size;
  TChartScale Scale;
  TChartRect Title;
  TTitleLayout TitleText;  // the title's lines in the title's row
  TLegendLayout Legend;    // the legend's rows
  TChartRect Notes;        // the row above the plot: the picked date and the clocks' changes
  TChartRect Plot;         // dates across, 00:00 at the bottom to 24:00 at the top
  TChartRect LengthPanel;  // the day's length, 0 to 24 h
  size_t DayCount = 365;

  // The x of a date's column: its left edge, its middle and its right edge.
  double ColumnLeft(size_t dayIndex) const;
  double ColumnCentre(size_t dayIndex) const { return ColumnLeft(dayIndex) + ColumnWidth() / 2; }
  double ColumnWidth() const { return Plot.Width / static_cast<double>(DayCount); }
  // The y of a clock reading in hours (0 bottom, 24 top) on the main plot.
  double HoursY(double hours) const { return Plot.Bottom() - hours / 24 * Plot.Height; }
  // The y of a day's length in hours on the panel.
  double LengthY(double hours) const {
    return LengthPanel.Bottom() - hours / 24 * LengthPanel.Height;
  }
  // The point of a date (by its index in the year) and a clock reading.
  TChartPoint PointOf(size_t dayIndex, double hours) const {
    return {ColumnCentre(dayIndex), HoursY(hours)};
  }
};
TYearChartLayout YearChartLayoutOf(const IChartCanvas& canvas, const TYearChartData& data,
                                   TChartSize size);

// The colours of the bands and curves, in print as on screen.
TChartColor SkyBandColor(TSkyBand band);
inline constexpr TChartColor kSunriseColor{230, 126, 0};
inline constexpr TChartColor kSunsetColor{204, 51, 17};
inline constexpr TChartColor kSolarNoonColor{120, 40, 140};
// The moonlight laid over the night and twilight: this colour, as opaque as kMostMoonlightAlpha
// at full moon and less in proportion to the lit fraction.
inline constexpr TChartColor kMoonlightColor{226, 232, 250};
// The shade of the day's hours the sun spends behind the skyline: the sun-path charts' ground.
inline constexpr TChartColor kHiddenSunColor{96, 112, 88, 150};
inline constexpr int32_t kMostMoonlightAlpha = 135;
// The alpha of the moonlight of a lit fraction (0 to 1).
uint8_t MoonlightAlpha(double illumination);

// The title: "Daylight and twilight in 2026 \u2014 Quito, Pichincha, Ecuador \u2014 elevation
// 2850 m \u2014 America/Guayaquil", the elevation only where it is not 0.
std::string YearChartTitleOf(const TYearChartData& data);

// The day-length panel's summary of the year: "shortest 7 h 39 min (21 Dec)  \u00b7  longest 16 h
// 50 min (21 Jun)"; where the sun stays below the horizon all of some dates, those dates
// instead of the shortest, and where it stays above, those instead of the longest: "polar
// night 27 Nov \u2013 15 Jan  \u00b7  midnight sun 19 May \u2013 26 Jul" (dates through the year's end
// run on from its last dates into its first); "midnight sun all year" alone.
std::string DayLengthSummaryOf(const TYearChartData& data);

// The whole chart into a picture of `size` pixels.
void DrawYearChart(IChartCanvas& canvas, const TYearChartData& data, TChartSize size);

}  // namespace zenthra
