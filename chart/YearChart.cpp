// SPDX-License-Identifier: MIT
#include "chart/YearChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "core/DeltaT.h"
#include "core/Moon.h"
#include "core/PreciseSun.h"
#include "core/Units.h"
#include "days/DateEvents.h"

namespace zenthra {

namespace {

// The levels whose crossings bound the bands, from the deepest: the sun above the i-th stands
// in band i + 1 or higher.
constexpr std::array<TSunLevel, 4> kBandLevels{TSunLevel::Astronomical, TSunLevel::Nautical,
                                               TSunLevel::Civil, TSunLevel::Horizon};

// The band the sun enters climbing through a level (it leaves the one below); none for a level
// that bounds no band.
std::optional<int32_t> BandAbove(TSunLevel level) {
  // The array runs from the deepest level up, so the index plus one is the band's number: Horizon,
  // at index 3, gives 4, the day band. Another order of the array would break the band arithmetic
  // in ChartDayOf.
  for (size_t i = 0; i < kBandLevels.size(); ++i) {
    if (kBandLevels[i] == level) return static_cast<int32_t>(i) + 1;
  }
  return std::nullopt;
}

constexpr double kSecondsPerHourDouble = 3600;

// The moon's hours of a date: up from each moonrise to the next moonset, up at midnight where
// the date's first crossing is a moonset, and on a date without one where it stands at noon;
// of those, the hours the bands say are night or twilight; its light at the date's 12:00 on its
// clock, as the day table gives it.
void AddMoonHours(const TDateEvents& date, double serial, const TZoneClock& clock,
                  const std::vector<std::pair<double, bool>>& crossings, TYearChartDay& day) {
  bool up = false;
  if (!crossings.empty()) {
    up = !crossings.front().second;
  } else if (date.Noon.MoonAt) {
    const TMoonHorizontal& noon = date.Noon.MoonAt->Horizontal;
    up = noon.TrueAltitudeDeg > noon.RiseAltitudeDeg;
  }
  double from = 0;
  const auto addUp = [&](double to) {
    if (to > from) day.MoonUp.push_back({from, to});
  };
  for (const auto& [hours, rising] : crossings) {
    if (rising && !up) from = hours;
    if (!rising && up) addUp(hours);
    up = rising;
  }
  if (up) addUp(24);
  for (const THoursSpan& moon : day.MoonUp) {
    for (const TBandSpan& band : day.Bands) {
      if (band.Band == TSkyBand::Day) continue;
      const double a = std::max(moon.FromHours, band.FromHours);
      const double b = std::min(moon.ToHours, band.ToHours);
      if (b <= a) continue;
      if (!day.Moonlit.empty() && day.Moonlit.back().ToHours == a) {
        day.Moonlit.back().ToHours = b;
      } else {
        day.Moonlit.push_back({a, b});
      }
    }
  }
  const TLocalInstant noon = clock.Resolve(LocalSecondsOf(serial, kNoonSeconds));
  const double julianDay =
      JulianDayOf(1970, 1, 1, static_cast<double>(noon.UtcSeconds) / kSecondsPerHourDouble);
  const double year = day.Date.Year + (day.Date.Month - 0.5) / 12;
  day.MoonIllumination = MoonLightAt(julianDay, DeltaTSeconds(year)).IlluminatedFraction;
}

// The hours of the date's day the sun stands behind the skyline: the spans between each
// disappearance and the next appearance (from midnight where the first crossing is an
// appearance, or on a date without one where the run finds it behind at its start), within the
// bands of day.
void AddHiddenHours(const TDateEvents& date, const std::vector<std::pair<double, bool>>& crossings,
                    TYearChartDay& day) {
  bool clear = crossings.empty() ? date.Noon.SkylineClearAtStart : !crossings.front().second;
  double from = 0;
  std::vector<THoursSpan> behind;
  for (const auto& [hours, appears] : crossings) {
    if (appears && !clear && hours > from) behind.push_back({from, hours});
    if (!appears) from = hours;
    clear = appears;
  }
  if (!clear && from < 24) behind.push_back({from, 24});
  for (const THoursSpan& hidden : behind) {
    for (const TBandSpan& band : day.Bands) {
      if (band.Band != TSkyBand::Day) continue;
      const double a = std::max(hidden.FromHours, band.FromHours);
      const double b = std::min(hidden.ToHours, band.ToHours);
      if (b > a) day.Hidden.push_back({a, b});
    }
  }
}

// One date of the chart from its events and its noon run.
TYearChartDay ChartDayOf(const TDateEvents& date, double serial, const TZoneClock& clock,
                         bool moon) {
  TYearChartDay day;
  day.DateSerial = serial;
  day.Date = DecodeDateSerial(serial);
  day.NoonOffsetSeconds = date.Noon.Instant.OffsetSeconds;
  const int64_t midnight = LocalSecondsOf(serial, 0);
  const auto hoursOf = [&](const TListedEvent& e) {
    const TInstant shownMidnight = TInstant::OfWholeSeconds(midnight - e.Shown.OffsetSeconds);
    const double hours =
        static_cast<double>(e.At.SecondsSince(shownMidnight)) / kSecondsPerHourDouble;
    return std::clamp(hours, 0.0, 24.0);
  };
  std::vector<std::pair<double, bool>> moonCrossings;  // clock hours, rising
  std::vector<std::pair<double, bool>> skylineCrossings;  // clock hours, appears
  for (const TListedEvent& e : date.Events) {
    if (e.Skyline) {
      skylineCrossings.push_back({hoursOf(e), e.Direction == TEventDirection::Rising});
      continue;
    }
    if (e.Body == TBody::Moon) {
      if (e.Level == TSunLevel::Horizon) {
        moonCrossings.push_back({hoursOf(e), e.Direction == TEventDirection::Rising});
      }
      continue;
    }
    if (e.Direction == TEventDirection::Transit) {
      day.NoonHours = hoursOf(e);
      continue;
    }
    if (!e.Level || !BandAbove(*e.Level)) continue;
    TChartEvent event;
    static_cast<TListedEvent&>(event) = e;
    event.Hours = hoursOf(e);
    // In the hour a change of the clocks shows twice, a later event may read an earlier time:
    // the bands keep their order.
    if (!day.Events.empty()) event.Hours = std::max(event.Hours, day.Events.back().Hours);
    day.Events.push_back(event);
    if (event.Level == TSunLevel::Horizon) {
      const bool rising = event.Direction == TEventDirection::Rising;
      (rising ? day.Sunrises : day.Sunsets).push_back(event.Hours);
    }
  }

  // The band at midnight: below the level the first crossing climbs through, or above the one it
  // sinks through (a deeper crossing would have come first); on a date without a crossing, where
  // the sun stands at noon.
  int32_t band = 0;
  if (!day.Events.empty()) {
    const TChartEvent& first = day.Events.front();
    band = *BandAbove(*first.Level) - (first.Direction == TEventDirection::Rising ? 1 : 0);
  } else {
    const double altitude = static_cast<double>(date.Noon.ModelResult.At.TrueAltitudeDeg);
    for (const TSunLevel level : kBandLevels) {
      if (altitude > static_cast<double>(date.Noon.ModelResult.Day.Level(level).AltitudeDeg)) {
        ++band;
      }
    }
  }
  const bool aboveAtMidnight = band == static_cast<int32_t>(TSkyBand::Day);
  double from = 0;
  const auto addSpan = [&](double to) {
    if (to > from) day.Bands.push_back({from, to, static_cast<TSkyBand>(band)});
    from = std::max(from, to);
  };
  for (const TChartEvent& e : day.Events) {
    addSpan(e.Hours);
    band = *BandAbove(*e.Level) - (e.Direction == TEventDirection::Rising ? 0 : 1);
  }
  addSpan(24);

  // The day's length on the real clock: a date of 23 or 25 hours counts its own.
  const double startUtc = static_cast<double>(clock.Resolve(LocalSecondsOf(serial, 0)).UtcSeconds);
  const double endUtc =
      static_cast<double>(clock.Resolve(LocalSecondsOf(serial + 1, 0)).UtcSeconds);
  std::vector<THorizonCrossing<double>> crossings;
  for (const TChartEvent& e : day.Events) {
    if (e.Level == TSunLevel::Horizon) {
      crossings.push_back(
          {static_cast<double>(e.At.Seconds()), e.Direction == TEventDirection::Rising});
    }
  }
  const double sunlit = SunlitSeconds<double>(crossings, startUtc, endUtc, aboveAtMidnight);
  day.DayLengthHours = sunlit / kSecondsPerHourDouble;
  if (moon) AddMoonHours(date, serial, clock, moonCrossings, day);
  if (date.Noon.HasSkyline) AddHiddenHours(date, skylineCrossings, day);
  return day;
}

}  // namespace

const char* SkyBandName(TSkyBand band) {
  switch (band) {
    case TSkyBand::Night: return "Night";
    case TSkyBand::Astronomical: return "Astronomical twilight";
    case TSkyBand::Nautical: return "Nautical twilight";
    case TSkyBand::Civil: return "Civil twilight";
    case TSkyBand::Day: return "Day";
  }
  return "";
}

TChartColor SkyBandColor(TSkyBand band) {
  static constexpr std::array<TChartColor, kSkyBandCount> kColors{{
      {22, 30, 62},     // night
      {40, 58, 110},    // astronomical twilight
      {66, 98, 165},    // nautical twilight
      {128, 166, 218},  // civil twilight
      {253, 234, 170},  // day
  }};
  // The band is the index, unchecked: the table must keep the order of TSkyBand and have an entry
  // for each band.
  return kColors[static_cast<size_t>(band)];
}

uint8_t MoonlightAlpha(double illumination) {
  return static_cast<uint8_t>(
      std::lround(std::clamp(illumination, 0.0, 1.0) * kMostMoonlightAlpha));
}

TYearChartData YearChartDataOf(const TChartRequest& request, const TYearChartData* earlier) {
  const TChartBasis basis = ChartBasisOf(request);
  if (earlier != nullptr && earlier->Basis == basis && !earlier->Days.empty()) {
    TYearChartData data = *earlier;
    data.PlaceText = PlaceTextOf(request);
    data.PickedSerial = request.PickedSerial;
    return data;
  }
  TYearChartData data;
  data.Basis = basis;
  data.PlaceText = PlaceTextOf(request);
  data.ZoneName = request.ZoneName;
  data.Year = ChartYearOf(request);
  data.PickedSerial = request.PickedSerial;
  const TDayPlace place = ChartDayPlaceOf(request);
  const double first = EncodeDateSerial(data.Year, 1, 1);
  const double last = EncodeDateSerial(data.Year, 12, 31);
  data.Days.reserve(static_cast<size_t>(last - first) + 1);
  // Each date's record is kept for the next date, which takes its noon run as the previous
  // date's run.
  std::unique_ptr<TDateEvents> previous;
  for (double serial = first; serial <= last; serial += 1) {
    auto date = std::make_unique<TDateEvents>();
    FillDateEvents(place, serial, request.Clock, previous ? &previous->Noon : nullptr, *date);
    data.Days.push_back(ChartDayOf(*date, serial, request.Clock, request.Moon));
    previous = std::move(date);
    if (data.Days.size() > 1) {
      const int32_t before = data.Days[data.Days.size() - 2].NoonOffsetSeconds;
      const int32_t now = data.Days.back().NoonOffsetSeconds;
      if (now != before) data.ClockChanges.push_back({serial, before, now});
    }
  }
  return data;
}

// Layout.

double TYearChartLayout::ColumnLeft(size_t dayIndex) const {
  return Plot.Left + static_cast<double>(dayIndex) * ColumnWidth();
}

namespace {

constexpr double kPadEm = 0.8;
constexpr double kGapEm = 0.4;
constexpr double kLengthPanelShare = 0.2;

// The layout measures with the same fonts the drawing uses; a size changed in one place alone
// would let labels outgrow the room kept for them.
TChartFont BodyFont(const TChartScale& scale) { return {scale.TextPx, false}; }
TChartFont SmallFont(const TChartScale& scale) { return {scale.TextPx * 0.88, false}; }

// The picked date's line: a dark line with a light core, which reads on every band.
TChartStroke PickedOuter(const TChartScale& s) { return {kInkColor, s.LinePx * 2.2, {}}; }
// Drawn over PickedOuter, it leaves (2.2 - 0.9) / 2 = 0.65 line widths of dark on either side.
TChartStroke PickedInner(const TChartScale& s) { return {kPaperColor, s.LinePx * 0.9, {}}; }
TChartStroke ChangeStroke(const TChartScale& s) {
  return {{170, 170, 170}, std::max(1.0, s.LinePx * 0.6), {s.LinePx * 3, s.LinePx * 2.5}};
}
TChartStroke CurveStroke(TChartColor color, const TChartScale& s) { return {color, s.LinePx, {}}; }

std::vector<TLegendEntry> LegendOf(const TYearChartData& data, const TChartScale& s) {
  std::vector<TLegendEntry> entries;
  const TChartStroke outline{kFrameColor, HairlinePx(s), {}};
  for (size_t b = 0; b < kSkyBandCount; ++b) {
    const auto band = static_cast<TSkyBand>(b);
    entries.push_back({TLegendMark::Swatch, SkyBandColor(band), outline, SkyBandName(band)});
  }
  entries.push_back({TLegendMark::Line, {}, CurveStroke(kSunriseColor, s), "Sunrise"});
  entries.push_back({TLegendMark::Line, {}, CurveStroke(kSunsetColor, s), "Sunset"});
  entries.push_back({TLegendMark::Line, {}, CurveStroke(kSolarNoonColor, s), "Solar noon"});
  entries.push_back({TLegendMark::Line, {}, PickedInner(s),
                     DayMonthText(DecodeDateSerial(data.PickedSerial), true), PickedOuter(s)});
  if (!data.ClockChanges.empty()) {
    entries.push_back({TLegendMark::Line, {}, ChangeStroke(s), "Clocks change"});
  }
  if (data.Basis.Moon) {
    // The full moon's light over the night.
    const TChartColor night = SkyBandColor(TSkyBand::Night);
    const double a = MoonlightAlpha(1) / 255.0;
    const auto mix = [a](uint8_t below, uint8_t light) {
      return static_cast<uint8_t>(std::lround(below * (1 - a) + light * a));
    };
    const TChartColor lit{mix(night.R, kMoonlightColor.R), mix(night.G, kMoonlightColor.G),
                          mix(night.B, kMoonlightColor.B)};
    entries.push_back({TLegendMark::Swatch, lit, outline, "Moon up, lighter the fuller it is"});
  }
  if (data.Basis.Horizon != nullptr) {
    // The shade over the day's colour, as the chart shows it.
    const TChartColor day = SkyBandColor(TSkyBand::Day);
    const double a = kHiddenSunColor.A / 255.0;
    const auto mix = [a](uint8_t below, uint8_t shade) {
      return static_cast<uint8_t>(std::lround(below * (1 - a) + shade * a));
    };
    const TChartColor hidden{mix(day.R, kHiddenSunColor.R), mix(day.G, kHiddenSunColor.G),
                             mix(day.B, kHiddenSunColor.B)};
    entries.push_back({TLegendMark::Swatch, hidden, outline, "Sun up behind the skyline"});
  }
  return entries;
}

}  // namespace

std::string YearChartTitleOf(const TYearChartData& data) {
  std::string title = "Daylight and twilight in " + std::to_string(data.Year) + " \u2014 " +
                      data.PlaceText;
  const std::string elevation = ElevationText(data.Basis.ElevationMetres);
  if (!elevation.empty()) title += " \u2014 " + elevation;
  return title + " \u2014 " + data.ZoneName;
}

TYearChartLayout YearChartLayoutOf(const IChartCanvas& canvas, const TYearChartData& data,
                                   TChartSize size) {
  TYearChartLayout layout;
  layout.Size = size;
  layout.Scale = ChartScaleOf(size);
  layout.DayCount = std::max<size_t>(data.Days.size(), 1);
  const TChartScale& s = layout.Scale;
  const double em = s.Em();
  const double pad = kPadEm * em;
  const double row = canvas.MeasureText("Ag", BodyFont(s)).Height();
  const double hourWidth = canvas.MeasureText("24:00", SmallFont(s)).Width;
  layout.TitleText = LayoutTitle(canvas, YearChartTitleOf(data), size.Width - 2 * pad, s);
  layout.Title = {pad, pad, size.Width - 2 * pad, layout.TitleText.RowHeightPx};
  const std::vector<TLegendEntry> legend = LegendOf(data, s);
  layout.Legend = LayoutLegend(canvas, legend, {pad, layout.Title.Bottom() + kGapEm * em},
                               size.Width - 2 * pad, s);
  const double plotLeft = pad + hourWidth + kGapEm * em;
  const double plotRight = size.Width - pad - hourWidth - kGapEm * em;
  layout.Notes = {plotLeft, layout.Legend.Bounds.Bottom() + kGapEm * em, plotRight - plotLeft, row};
  // Below the plot: the months' row, the panel's heading and the panel.
  const double top = layout.Notes.Bottom() + kGapEm * em;
  const double available = size.Height - pad - top;
  const double monthRow = row + kGapEm * em;
  const double heading = row + kGapEm * em;
  const double panel = std::max(3 * row, kLengthPanelShare * available);
  const double plotHeight = std::max(available - monthRow - heading - panel - kGapEm * em, 4 * row);
  layout.Plot = {plotLeft, top, plotRight - plotLeft, plotHeight};
  layout.LengthPanel = {plotLeft, layout.Plot.Bottom() + monthRow + kGapEm * em + heading,
                        plotRight - plotLeft, panel};
  return layout;
}

namespace {

using TInterval = std::pair<double, double>;

// Strict on both sides: intervals that merely touch, such as 0 to 5 and 5 to 8, do not overlap.
bool Overlap(const TInterval& a, const TInterval& b) {
  return a.first < b.second && b.first < a.second;
}

// The hours of each date the sun stands in band `band` or a brighter one.
std::vector<std::vector<TInterval>> AboveIntervals(const TYearChartData& data, int32_t band) {
  std::vector<std::vector<TInterval>> above(data.Days.size());
  for (size_t i = 0; i < data.Days.size(); ++i) {
    for (const TBandSpan& span : data.Days[i].Bands) {
      if (static_cast<int32_t>(span.Band) < band) continue;
      std::vector<TInterval>& list = above[i];
      // Spans that meet are joined. For band 3, civil 5 to 5.5, day 5.5 to 19 and civil 19 to 19.5
      // become one interval from 5 to 19.5; a darker span between two brighter ones leaves them
      // apart.
      if (!list.empty() && list.back().second >= span.FromHours) {
        list.back().second = span.ToHours;
      } else {
        list.push_back({span.FromHours, span.ToHours});
      }
    }
  }
  return above;
}

// Whether the clocks changed between a date and the one before it.
bool ClockChangedAt(const TYearChartData& data, size_t index) {
  return index > 0 && data.Days[index].NoonOffsetSeconds != data.Days[index - 1].NoonOffsetSeconds;
}

// Runs of consecutive dates through which one interval continues: an interval continues the one
// of the date before it overlaps when each overlaps only the other and the clocks kept their
// offset.
struct TChain {
  // The index of the first date; Intervals[t] belongs to the date First + t, as a chain skips no
  // date.
  size_t First = 0;
  std::vector<TInterval> Intervals;
};
std::vector<TChain> ChainsOf(const TYearChartData& data,
                             const std::vector<std::vector<TInterval>>& intervals) {
  std::vector<TChain> chains;
  std::vector<size_t> previousChain;  // the chain of each interval of the date before
  for (size_t i = 0; i < intervals.size(); ++i) {
    // Chains are kept by index, not by reference, because the vector of chains grows while they
    // are in use.
    std::vector<size_t> currentChain(intervals[i].size());
    for (size_t j = 0; j < intervals[i].size(); ++j) {
      std::optional<size_t> link;
      if (i > 0 && !ClockChangedAt(data, i)) {
        const auto& before = intervals[i - 1];
        size_t overlapping = 0, which = 0;
        for (size_t p = 0; p < before.size(); ++p) {
          if (Overlap(before[p], intervals[i][j])) {
            ++overlapping;
            which = p;
          }
        }
        if (overlapping == 1) {
          // The look from the other side catches a split: 0 to 24 followed by 0 to 1 and 3 to 24
          // overlaps both, so back is 2 and both start new chains. Without it both would join one
          // chain, and its intervals would no longer match the dates First + t.
          const size_t back = static_cast<size_t>(std::count_if(
              intervals[i].begin(), intervals[i].end(),
              [&](const TInterval& q) { return Overlap(before[which], q); }));
          if (back == 1) link = previousChain[which];
        }
      }
      if (link) {
        chains[*link].Intervals.push_back(intervals[i][j]);
        currentChain[j] = *link;
      } else {
        chains.push_back({i, {intervals[i][j]}});
        currentChain[j] = chains.size() - 1;
      }
    }
    // A date without intervals leaves this empty, which ends the chains that ran up to it.
    previousChain = std::move(currentChain);
  }
  return chains;
}

// A chain's outline: its ends through each date's middle, flat to the first date's left edge
// and the last one's right edge.
std::vector<TChartPoint> ChainPolygon(const TYearChartLayout& layout, const TChain& chain) {
  std::vector<TChartPoint> points;
  const size_t n = chain.Intervals.size();
  const double left = layout.ColumnLeft(chain.First);
  const double right = layout.ColumnLeft(chain.First + n);
  points.push_back({left, layout.HoursY(chain.Intervals.front().second)});
  for (size_t t = 0; t < n; ++t) {
    points.push_back({layout.ColumnCentre(chain.First + t), layout.HoursY(chain.Intervals[t].second)});
  }
  points.push_back({right, layout.HoursY(chain.Intervals.back().second)});
  points.push_back({right, layout.HoursY(chain.Intervals.back().first)});
  // Back from right to left along the starting hours, which closes the outline without crossing
  // itself. The test comes before the decrement, so an unsigned t visits n - 1 down to 0 and
  // stops.
  for (size_t t = n; t-- > 0;) {
    points.push_back({layout.ColumnCentre(chain.First + t), layout.HoursY(chain.Intervals[t].first)});
  }
  points.push_back({left, layout.HoursY(chain.Intervals.front().first)});
  return points;
}

const char* BandId(TSkyBand band) {
  switch (band) {
    case TSkyBand::Night: return "band-night";
    case TSkyBand::Astronomical: return "band-astronomical";
    case TSkyBand::Nautical: return "band-nautical";
    case TSkyBand::Civil: return "band-civil";
    case TSkyBand::Day: return "band-day";
  }
  return "";
}

void DrawBands(IChartCanvas& canvas, const TYearChartLayout& layout, const TYearChartData& data) {
  {
    TCanvasGroup group(canvas, BandId(TSkyBand::Night), SkyBandName(TSkyBand::Night));
    canvas.FillRect(layout.Plot, SkyBandColor(TSkyBand::Night));
  }
  // From dark to bright, and the order matters: the polygons of a band cover the brighter ones
  // inside it as well, which are then painted over. Neighbouring bands need no matching edges that
  // way.
  for (int32_t band = 1; band < static_cast<int32_t>(kSkyBandCount); ++band) {
    const auto which = static_cast<TSkyBand>(band);
    TCanvasGroup group(canvas, BandId(which), SkyBandName(which));
    for (const TChain& chain : ChainsOf(data, AboveIntervals(data, band))) {
      canvas.FillPolygon(ChainPolygon(layout, chain), SkyBandColor(which), true);
    }
  }
}

// The moon's hours of night and twilight, each date's column lit by its light.
void DrawMoonlight(IChartCanvas& canvas, const TYearChartLayout& layout,
                   const TYearChartData& data) {
  TCanvasGroup group(canvas, "moonlight",
                     "The moon up in the night and twilight, lighter the fuller it is");
  for (size_t i = 0; i < data.Days.size(); ++i) {
    const TYearChartDay& day = data.Days[i];
    const uint8_t alpha = MoonlightAlpha(day.MoonIllumination);
    if (alpha == 0) continue;
    const TChartColor light{kMoonlightColor.R, kMoonlightColor.G, kMoonlightColor.B, alpha};
    const double left = layout.ColumnLeft(i), right = layout.ColumnLeft(i + 1);
    for (const THoursSpan& span : day.Moonlit) {
      const double top = layout.HoursY(span.ToHours), bottom = layout.HoursY(span.FromHours);
      const std::array<TChartPoint, 4> column{
          {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
      canvas.FillPolygon(column, light, true);
    }
  }
}

// The hours the sun is up behind the skyline, each date's column shaded over the day.
void DrawHidden(IChartCanvas& canvas, const TYearChartLayout& layout, const TYearChartData& data) {
  TCanvasGroup group(canvas, "skyline-hidden", "The sun up but behind the skyline");
  for (size_t i = 0; i < data.Days.size(); ++i) {
    const double left = layout.ColumnLeft(i), right = layout.ColumnLeft(i + 1);
    for (const THoursSpan& span : data.Days[i].Hidden) {
      const double top = layout.HoursY(span.ToHours), bottom = layout.HoursY(span.FromHours);
      const std::array<TChartPoint, 4> column{
          {{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
      canvas.FillPolygon(column, kHiddenSunColor, true);
    }
  }
}

// The curve of one event through the year: each date's value joined to the nearest of the date
// before when that lies within kLinkHours and the clocks kept their offset; a value joined to
// none is a dot.
constexpr double kLinkHours = 1.5;
void DrawEventCurve(IChartCanvas& canvas, const TYearChartLayout& layout,
                    const TYearChartData& data,
                    const std::vector<std::vector<double>>& values, const TChartStroke& stroke) {
  std::vector<std::vector<TChartPoint>> lines;
  std::vector<size_t> previousLine;
  for (size_t i = 0; i < values.size(); ++i) {
    std::vector<size_t> currentLine(values[i].size());
    // Marks the values of the date before that already have a successor, so that two values of one
    // date cannot continue the same line.
    std::vector<bool> used(i > 0 ? values[i - 1].size() : 0, false);
    for (size_t j = 0; j < values[i].size(); ++j) {
      const double v = values[i][j];
      std::optional<size_t> nearest;
      if (i > 0 && !ClockChangedAt(data, i)) {
        // Starts at the limit, so a distance of 1.5 hours or more joins nothing. A sunset that
        // moves from 23.9 to 0.1 is 23.8 hours away and starts a new line instead of a stroke
        // across the plot.
        double best = kLinkHours;
        for (size_t p = 0; p < values[i - 1].size(); ++p) {
          const double d = std::fabs(values[i - 1][p] - v);
          if (!used[p] && d < best) {
            best = d;
            nearest = p;
          }
        }
      }
      const TChartPoint point = layout.PointOf(i, v);
      if (nearest) {
        used[*nearest] = true;
        lines[previousLine[*nearest]].push_back(point);
        currentLine[j] = previousLine[*nearest];
      } else {
        lines.push_back({point});
        currentLine[j] = lines.size() - 1;
      }
    }
    previousLine = std::move(currentLine);
  }
  for (const auto& line : lines) {
    // A lone point has no length to stroke, so it becomes a dot twice as wide as the line.
    if (line.size() == 1) {
      canvas.FillCircle(line.front(), stroke.WidthPx, stroke.Color);
    } else {
      canvas.StrokePolyline(line, stroke);
    }
  }
}

// The clock's hours the axis labels: every `step` hours, the step as small as the labels allow.
int32_t HourStep(double pixelsPerHour, double rowHeight) {
  // With 20 pixels an hour and rows of 16, 28.8 are needed: a step of 1 gives 20, a step of 2
  // gives 40 and is taken. The steps all divide 24, so the labels end on 24:00.
  for (const int32_t step : {1, 2, 3, 4, 6, 12}) {
    if (pixelsPerHour * step >= 1.8 * rowHeight) return step;
  }
  return 24;
}

size_t DayIndexOf(const TYearChartData& data, double serial) {
  if (data.Days.empty()) return 0;
  // The dates are consecutive whole serials, so the difference is the index. A serial outside the
  // year goes to its first or last date, which keeps the result within Days when there are any.
  const double index = serial - data.Days.front().DateSerial;
  return static_cast<size_t>(std::clamp(index, 0.0, static_cast<double>(data.Days.size() - 1)));
}

void DrawGrid(IChartCanvas& canvas, const TYearChartLayout& layout, const TYearChartData& data,
              int32_t hourStep) {
  TCanvasGroup group(canvas, "grid", "Hours and months");
  const TChartStroke grid{{150, 150, 150, 110}, HairlinePx(layout.Scale), {}};
  // The hours 0 and 24 are left out, as the plot's frame stands there.
  for (int32_t h = hourStep; h < 24; h += hourStep) {
    const double y = layout.HoursY(h);
    const std::array<TChartPoint, 2> line{{{layout.Plot.Left, y}, {layout.Plot.Right(), y}}};
    canvas.StrokePolyline(line, grid);
  }
  for (size_t i = 1; i < data.Days.size(); ++i) {
    if (data.Days[i].Date.Day != 1) continue;
    const double x = layout.ColumnLeft(i);
    const std::array<TChartPoint, 2> line{{{x, layout.Plot.Top}, {x, layout.Plot.Bottom()}}};
    canvas.StrokePolyline(line, grid);
  }
}

void DrawMonthLabels(IChartCanvas& canvas, const TYearChartLayout& layout,
                     const TYearChartData& data, double y) {
  const TChartFont font = SmallFont(layout.Scale);
  // Each month's span of columns.
  std::vector<std::pair<size_t, size_t>> months;
  for (size_t i = 0; i < data.Days.size(); ++i) {
    // The first date opens a month whatever its day, so that back() below has an entry.
    if (i == 0 || data.Days[i].Date.Day == 1) months.push_back({i, i});
    months.back().second = i;
  }
  double widest = 0;
  for (const auto& [first, last] : months) {
    widest = std::max(widest,
                      canvas.MeasureText(MonthAbbreviation(data.Days[first].Date.Month), font).Width);
  }
  // 28 columns are the narrowest month. A name of 26 pixels needs 29.9 with its margin, so at one
  // pixel a column all months fall back to their initials together.
  const bool initials = widest * 1.15 > layout.ColumnWidth() * 28;
  for (const auto& [first, last] : months) {
    std::string name = MonthAbbreviation(data.Days[first].Date.Month);
    if (initials) name = name.substr(0, 1);
    const double x = (layout.ColumnLeft(first) + layout.ColumnLeft(last + 1)) / 2;
    canvas.Text(TextBoxAt(canvas, {x, y}, name, font, TTextAlign::Centre, 0), name, font,
                kInkColor, TTextAlign::Centre);
  }
}

void DrawHourLabels(IChartCanvas& canvas, const TYearChartLayout& layout, int32_t step) {
  const TChartFont font = SmallFont(layout.Scale);
  const double gap = kGapEm * layout.Scale.Em();
  for (int32_t h = 0; h <= 24; h += step) {
    const std::string text = WholeHourText(h);
    const double y = layout.HoursY(h);
    canvas.Text(TextBoxAt(canvas, {layout.Plot.Left - gap, y}, text, font, TTextAlign::Right, 0.5),
                text, font, kInkColor, TTextAlign::Right);
    canvas.Text(TextBoxAt(canvas, {layout.Plot.Right() + gap, y}, text, font, TTextAlign::Left, 0.5),
                text, font, kInkColor, TTextAlign::Left);
  }
}

// A vertical line through a panel.
void VerticalLine(IChartCanvas& canvas, double x, const TChartRect& panel,
                  const TChartStroke& stroke) {
  const std::array<TChartPoint, 2> line{{{x, panel.Top}, {x, panel.Bottom()}}};
  canvas.StrokePolyline(line, stroke);
}

// The notes above the plot: the picked date's and each change of the clocks, side by side.
void DrawNotes(IChartCanvas& canvas, const TYearChartLayout& layout, const TYearChartData& data) {
  TCanvasGroup group(canvas, "notes", "The picked date and the changes of the clocks");
  const TChartFont bold{layout.Scale.TextPx, true};
  const TChartFont font = SmallFont(layout.Scale);
  const double gap = kGapEm * layout.Scale.Em();
  // Within the plot's width: the clock's labels beside it reach up into the row.
  const double least = layout.Plot.Left, most = layout.Plot.Right();
  std::vector<TChartRect> taken;
  const auto place = [&](double x, const std::string& text, const TChartFont& f) {
    TChartRect box = TextBoxAt(canvas, {x, layout.Notes.Top}, text, f, TTextAlign::Centre, 0);
    box.Left = std::clamp(box.Left, least, most - box.Width);
    // Moved aside, away from what it meets, until it meets nothing.
    for (int32_t tries = 0; tries < 8; ++tries) {
      const auto met = std::find_if(taken.begin(), taken.end(),
                                    [&](const TChartRect& t) { return t.Overlaps(box.Grown(gap / 2)); });
      if (met == taken.end()) break;
      // Off to the side on which its centre already lies, a gap away from the box it met. The
      // clamp below may push it back, which is why the tries are limited.
      box.Left = box.Centre().X < met->Centre().X ? met->Left - gap - box.Width : met->Right() + gap;
      box.Left = std::clamp(box.Left, least, most - box.Width);
    }
    taken.push_back(box);
    canvas.Text(box, text, f, kInkColor, TTextAlign::Centre);
  };
  // Placed first, the picked date's note stays over its line unless the plot's edge moves it; the
  // clock changes give way to it.
  const size_t picked = DayIndexOf(data, data.PickedSerial);
  place(layout.ColumnCentre(picked), DayMonthText(DecodeDateSerial(data.PickedSerial), true), bold);
  for (const TClockChange& change : data.ClockChanges) {
    // From 3600 to 7200 seconds is 60 minutes and reads "+1"; a change of -30 minutes reads as a
    // minus sign and "0:30".
    const int32_t minutes = (change.ToOffsetSeconds - change.FromOffsetSeconds) / 60;
    // Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap in "literal" + string.
    std::string shift = minutes > 0 ? "+" : "\u2212";
    shift += std::to_string(std::abs(minutes) / 60);
    if (std::abs(minutes) % 60 != 0) {
      shift += ':';
      shift += std::to_string(std::abs(minutes) % 60);
    }
    // The left edge, where DrawYearChart draws the line of the change, and not the column's
    // middle.
    place(layout.ColumnLeft(DayIndexOf(data, change.DateSerial)),
          DayMonthText(DecodeDateSerial(change.DateSerial)) + ": clocks " + shift + " h", font);
  }
}

void DrawLengthPanel(IChartCanvas& canvas, const TYearChartLayout& layout,
                     const TYearChartData& data) {
  TCanvasGroup group(canvas, "day-length", "Day length: the sun's time above the horizon");
  const TChartScale& s = layout.Scale;
  const TChartRect& panel = layout.LengthPanel;
  const TChartFont font = SmallFont(s);
  const double gap = kGapEm * s.Em();
  canvas.FillRect(panel, {246, 247, 250});
  if (!data.Days.empty()) {
    std::vector<TChartPoint> curve;
    for (size_t i = 0; i < data.Days.size(); ++i) {
      curve.push_back({layout.ColumnCentre(i), layout.LengthY(data.Days[i].DayLengthHours)});
    }
    std::vector<TChartPoint> area;
    area.push_back({panel.Left, layout.LengthY(data.Days.front().DayLengthHours)});
    area.insert(area.end(), curve.begin(), curve.end());
    area.push_back({panel.Right(), layout.LengthY(data.Days.back().DayLengthHours)});
    area.push_back({panel.Right(), panel.Bottom()});
    area.push_back({panel.Left, panel.Bottom()});
    canvas.FillPolygon(area, SkyBandColor(TSkyBand::Day), false);
    const TChartStroke grid{{150, 150, 150, 110}, HairlinePx(layout.Scale), {}};
    for (const int32_t h : {6, 12, 18}) {
      const double y = layout.LengthY(h);
      const std::array<TChartPoint, 2> line{{{panel.Left, y}, {panel.Right(), y}}};
      canvas.StrokePolyline(line, grid);
    }
    canvas.StrokePolyline(curve, CurveStroke({190, 120, 0}, s));
  }
  const size_t picked = DayIndexOf(data, data.PickedSerial);
  VerticalLine(canvas, layout.ColumnCentre(picked), panel, PickedOuter(s));
  VerticalLine(canvas, layout.ColumnCentre(picked), panel, PickedInner(s));
  canvas.StrokeRect(panel, {kFrameColor, HairlinePx(s), {}});
  const int32_t step = layout.LengthPanel.Height / 4 >= 1.3 * canvas.MeasureText("Ag", font).Height()
                           ? 6
                           : 12;
  for (int32_t h = 0; h <= 24; h += step) {
    const std::string text = std::to_string(h) + " h";
    canvas.Text(TextBoxAt(canvas, {panel.Left - gap, layout.LengthY(h)}, text, font,
                          TTextAlign::Right, 0.5),
                text, font, kInkColor, TTextAlign::Right);
  }
  // The heading: the picked date's length and the year's summary; where the panel is too
  // narrow, the summary alone, else the heading's words alone.
  std::vector<std::string> headings;
  if (!data.Days.empty()) {
    const TYearChartDay& day = data.Days[picked];
    const std::string summary = DayLengthSummaryOf(data);
    headings.push_back("Day length: " + DayMonthText(day.Date) + " " +
                       HoursMinutesText(day.DayLengthHours) + "  \u00b7  " + summary);
    headings.push_back("Day length: " + summary);
  }
  headings.push_back("Day length");
  const TChartFont headingFont = BodyFont(s);
  for (const std::string& heading : headings) {
    const TChartRect box = TextBoxAt(canvas, {panel.Left, panel.Top - gap / 2}, heading,
                                     headingFont, TTextAlign::Left, 1);
    if (box.Width <= panel.Width || &heading == &headings.back()) {
      canvas.Text(box, heading, headingFont, kInkColor, TTextAlign::Left);
      break;
    }
  }
}

// Whether the sun stays above the horizon the whole date through (midnight sun), below it
// (polar night), or crosses it.
enum class TWholeDate : uint8_t { Crossed, Above, Below };
TWholeDate WholeDateOf(const TYearChartDay& day) {
  if (!day.Sunrises.empty() || !day.Sunsets.empty() || day.Bands.empty()) {
    return TWholeDate::Crossed;
  }
  return day.Bands.front().Band == TSkyBand::Day ? TWholeDate::Above : TWholeDate::Below;
}

// The runs of consecutive dates of one kind, as their first and last indices; a run through
// the year's end (its last dates and its first) is one, from its first date late in the year
// to its last early in it.
std::vector<std::pair<size_t, size_t>> WholeDateRuns(const TYearChartData& data, TWholeDate kind) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t i = 0; i < data.Days.size(); ++i) {
    if (WholeDateOf(data.Days[i]) != kind) continue;
    if (!runs.empty() && runs.back().second + 1 == i) {
      runs.back().second = i;
    } else {
      runs.push_back({i, i});
    }
  }
  if (runs.size() > 1 && runs.front().first == 0 && runs.back().second + 1 == data.Days.size()) {
    runs.back().second = runs.front().second;
    runs.erase(runs.begin());
  }
  return runs;
}

// "19 May \u2013 26 Jul", "4 Jun", joined by commas; "all year".
std::string RunsText(const TYearChartData& data, const std::vector<std::pair<size_t, size_t>>& runs) {
  std::string text;
  for (const auto& [first, last] : runs) {
    if (!text.empty()) text += ", ";
    if (first == 0 && last + 1 == data.Days.size()) return "all year";
    text += DayMonthText(data.Days[first].Date);
    if (last != first) text += " \u2013 " + DayMonthText(data.Days[last].Date);
  }
  return text;
}

}  // namespace

std::string DayLengthSummaryOf(const TYearChartData& data) {
  if (data.Days.empty()) return "";
  const auto [shortest, longest] = std::minmax_element(
      data.Days.begin(), data.Days.end(), [](const TYearChartDay& a, const TYearChartDay& b) {
        return a.DayLengthHours < b.DayLengthHours;
      });
  const auto polarNight = WholeDateRuns(data, TWholeDate::Below);
  const auto midnightSun = WholeDateRuns(data, TWholeDate::Above);
  const std::string night = polarNight.empty() ? "" : "polar night " + RunsText(data, polarNight);
  const std::string sun = midnightSun.empty() ? "" : "midnight sun " + RunsText(data, midnightSun);
  // A year the sun never rises or never sets in has no shortest or longest day to tell.
  if (night.ends_with("all year")) return night;
  if (sun.ends_with("all year")) return sun;
  return (night.empty() ? "shortest " + HoursMinutesText(shortest->DayLengthHours) + " (" +
                              DayMonthText(shortest->Date) + ")"
                        : night) +
         "  \u00b7  " +
         (sun.empty() ? "longest " + HoursMinutesText(longest->DayLengthHours) + " (" +
                            DayMonthText(longest->Date) + ")"
                      : sun);
}

void DrawYearChart(IChartCanvas& canvas, const TYearChartData& data, TChartSize size) {
  const TYearChartLayout layout = YearChartLayoutOf(canvas, data, size);
  const TChartScale& s = layout.Scale;
  canvas.FillRect({0, 0, size.Width, size.Height}, kPaperColor);
  DrawTitle(canvas, layout.Title, layout.TitleText);
  const std::vector<TLegendEntry> legend = LegendOf(data, s);
  DrawLegend(canvas, legend, layout.Legend, s);
  const double row = canvas.MeasureText("Ag", BodyFont(s)).Height();
  const int32_t hourStep = HourStep(layout.Plot.Height / 24, row);
  {
    TCanvasClip clip(canvas, layout.Plot);
    DrawBands(canvas, layout, data);
    if (data.Basis.Moon) DrawMoonlight(canvas, layout, data);
    if (data.Basis.Horizon != nullptr) DrawHidden(canvas, layout, data);
    DrawGrid(canvas, layout, data, hourStep);
    {
      TCanvasGroup group(canvas, "clock-changes", "The dates the clocks change");
      for (const TClockChange& change : data.ClockChanges) {
        VerticalLine(canvas, layout.ColumnLeft(DayIndexOf(data, change.DateSerial)), layout.Plot,
                     ChangeStroke(s));
      }
    }
    std::vector<std::vector<double>> sunrises, sunsets, noons;
    for (const TYearChartDay& day : data.Days) {
      sunrises.push_back(day.Sunrises);
      sunsets.push_back(day.Sunsets);
      noons.push_back(day.NoonHours ? std::vector<double>{*day.NoonHours} : std::vector<double>{});
    }
    {
      TCanvasGroup group(canvas, "solar-noon", "Solar noon");
      DrawEventCurve(canvas, layout, data, noons, CurveStroke(kSolarNoonColor, s));
    }
    {
      TCanvasGroup group(canvas, "sunrise", "Sunrise");
      DrawEventCurve(canvas, layout, data, sunrises, CurveStroke(kSunriseColor, s));
    }
    {
      TCanvasGroup group(canvas, "sunset", "Sunset");
      DrawEventCurve(canvas, layout, data, sunsets, CurveStroke(kSunsetColor, s));
    }
    TCanvasGroup group(canvas, "picked-date", "The picked date");
    const double x = layout.ColumnCentre(DayIndexOf(data, data.PickedSerial));
    VerticalLine(canvas, x, layout.Plot, PickedOuter(s));
    VerticalLine(canvas, x, layout.Plot, PickedInner(s));
  }
  canvas.StrokeRect(layout.Plot, {kFrameColor, HairlinePx(s), {}});
  {
    TCanvasGroup group(canvas, "axes", "Clock hours and months");
    DrawHourLabels(canvas, layout, hourStep);
    DrawMonthLabels(canvas, layout, data, layout.Plot.Bottom() + kGapEm * s.Em() / 2);
  }
  DrawNotes(canvas, layout, data);
  DrawLengthPanel(canvas, layout, data);
}

}  // namespace zenthra
