// SPDX-License-Identifier: MIT
#include "chart/SunPathChart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "chart/LabelPlacer.h"
#include "core/HorizonProfile.h"
#include "core/NumberText.h"
#include "core/Solar.h"
#include "core/SunModel.h"
#include "core/Units.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// The paths' samples: every 10 minutes of a date, and between two that lie more than a degree
// apart in the sky (near the zenith the sun crosses many degrees in ten minutes) halved again,
// four times at most; the hour lines' samples every third date of the year.
constexpr double kPathStepHours = 10.0 / 60;
// Measured along the sky, not in azimuth. Near the horizon ten minutes of the sun's daily turn
// come to 2.5 degrees at most, which two halvings bring under this limit.
constexpr double kMostPathStepDeg = 1.0;
// Four halvings cut ten minutes into at most 16 pieces of 37.5 seconds; the limit also ends the
// recursion where the step stays above a degree.
constexpr int32_t kMostPathHalvings = 4;
// Counted from 1 January this gives 122 dates in a common or a leap year, the last of them on 30
// or 29 December.
constexpr int32_t kHourLineStepDays = 3;
constexpr int32_t kPathDayOfMonth = 21;

// The sun's apparent place at clock hours of a date, for one observer, in one offset: each
// date's series evaluated once, every position of the date taken from it.
class TSkySampler {
 public:
  TSkySampler(const TChartRequest& request, double zoneHours)
      : m_options(PreciseOptionsOf(request.Observer)), m_longitude(request.LongitudeDeg),
        m_latitude(request.LatitudeDeg), m_zoneHours(zoneHours) {}

  TSkyPoint At(double serial, double clockHours) {
    auto day = m_days.find(serial);
    if (day == m_days.end()) {
      day = m_days
                .emplace(serial, TPreciseDay(DecodeDateSerial(serial), m_longitude, m_latitude,
                                             m_zoneHours, 0, m_options))
                .first;
    }
    const TPrecisePosition p = day->second.PositionAt(clockHours);
    return {p.AzimuthDeg, p.AltitudeDeg};
  }

 private:
  TPreciseOptions m_options;
  double m_longitude;
  double m_latitude;
  double m_zoneHours;
  std::map<double, TPreciseDay> m_days;
};

// The moon's topocentric apparent place at clock hours of a date, for one observer, in one
// offset.
class TMoonSampler {
 public:
  TMoonSampler(const TChartRequest& request, double zoneHours)
      : m_options(MoonOptionsOf(ChartDayPlaceOf(request))), m_longitude(request.LongitudeDeg),
        m_latitude(request.LatitudeDeg), m_zoneHours(zoneHours) {}

  TSkyPoint At(double serial, double clockHours) const {
    const TMoonPosition moon = MoonPositionAt(DecodeDateSerial(serial), clockHours, m_longitude,
                                              m_latitude, m_zoneHours, 0, m_options);
    return {moon.Horizontal.AzimuthDeg, moon.Horizontal.AltitudeDeg};
  }

 private:
  TMoonOptions m_options;
  double m_longitude;
  double m_latitude;
  double m_zoneHours;
};

// The signed difference b - a of two azimuths, within half a turn.
double AzimuthStep(double a, double b) {
  // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
  // correction is enough. From 350 to 10 it is -340, which becomes 20. Exactly half a turn keeps
  // the sign it came with.
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The point on the horizon between a sample below it and one above it (or the reverse).
TSkyPoint HorizonBetween(const TSkyPoint& a, const TSkyPoint& b) {
  // The share of the way from a to b at which a straight line between the altitudes reaches 0:
  // from -2 to 1 it is -2 / -3 = 0.67. One altitude must be negative and the other not, which also
  // keeps the divisor from being zero.
  const double t = a.AltitudeDeg / (a.AltitudeDeg - b.AltitudeDeg);
  double azimuth = a.AzimuthDeg + t * AzimuthStep(a.AzimuthDeg, b.AzimuthDeg);
  // A step across north can leave 0 to 360 on either side. Halfway from 358 to 4 is 361, which
  // becomes 1; the added 360 does the same for a negative result.
  azimuth = std::fmod(azimuth + 360, 360.0);
  return {azimuth, 0};
}

// The stretches of a sequence of samples above the horizon, each closed on the horizon.
std::vector<TSkyTrack> TracksAbove(const std::vector<TSkyPoint>& samples) {
  // A sequence that begins or ends above the horizon has no neighbour to cross from there, so that
  // end of its track stays open at the sample itself. SunPathDataOf relies on this when it joins
  // the hour lines over the year's end.
  std::vector<TSkyTrack> tracks;
  bool inTrack = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    const TSkyPoint& p = samples[i];
    // An altitude of exactly 0 counts as above. The crossing calculated beside such a sample falls
    // on the sample itself, so the track holds that point twice, which does no harm to a polyline.
    const bool above = p.AltitudeDeg >= 0;
    if (above) {
      if (!inTrack) {
        tracks.emplace_back();
        if (i > 0) tracks.back().push_back(HorizonBetween(samples[i - 1], p));
        inTrack = true;
      }
      tracks.back().push_back(p);
    } else if (inTrack) {
      // The crossing is added before the track is left, so a single sample above the horizon
      // between two below it still gives a track of three points.
      tracks.back().push_back(HorizonBetween(samples[i - 1], p));
      inTrack = false;
    }
  }
  return tracks;
}

// The angle in degrees between two directions in the sky.
double DegreesApart(const TSkyPoint& a, const TSkyPoint& b) {
  const double a1 = a.AltitudeDeg * kDegToRadDouble, a2 = b.AltitudeDeg * kDegToRadDouble;
  const double dz = (b.AzimuthDeg - a.AzimuthDeg) * kDegToRadDouble;
  // The spherical law of cosines. Azimuth differences shrink by themselves near the zenith here,
  // and no care is needed at north, as the cosine is the same for 359 degrees as for -1.
  const double c = std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos(dz);
  // Rounding can carry c slightly past 1 for two nearly equal directions; acos would then return
  // NaN.
  return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDegDouble;
}

// The samples from `fromHours` (whose sample is `from`, already taken) to `toHours`, halved
// where they lie too far apart above the horizon.
template <typename TSampler>
void SampleBetween(TSampler& sampler, double serial, double fromHours, const TSkyPoint& from,
                   double toHours, const TSkyPoint& to, int32_t halvings,
                   std::vector<TSkyPoint>& samples) {
  if (halvings < kMostPathHalvings && std::max(from.AltitudeDeg, to.AltitudeDeg) > -1 &&
      DegreesApart(from, to) > kMostPathStepDeg) {
    const double middleHours = (fromHours + toHours) / 2;
    const TSkyPoint middle = sampler.At(serial, middleHours);
    SampleBetween(sampler, serial, fromHours, from, middleHours, middle, halvings + 1, samples);
    SampleBetween(sampler, serial, middleHours, middle, toHours, to, halvings + 1, samples);
    return;
  }
  samples.push_back(to);
}

template <typename TSampler>
TDayPath DayPathOf(TSampler& sampler, double serial) {
  TDayPath path;
  path.DateSerial = serial;
  path.Date = DecodeDateSerial(serial);
  std::vector<TSkyPoint> samples{sampler.At(serial, 0)};
  const auto steps = static_cast<int32_t>(std::lround(24 / kPathStepHours));
  for (int32_t i = 1; i <= steps; ++i) {
    const double hours = i * kPathStepHours;
    const TSkyPoint before = samples.back();
    SampleBetween(sampler, serial, hours - kPathStepHours, before, hours,
                  sampler.At(serial, hours), 0, samples);
  }
  path.Tracks = TracksAbove(samples);
  return path;
}

// 0 when there are no tracks, so a path wholly below the horizon ranks lowest in the order of the
// labels and does not raise the plot's top.
double HighestOf(const std::vector<TSkyTrack>& tracks) {
  double highest = 0;
  for (const TSkyTrack& track : tracks) {
    for (const TSkyPoint& p : track) highest = std::max(highest, p.AltitudeDeg);
  }
  return highest;
}

}  // namespace

// True for March, June, September and December. The month is expected as 1 to 12; 0 would pass as
// well.
bool IsSolsticeOrEquinoxMonth(int32_t month) { return month % 3 == 0; }

TSunPathData SunPathDataOf(const TChartRequest& request, const TSunPathData* earlier) {
  constexpr int64_t kNoonSeconds = 12 * 3600;
  const TChartBasis basis = ChartBasisOf(request);
  const int32_t offset =
      request.Clock.Resolve(LocalSecondsOf(request.PickedSerial, kNoonSeconds)).OffsetSeconds;
  TSkySampler sampler(request, offset / 3600.0);
  // The months and the hour lines are the sun's alone: the moon asked for or not, they hold.
  const auto sunBasis = [](TChartBasis b) {
    b.Moon = false;
    return b;
  };
  const bool reuse = earlier != nullptr && sunBasis(earlier->Basis) == sunBasis(basis) &&
                     earlier->ClockOffsetSeconds == offset;
  TSunPathData data;
  if (reuse) {
    data.Months = earlier->Months;
    data.HourLines = earlier->HourLines;
  }
  data.Basis = basis;
  data.PlaceText = PlaceTextOf(request);
  data.ZoneName = request.ZoneName;
  data.Year = basis.Year;
  data.SouthOfEquator = request.LatitudeDeg < 0;
  data.ClockOffsetSeconds = offset;

  if (!reuse) {
    for (int32_t month = 1; month <= 12; ++month) {
      data.Months[static_cast<size_t>(month - 1)] =
          DayPathOf(sampler, EncodeDateSerial(data.Year, month, kPathDayOfMonth));
    }
    // Each hour through the year, the year's first date once more at the end to close the
    // figure.
    const double first = EncodeDateSerial(data.Year, 1, 1);
    const double last = EncodeDateSerial(data.Year, 12, 31);
    for (int32_t hour = 0; hour < 24; ++hour) {
      std::vector<TSkyPoint> samples;
      for (double serial = first; serial <= last; serial += kHourLineStepDays) {
        samples.push_back(sampler.At(serial, hour));
      }
      samples.push_back(samples.front());
      THourLine line{hour, TracksAbove(samples)};
      // A stretch through the year's end is one: the last one runs on into the first.
      if (line.Tracks.size() > 1 && samples.front().AltitudeDeg >= 0) {
        TSkyTrack& closing = line.Tracks.back();
        closing.insert(closing.end(), line.Tracks.front().begin() + 1, line.Tracks.front().end());
        line.Tracks.erase(line.Tracks.begin());
      }
      if (!line.Tracks.empty()) data.HourLines.push_back(std::move(line));
    }
  }
  data.Picked = DayPathOf(sampler, request.PickedSerial);
  for (int32_t hour = 0; hour < 24; ++hour) {
    const TSkyPoint at = sampler.At(request.PickedSerial, hour);
    if (at.AltitudeDeg >= 0) data.PickedHours.push_back({hour, at});
  }

  // The entered instant, in the offset in force at it.
  const TLocalInstant instant =
      request.Clock.Resolve(LocalSecondsOf(request.PickedSerial, request.PickedSecondsOfDay));
  TSkySampler instantSampler(request, instant.OffsetSeconds / 3600.0);
  const double clockHours =
      static_cast<double>(instant.CivilSeconds() - LocalSecondsOf(request.PickedSerial, 0)) / 3600;
  data.Instant = instantSampler.At(request.PickedSerial, clockHours);
  const int64_t civilOfDay =
      ((instant.CivilSeconds() % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  data.InstantText = TwoDigits(civilOfDay / 3600) + ":" + TwoDigits(civilOfDay / 60 % 60) +
                     " " + UtcOffsetText(instant.OffsetSeconds);

  if (request.Observer.Horizon) {
    const THorizonProfile& profile = *request.Observer.Horizon;
    for (int32_t degree = 0; degree <= 360; ++degree) {
      data.Skyline.push_back({static_cast<double>(degree), profile.AltitudeAt(degree)});
    }
    for (const THorizonPoint& p : profile.Points()) {
      data.Skyline.push_back({p.AzimuthDeg, p.AltitudeDeg});
    }
    std::stable_sort(data.Skyline.begin(), data.Skyline.end(),
                     [](const TSkyPoint& a, const TSkyPoint& b) { return a.AzimuthDeg < b.AzimuthDeg; });
  }

  double highest = HighestOf(data.Picked.Tracks);
  for (const TDayPath& path : data.Months) highest = std::max(highest, HighestOf(path.Tracks));
  for (const THourLine& line : data.HourLines) highest = std::max(highest, HighestOf(line.Tracks));
  highest = std::max(highest, data.Instant.AltitudeDeg);

  if (request.Moon) {
    // The moon's path in the hours' clock, and the moon at the entered instant with its light.
    data.Moon = true;
    TMoonSampler moonSampler(request, offset / 3600.0);
    data.MoonTracks = DayPathOf(moonSampler, request.PickedSerial).Tracks;
    // The report's moon at the entered instant.
    const TMoonNow now = MoonNowOf(ChartDayPlaceOf(request), request.PickedSerial, instant);
    data.MoonInstant = {now.Position.Horizontal.AzimuthDeg, now.Position.Horizontal.AltitudeDeg};
    data.MoonIllumination = now.Illumination;
    data.MoonPhase = now.Phase;
    highest = std::max({highest, HighestOf(data.MoonTracks), data.MoonInstant.AltitudeDeg});
  }
  data.HighestAltitudeDeg = highest;
  return data;
}

TChartColor MonthPathColor(int32_t month) {
  // By the month's distance from December, the pairs that share a declination alike.
  static constexpr std::array<TChartColor, 7> kColors{{
      {31, 78, 156},    // December
      {41, 128, 193},   // January, November
      {22, 150, 160},   // February, October
      {46, 140, 60},    // March, September
      {168, 140, 0},    // April, August
      {224, 118, 0},    // May, July
      {196, 30, 40},    // June
  }};
  // The nearer way round the year: November gives min(11, 1) = 1 as January does, and August
  // min(8, 4) = 4 as April does.
  const int32_t fromDecember = month == 12 ? 0 : std::min(month, 12 - month);
  // The clamp keeps a month outside 1 to 12 from reading past the table.
  return kColors[static_cast<size_t>(std::clamp(fromDecember, 0, 6))];
}

// Layout.

namespace {

constexpr double kPadEm = 0.8;
constexpr double kGapEm = 0.4;
// The least width of the legend's column; kLegendColumnShare of the picture's width overrides it
// where the picture is small.
constexpr double kLegendColumnEm = 16;
constexpr double kLegendColumnShare = 0.34;

TChartFont SmallFont(const TChartScale& s) { return {s.TextPx * 0.88, false}; }

TChartStroke MonthStroke(int32_t month, const TChartScale& s) {
  TChartStroke stroke{MonthPathColor(month), s.LinePx * (IsSolsticeOrEquinoxMonth(month) ? 1.5 : 0.9),
                      {}};
  // The months after June, whose paths lie on those before it, dashed.
  if (month > 6 && month < 12) stroke.DashesPx = {s.LinePx * 5, s.LinePx * 3.5};
  return stroke;
}
TChartStroke HourStroke(const TChartScale& s) {
  return {kHourLineColor, std::max(1.0, s.LinePx * 0.55), {}};
}
TChartStroke PickedStroke(const TChartScale& s) { return {kPickedPathColor, s.LinePx * 1.7, {}}; }
TChartStroke PickedHalo(const TChartScale& s) { return {kPaperColor, s.LinePx * 3.4, {}}; }
// The moon's path: thinner than the picked date's, in dots of its own colour.
TChartStroke MoonStroke(const TChartScale& s) {
  return {kMoonPathColor, s.LinePx * 1.3, {s.LinePx * 1.6, s.LinePx * 2.2}};
}
TChartStroke MoonMarkStroke(const TChartScale& s) {
  return {kMoonPathColor, std::max(1.0, s.LinePx * 0.7), {}};
}

std::string DegreesText(double deg, int decimals) {
  return NumberText(deg, 0, decimals, ".") + "\u00b0";
}

// The month pairs whose paths lie on each other, and their labels.
struct TMonthPair {
  int32_t First, Second;  // Second 0: alone
  // Label is hung on the path in the sky; Legend is the text of the pair's entry in the legend.
  const char* Label;
  const char* Legend;
};
// First must be a real month, since it is used as an index into Months without a check. It also
// supplies the pair's colour, its stroke in the legend and the path its label hangs on.
constexpr std::array<TMonthPair, 7> kMonthPairs{{
    {12, 0, "Dec", "21 Dec (solstice)"},
    {1, 11, "Jan/Nov", "21 Jan, 21 Nov (dashed)"},
    {2, 10, "Feb/Oct", "21 Feb, 21 Oct (dashed)"},
    {3, 9, "Mar/Sep", "21 Mar, 21 Sep (equinoxes)"},
    {4, 8, "Apr/Aug", "21 Apr, 21 Aug (dashed)"},
    {5, 7, "May/Jul", "21 May, 21 Jul (dashed)"},
    {6, 0, "Jun", "21 Jun (solstice)"},
}};

std::vector<TLegendEntry> LegendOf(const TSunPathData& data, const TChartScale& s) {
  std::vector<TLegendEntry> entries;
  for (const TMonthPair& pair : kMonthPairs) {
    const auto below = [&](int32_t month) {
      return month == 0 || data.Months[static_cast<size_t>(month - 1)].Tracks.empty();
    };
    std::string label = pair.Legend;
    if (below(pair.First) && below(pair.Second)) label += ": below the horizon";
    entries.push_back({TLegendMark::Line, {}, MonthStroke(pair.First, s), label});
  }
  entries.push_back({TLegendMark::Line, {}, HourStroke(s),
                     "Hour lines, clock " + UtcOffsetText(data.ClockOffsetSeconds)});
  entries.push_back({TLegendMark::Line, {}, PickedStroke(s),
                     DayMonthText(data.Picked.Date, true) + ", hourly marks", PickedHalo(s)});
  const std::string where =
      data.Instant.AltitudeDeg >= 0
          ? "azimuth " + DegreesText(data.Instant.AzimuthDeg, 1) + ", altitude " +
                DegreesText(data.Instant.AltitudeDeg, 1)
          : "below the horizon, altitude " + DegreesText(data.Instant.AltitudeDeg, 1);
  entries.push_back({TLegendMark::Marker, kSunMarkColor,
                     {kInkColor, std::max(1.0, s.LinePx * 0.6), {}},
                     "Sun at " + data.InstantText + ": " + where});
  if (data.Moon) {
    std::string path = "Moon's path on " + DayMonthText(data.Picked.Date, true);
    if (data.MoonTracks.empty()) path += ": below the horizon";
    entries.push_back({TLegendMark::Line, {}, MoonStroke(s), path});
    const TSkyPoint& moon = data.MoonInstant;
    const std::string place =
        moon.AltitudeDeg >= 0 ? "azimuth " + DegreesText(moon.AzimuthDeg, 1) + ", altitude " +
                                    DegreesText(moon.AltitudeDeg, 1)
                              : "below the horizon, altitude " + DegreesText(moon.AltitudeDeg, 1);
    entries.push_back({TLegendMark::Marker, kMoonMarkColor, MoonMarkStroke(s),
                       "Moon at " + data.InstantText + ": " + place + "; " +
                           MoonPhaseName(data.MoonPhase) + ", " +
                           NumberText(100 * data.MoonIllumination, 0, 0, ".") + "% lit"});
  }
  return entries;
}

}  // namespace

std::string SunPathTitleOf(const TSunPathData& data, TSkyProjection projection) {
  std::string title = "Sun path " + std::to_string(data.Year) + " \u2014 " + data.PlaceText;
  const std::string elevation = ElevationText(data.Basis.ElevationMetres);
  if (!elevation.empty()) title += " \u2014 " + elevation;
  return title + " \u2014 " + data.ZoneName + " \u2014 " +
         (projection == TSkyProjection::Polar ? "polar projection" : "cylindrical projection");
}

double TSunPathLayout::AzimuthX(double azimuthDeg) const {
  // Brought into the window from CentreAzimuthDeg - 180 up to but not including CentreAzimuthDeg +
  // 180. Centred on 0, an azimuth of 270 becomes -90 and lies a quarter of the way across. The
  // right edge's own azimuth comes out on the left edge, which ProjectedTrack has to allow for.
  double a = azimuthDeg;
  while (a < CentreAzimuthDeg - 180) a += 360;
  while (a >= CentreAzimuthDeg + 180) a -= 360;
  return Sky.Left + (a - (CentreAzimuthDeg - 180)) / 360 * Sky.Width;
}

TChartPoint TSunPathLayout::PointOf(TSkyPoint p) const {
  if (Projection == TSkyProjection::Polar) {
    // The distance from the centre falls evenly with altitude: the horizon lies on the rim, 60
    // degrees at a third of the radius and the zenith at the centre.
    const double r = RadiusPx * (90 - p.AltitudeDeg) / 90;
    const double a = p.AzimuthDeg * kDegToRadDouble;
    // North is up and east to the right, as on a map. The cosine is subtracted because Y grows
    // downward.
    return {Centre.X + r * std::sin(a), Centre.Y - r * std::cos(a)};
  }
  // TopAltitudeDeg must be set before this is used; SunPathLayoutOf does so for the cylindrical
  // projection, with at least 10.
  return {AzimuthX(p.AzimuthDeg), Sky.Bottom() - p.AltitudeDeg / TopAltitudeDeg * Sky.Height};
}

TSunPathLayout SunPathLayoutOf(const IChartCanvas& canvas, const TSunPathData& data,
                               TSkyProjection projection, TChartSize size) {
  TSunPathLayout layout;
  layout.Size = size;
  layout.Scale = ChartScaleOf(size);
  layout.Projection = projection;
  const TChartScale& s = layout.Scale;
  const double em = s.Em();
  const double pad = kPadEm * em, gap = kGapEm * em;
  const double row = canvas.MeasureText("Ag", SmallFont(s)).Height();
  layout.TitleText =
      LayoutTitle(canvas, SunPathTitleOf(data, projection), size.Width - 2 * pad, s);
  layout.Title = {pad, pad, size.Width - 2 * pad, layout.TitleText.RowHeightPx};
  const std::vector<TLegendEntry> legend = LegendOf(data, s);
  const double top = layout.Title.Bottom() + gap;
  TChartRect area;
  // A polar disc in a wide picture leaves room at its side for the legend in a column.
  if (projection == TSkyProjection::Polar && size.Width >= 1.25 * size.Height) {
    double widest = 0;
    for (const TLegendEntry& entry : legend) {
      widest = std::max(widest, canvas.MeasureText(entry.Label, SmallFont(s)).Width);
    }
    const double width =
        std::min(kLegendColumnShare * size.Width, std::max(widest + 3 * em, kLegendColumnEm * em));
    layout.Legend =
        LayoutLegend(canvas, legend, {size.Width - pad - width, top + 2 * row}, width, s, true);
    area = {pad, top, size.Width - 2 * pad - width - gap, size.Height - pad - top};
  } else {
    layout.Legend = LayoutLegend(canvas, legend, {pad, top}, size.Width - 2 * pad, s);
    const double below = layout.Legend.Bounds.Bottom() + gap;
    area = {pad, below, size.Width - 2 * pad, size.Height - pad - below};
  }
  if (projection == TSkyProjection::Polar) {
    const double margin = row + gap;
    const double labelWidth = canvas.MeasureText("330\u00b0", SmallFont(s)).Width;
    layout.RadiusPx = std::max(
        std::min(area.Width - 2 * (labelWidth + gap), area.Height - 2 * margin) / 2, 2 * row);
    layout.Centre = area.Centre();
    layout.Sky = {layout.Centre.X - layout.RadiusPx, layout.Centre.Y - layout.RadiusPx,
                  2 * layout.RadiusPx, 2 * layout.RadiusPx};
  } else {
    const double left = canvas.MeasureText("90\u00b0", SmallFont(s)).Width + gap;
    const double bottom = 2 * row + gap;
    layout.Sky = {area.Left + left, area.Top + row / 2, area.Width - 2 * left,
                  std::max(area.Height - bottom - row / 2, 2 * row)};
    layout.CentreAzimuthDeg = data.SouthOfEquator ? 0 : 180;
    layout.TopAltitudeDeg =
        std::clamp(std::ceil((data.HighestAltitudeDeg + 2) / 10) * 10, 10.0, 90.0);
  }
  return layout;
}

// Drawing.

namespace {

// The kinds of curves the labels keep clear of: a path's label may lie over an hour line (on
// a halo of the sky's colour), never over a path; an hour's label over neither.
constexpr uint32_t kPathCurve = 1;
constexpr uint32_t kHourCurve = 2;
constexpr TChartColor kSkyColor{247, 249, 252};
// The skyline's fill: the ground's grey-green, half seen through so that the grid shows.
constexpr TChartColor kSkylineColor{96, 112, 88, 128};

// The pixels of a track; a cylindrical track is cut where it crosses the picture's edge.
std::vector<std::vector<TChartPoint>> ProjectedTrack(const TSunPathLayout& layout,
                                                     const TSkyTrack& track) {
  // Begins with one empty piece, so back() is valid from the start. An empty track returns that
  // piece, which StrokeTracks passes over.
  std::vector<std::vector<TChartPoint>> pieces(1);
  for (size_t i = 0; i < track.size(); ++i) {
    const TChartPoint p = layout.PointOf(track[i]);
    // The short way between two samples is at most half a turn, so a jump of more than half the
    // width means that the way leads over the edge. Unsplit, it would be drawn as a line right
    // across the plot.
    if (i > 0 && layout.Projection == TSkyProjection::Cylindrical &&
        std::fabs(p.X - pieces.back().back().X) > layout.Sky.Width / 2) {
      // Split on the edge: the crossing's altitude on both sides.
      const TSkyPoint& a = track[i - 1];
      const TSkyPoint& b = track[i];
      // The azimuth of both edges at once: 360, the same as 0, with south in the middle, and 180
      // with north there.
      const double edge = layout.CentreAzimuthDeg + 180;
      const double step = AzimuthStep(a.AzimuthDeg, b.AzimuthDeg);
      const double toEdge = AzimuthStep(a.AzimuthDeg, edge);
      // From 358 to 4 over an edge at 360 the step is 6 and the edge 2 away, so the crossing lies
      // a third of the way along. Going back from 4 to 358 it is -4 / -6. The clamp and the test
      // for 0 keep the crossing between the two samples.
      const double t = step != 0 ? std::clamp(toEdge / step, 0.0, 1.0) : 0;
      const double altitude = a.AltitudeDeg + t * (b.AltitudeDeg - a.AltitudeDeg);
      // The same formula as in PointOf, which cannot serve here because it places the edge's
      // azimuth on the left side alone.
      const double y = layout.Sky.Bottom() - altitude / layout.TopAltitudeDeg * layout.Sky.Height;
      const bool leavesRight = step > 0;
      pieces.back().push_back({leavesRight ? layout.Sky.Right() : layout.Sky.Left, y});
      // The next piece starts at the same height on the opposite edge, and the sample after the
      // crossing is added to it below.
      pieces.push_back({{leavesRight ? layout.Sky.Left : layout.Sky.Right(), y}});
    }
    pieces.back().push_back(p);
  }
  return pieces;
}

// Everything drawn of a set of tracks, stroked, and kept out of the labels' way.
void StrokeTracks(IChartCanvas& canvas, const TSunPathLayout& layout,
                  const std::vector<TSkyTrack>& tracks, const TChartStroke& stroke,
                  TLabelPlacer& placer, uint32_t kind, const TChartStroke* halo = nullptr) {
  // Half the stroke reaches from the curve's middle to its border; the 0.18 em beyond that is the
  // air between the border and a label.
  const double clearance = stroke.WidthPx / 2 + 0.18 * layout.Scale.Em();
  for (const TSkyTrack& track : tracks) {
    for (const auto& piece : ProjectedTrack(layout, track)) {
      // A single point makes no line, and neither drawing it nor keeping labels away from it would
      // serve a purpose.
      if (piece.size() < 2) continue;
      if (halo != nullptr) canvas.StrokePolyline(piece, *halo);
      canvas.StrokePolyline(piece, stroke);
      // The placer learns of a curve here and nowhere else, so labels must be taken after the
      // tracks they are to avoid have been stroked.
      placer.AddCurve(piece, clearance, kind);
    }
  }
}

std::string TwoDigitMonth(int32_t month) {
  return (month < 10 ? "0" : "") + std::to_string(month);
}

const char* MonthName(int32_t month) {
  static constexpr std::array<const char*, 12> kNames{
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  return kNames[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}

void DrawPolarGrid(IChartCanvas& canvas, const TSunPathLayout& layout) {
  TCanvasGroup group(canvas, "sky-grid", "Altitude rings every 10 degrees and azimuths");
  const TChartScale& s = layout.Scale;
  // Filled first, as it would cover anything already drawn in the disc.
  canvas.FillCircle(layout.Centre, layout.RadiusPx, kSkyColor);
  const double hairline = HairlinePx(s);
  const TChartStroke ring{{200, 205, 214}, hairline, {}};
  const TChartStroke strongRing{{170, 176, 188}, hairline, {}};
  for (int32_t altitude = 10; altitude < 90; altitude += 10) {
    canvas.StrokeCircle(layout.Centre, layout.RadiusPx * (90 - altitude) / 90,
                        altitude % 30 == 0 ? strongRing : ring);
  }
  for (int32_t azimuth = 0; azimuth < 360; azimuth += 15) {
    // Spokes between the eight main directions stop at a ninth of the radius, which is the ring of
    // 80 degrees; 24 lines meeting at the centre would run together.
    const double inner = azimuth % 45 == 0 ? 0 : layout.RadiusPx / 9;
    const double a = azimuth * kDegToRadDouble;
    const std::array<TChartPoint, 2> spoke{{
        {layout.Centre.X + inner * std::sin(a), layout.Centre.Y - inner * std::cos(a)},
        {layout.Centre.X + layout.RadiusPx * std::sin(a),
         layout.Centre.Y - layout.RadiusPx * std::cos(a)},
    }};
    canvas.StrokePolyline(spoke, azimuth % 45 == 0 ? strongRing : ring);
  }
  // The horizon is drawn last, over the outer ends of the spokes.
  canvas.StrokeCircle(layout.Centre, layout.RadiusPx,
                      {kFrameColor, std::max(1.0, s.LinePx * 0.75), {}});
}

// The compass around the rim: the eight directions' letters, the other multiples of 30 degrees
// as numbers.
void DrawPolarCompass(IChartCanvas& canvas, const TSunPathLayout& layout) {
  TCanvasGroup group(canvas, "compass", "Compass directions");
  const TChartScale& s = layout.Scale;
  static constexpr std::array<const char*, 8> kLetters{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const double gap = kGapEm * s.Em();
  // Steps of 15 because both 45 and 30 are multiples of it; directions such as 15 and 75 fall
  // through to the continue. The multiples of 45 are tested first, so 90 gets its letter, not a
  // number.
  for (int32_t azimuth = 0; azimuth < 360; azimuth += 15) {
    std::string text;
    TChartFont font = SmallFont(s);
    if (azimuth % 45 == 0) {
      text = kLetters[static_cast<size_t>(azimuth / 45)];
      font = {s.TextPx, azimuth % 90 == 0};
    } else if (azimuth % 30 == 0) {
      text = std::to_string(azimuth) + "\u00b0";
    } else {
      continue;
    }
    const TTextExtent extent = canvas.MeasureText(text, font);
    const double a = azimuth * kDegToRadDouble;
    const double r = layout.RadiusPx + gap;
    const TChartPoint edge{layout.Centre.X + r * std::sin(a), layout.Centre.Y - r * std::cos(a)};
    // The middle moves outward by half the text's width or height in proportion to the direction.
    // At east the text's left side stands `gap` from the rim, at north its bottom does.
    const TChartPoint middle{edge.X + std::sin(a) * extent.Width / 2,
                             edge.Y - std::cos(a) * extent.Height() / 2};
    const TChartRect box{middle.X - extent.Width / 2, middle.Y - extent.Height() / 2,
                         extent.Width, extent.Height()};
    canvas.Text(box, text, font, azimuth % 90 == 0 ? kInkColor : kQuietInkColor,
                TTextAlign::Centre);
  }
}

void DrawCylindricalGrid(IChartCanvas& canvas, const TSunPathLayout& layout) {
  TCanvasGroup group(canvas, "sky-grid", "Altitudes every 10 degrees and azimuths");
  const TChartScale& s = layout.Scale;
  const TChartRect& sky = layout.Sky;
  canvas.FillRect(sky, kSkyColor);
  const double hairline = HairlinePx(s);
  const TChartStroke line{{200, 205, 214}, hairline, {}};
  const TChartStroke strong{{170, 176, 188}, hairline, {}};
  const TChartFont font = SmallFont(s);
  const double gap = kGapEm * s.Em();
  // Stops short of the top, where the frame already draws a line. The labels further down do
  // include the top altitude.
  for (int32_t altitude = 10; altitude < layout.TopAltitudeDeg; altitude += 10) {
    const double y = layout.PointOf({0, static_cast<double>(altitude)}).Y;
    const std::array<TChartPoint, 2> grid{{{sky.Left, y}, {sky.Right(), y}}};
    canvas.StrokePolyline(grid, altitude % 30 == 0 ? strong : line);
  }
  // Every 15 degrees from edge to edge, stronger at each 45. Both possible centres are multiples
  // of 45, so the strong lines fall on the compass directions.
  for (int32_t step = 0; step <= 24; ++step) {
    const double x = sky.Left + step * sky.Width / 24;
    const std::array<TChartPoint, 2> grid{{{x, sky.Top}, {x, sky.Bottom()}}};
    canvas.StrokePolyline(grid, step % 3 == 0 ? strong : line);
  }
  canvas.StrokeRect(sky, {kFrameColor, std::max(1.0, s.LinePx * 0.75), {}});
  // `group` is still in scope, so this group lies within the grid's.
  TCanvasGroup labels(canvas, "compass", "Compass directions and altitudes");
  // From 10 degrees: the horizon is the plot's foot, where the azimuths stand.
  for (int32_t altitude = 10; altitude <= layout.TopAltitudeDeg; altitude += 10) {
    const std::string text = std::to_string(altitude) + "\u00b0";
    const double y = layout.PointOf({0, static_cast<double>(altitude)}).Y;
    canvas.Text(TextBoxAt(canvas, {sky.Left - gap, y}, text, font, TTextAlign::Right, 0.5), text,
                font, kQuietInkColor, TTextAlign::Right);
  }
  static constexpr std::array<const char*, 8> kLetters{"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const double row = canvas.MeasureText("Ag", font).Height();
  for (int32_t step = 0; step <= 24; step += 2) {
    const double x = sky.Left + step * sky.Width / 24;
    // The added 720 keeps the value positive before fmod: with north in the middle the first step
    // is -180 + 720 = 540, which gives 180.
    const auto azimuth = static_cast<int32_t>(
        std::lround(std::fmod(layout.CentreAzimuthDeg - 180 + step * 15 + 720, 360.0)));
    // With south in the middle both edges come out as 0; the right one is written as 360 so that
    // the scale reads upward throughout.
    const std::string degrees = std::to_string(step == 24 && azimuth == 0 ? 360 : azimuth) +
                                "\u00b0";
    canvas.Text(TextBoxAt(canvas, {x, sky.Bottom() + gap / 2}, degrees, font, TTextAlign::Centre,
                          0),
                degrees, font, kQuietInkColor, TTextAlign::Centre);
  }
  for (int32_t step = 0; step <= 24; step += 3) {
    const double x = sky.Left + step * sky.Width / 24;
    const auto azimuth = static_cast<int32_t>(
        std::lround(std::fmod(layout.CentreAzimuthDeg - 180 + step * 15 + 720, 360.0)));
    // The edges are one direction and get the same letter, N or S. The remainder by 8 would bring
    // a 360 back to N instead of past the table.
    const std::string letter = kLetters[static_cast<size_t>(azimuth / 45) % 8];
    const TChartFont bold{s.TextPx, azimuth % 90 == 0};
    canvas.Text(TextBoxAt(canvas, {x, sky.Bottom() + gap / 2 + row}, letter, bold,
                          TTextAlign::Centre, 0),
                letter, bold, kInkColor, TTextAlign::Centre);
  }
}

// Points of a track to hang its label on: the highest first, then along it from the middle out.
std::vector<TChartPoint> AnchorsOf(const TSunPathLayout& layout,
                                   const std::vector<TSkyTrack>& tracks) {
  std::vector<TChartPoint> anchors;
  const TSkyTrack* longest = nullptr;
  // Longest by its number of points, not by its length in the picture. Of equally long tracks the
  // first is kept.
  for (const TSkyTrack& track : tracks) {
    if (longest == nullptr || track.size() > longest->size()) longest = &track;
  }
  // A path that stays below the horizon yields no anchors, and so no candidates for a label.
  if (longest == nullptr || longest->empty()) return anchors;
  const auto highest = std::max_element(
      longest->begin(), longest->end(),
      [](const TSkyPoint& a, const TSkyPoint& b) { return a.AltitudeDeg < b.AltitudeDeg; });
  anchors.push_back(layout.PointOf(*highest));
  for (const double f : {0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.12, 0.88}) {
    // Rounded down, and the fractions are below 1, so the index stays within the track: of 73
    // points, 0.6 gives 43.2 and thus index 43. A track of one point gives index 0 throughout.
    const auto index = static_cast<size_t>(f * static_cast<double>(longest->size() - 1));
    anchors.push_back(layout.PointOf((*longest)[index]));
  }
  return anchors;
}

// A label's boxes beside an anchor, toward the zenith (`sign` 1: the disc's centre, the plot's
// top) or away from it (-1), at one and at two and a half times `gap`.
std::vector<TChartRect> SideBoxes(const TSunPathLayout& layout, TChartPoint anchor,
                                  TTextExtent extent, double sign, double gap) {
  // Straight up, for the plot. It also serves on the disc for an anchor within a pixel of the
  // centre, where no direction can be told and the division would fail.
  double dx = 0, dy = -1;
  if (layout.Projection == TSkyProjection::Polar) {
    const double length = std::hypot(layout.Centre.X - anchor.X, layout.Centre.Y - anchor.Y);
    if (length > 1) {
      dx = (layout.Centre.X - anchor.X) / length;
      dy = (layout.Centre.Y - anchor.Y) / length;
    }
  }
  dx *= sign;
  dy *= sign;
  // How far the box reaches from its middle along the direction, so that `g` is left between
  // anchor and box. A text of 40 x 16 in the direction (0.6, -0.8) gives 12 + 6.4 = 18.4.
  const double half = std::fabs(dx) * extent.Width / 2 + std::fabs(dy) * extent.Height() / 2;
  std::vector<TChartRect> boxes;
  for (const double g : {gap, 2.5 * gap}) {
    const TChartPoint c{anchor.X + dx * (g + half), anchor.Y + dy * (g + half)};
    boxes.push_back(
        {c.X - extent.Width / 2, c.Y - extent.Height() / 2, extent.Width, extent.Height()});
  }
  return boxes;
}

// The hour lines, each hour's in a group of its own.
void DrawHourLines(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
                   TLabelPlacer& labels) {
  TCanvasGroup lines(canvas, "hour-lines",
                     "Hour lines: the sun at each whole hour of the clock through the year");
  for (const THourLine& line : data.HourLines) {
    const std::string hour = WholeHourText(line.Hour);
    TCanvasGroup group(canvas, "hour-" + hour.substr(0, 2),
                       "The sun at " + hour + " " + UtcOffsetText(data.ClockOffsetSeconds) +
                           " through " + std::to_string(data.Year));
    StrokeTracks(canvas, layout, line.Tracks, HourStroke(layout.Scale), labels, kHourCurve);
  }
}

// The paths of the 21st of each month: the solstices' and equinoxes' months over the others.
void DrawMonthPaths(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
                    TLabelPlacer& labels) {
  TCanvasGroup paths(canvas, "month-paths", "The sun's path on the 21st of each month");
  for (const bool setApart : {false, true}) {
    for (int32_t month = 1; month <= 12; ++month) {
      if (IsSolsticeOrEquinoxMonth(month) != setApart) continue;
      const TDayPath& path = data.Months[static_cast<size_t>(month - 1)];
      TCanvasGroup group(canvas, "path-" + TwoDigitMonth(month),
                         "The sun's path on 21 " + std::string(MonthName(month)) + " " +
                             std::to_string(data.Year));
      StrokeTracks(canvas, layout, path.Tracks, MonthStroke(month, layout.Scale), labels,
                   kPathCurve);
    }
  }
}

// The picked date's path on its halo, with a ring at each of its whole hours.
void DrawPickedDate(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
                    TLabelPlacer& labels) {
  const TChartScale& s = layout.Scale;
  const double em = s.Em();
  TCanvasGroup group(canvas, "picked-date",
                     "The sun's path on " + DayMonthText(data.Picked.Date, true) +
                         " with its whole hours");
  const TChartStroke halo = PickedHalo(s);
  StrokeTracks(canvas, layout, data.Picked.Tracks, PickedStroke(s), labels, kPathCurve, &halo);
  for (const THourMark& mark : data.PickedHours) {
    const TChartPoint p = layout.PointOf(mark.At);
    canvas.FillCircle(p, 0.32 * em, kPaperColor);
    canvas.StrokeCircle(p, 0.32 * em, {kPickedPathColor, std::max(1.0, s.LinePx * 0.8), {}});
  }
}

// The skyline filled from the horizon up to it: on the polar disc a ring round the horizon's
// circle, on the cylindrical plot a band along its foot, below the paths so that they show
// where the sun passes behind it.
void DrawSkyline(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data) {
  if (data.Skyline.empty()) return;
  TCanvasGroup group(canvas, "skyline", "The skyline of the horizon profile");
  const auto up = [](const TSkyPoint& p) {
    return TSkyPoint{p.AzimuthDeg, std::max(p.AltitudeDeg, 0.0)};
  };
  std::vector<TChartPoint> outline;
  if (layout.Projection == TSkyProjection::Polar) {
    // Round the horizon clockwise, then back along the skyline: one outline, the ring between.
    for (const TSkyPoint& p : data.Skyline) outline.push_back(layout.PointOf({p.AzimuthDeg, 0}));
    for (auto p = data.Skyline.rbegin(); p != data.Skyline.rend(); ++p) {
      outline.push_back(layout.PointOf(up(*p)));
    }
  } else {
    // From the plot's left edge to its right, the azimuths brought round to the middle's half
    // turn either side.
    const double left = layout.CentreAzimuthDeg - 180;
    std::vector<TSkyPoint> along;
    for (const TSkyPoint& p : data.Skyline) {
      double az = p.AzimuthDeg;
      while (az < left) az += 360;
      while (az >= left + 360) az -= 360;
      along.push_back({az, p.AltitudeDeg});
    }
    std::stable_sort(along.begin(), along.end(),
                     [](const TSkyPoint& a, const TSkyPoint& b) { return a.AzimuthDeg < b.AzimuthDeg; });
    const double bottom = layout.Sky.Bottom();
    const auto x = [&](double az) {
      return layout.Sky.Left + (az - left) / 360 * layout.Sky.Width;
    };
    outline.push_back({x(left), bottom});
    for (const TSkyPoint& p : along) {
      outline.push_back({x(p.AzimuthDeg), layout.PointOf(up(p)).Y});
    }
    outline.push_back({x(left + 360), bottom});
  }
  canvas.FillPolygon(outline, kSkylineColor, false);
}

// The sun at the entered instant, when it is above the horizon; the labels keep clear of it.
void DrawSunNow(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
                TLabelPlacer& labels) {
  if (data.Instant.AltitudeDeg < 0) return;
  const TChartScale& s = layout.Scale;
  const double em = s.Em();
  TCanvasGroup group(canvas, "sun-now", "The sun at " + data.InstantText);
  const TChartPoint p = layout.PointOf(data.Instant);
  canvas.FillCircle(p, 0.6 * em, kSunMarkColor);
  canvas.StrokeCircle(p, 0.6 * em, {kInkColor, std::max(1.0, s.LinePx * 0.7), {}});
  labels.AddBox({p.X - 0.7 * em, p.Y - 0.7 * em, 1.4 * em, 1.4 * em});
}

// The moon's path through the picked date and the moon at the entered instant, when it is above
// the horizon; the labels keep clear of both.
void DrawMoon(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
              TLabelPlacer& labels) {
  const TChartScale& s = layout.Scale;
  const double em = s.Em();
  {
    TCanvasGroup group(canvas, "moon-path",
                       "The moon's path on " + DayMonthText(data.Picked.Date, true));
    StrokeTracks(canvas, layout, data.MoonTracks, MoonStroke(s), labels, kPathCurve);
  }
  if (data.MoonInstant.AltitudeDeg < 0) return;
  TCanvasGroup group(canvas, "moon-now", "The moon at " + data.InstantText);
  const TChartPoint p = layout.PointOf(data.MoonInstant);
  canvas.FillCircle(p, 0.5 * em, kMoonMarkColor);
  canvas.StrokeCircle(p, 0.5 * em, MoonMarkStroke(s));
  labels.AddBox({p.X - 0.6 * em, p.Y - 0.6 * em, 1.2 * em, 1.2 * em});
}

// The boxes that lie within the sky: on the polar disc, those whose four corners lie within the
// horizon's circle; on the cylindrical plot, all (the placer keeps them within the plot).
std::vector<TChartRect> WithinSky(const TSunPathLayout& layout, std::vector<TChartRect> boxes) {
  if (layout.Projection != TSkyProjection::Polar) return boxes;
  const auto outside = [&](const TChartRect& box) {
    for (const TChartPoint corner :
         {TChartPoint{box.Left, box.Top}, TChartPoint{box.Right(), box.Top},
          TChartPoint{box.Left, box.Bottom()}, TChartPoint{box.Right(), box.Bottom()}}) {
      if (std::hypot(corner.X - layout.Centre.X, corner.Y - layout.Centre.Y) > layout.RadiusPx) {
        return true;
      }
    }
    return false;
  };
  std::erase_if(boxes, outside);
  return boxes;
}

// The space between labels side by side, and between a label and the point or path it names.
double LabelGapPx(const TSunPathLayout& layout) { return 0.3 * layout.Scale.Em(); }

// A path's label on the side of its path toward the zenith (above it on the plot) where the
// paths leave room, else on the other. From the highest path down, so that a label that cannot
// stand above its path finds the room below it before the next path's label takes it.
void LabelMonthPaths(IChartCanvas& canvas, const TSunPathLayout& layout,
                     const TSunPathData& data, TLabelPlacer& labels) {
  const TChartFont monthFont{layout.Scale.TextPx * 0.92, true};
  std::vector<TMonthPair> pairs(kMonthPairs.begin(), kMonthPairs.end());
  std::stable_sort(pairs.begin(), pairs.end(), [&](const TMonthPair& a, const TMonthPair& b) {
    return HighestOf(data.Months[static_cast<size_t>(a.First - 1)].Tracks) >
           HighestOf(data.Months[static_cast<size_t>(b.First - 1)].Tracks);
  });
  for (const TMonthPair& pair : pairs) {
    const TDayPath& path = data.Months[static_cast<size_t>(pair.First - 1)];
    const std::vector<TChartPoint> anchors = AnchorsOf(layout, path.Tracks);
    const std::string text = pair.Label;
    const TTextExtent extent = canvas.MeasureText(text, monthFont);
    std::vector<TChartRect> candidates;
    for (const double sign : {1.0, -1.0}) {
      for (const TChartPoint& a : anchors) {
        const std::vector<TChartRect> boxes = SideBoxes(layout, a, extent, sign, LabelGapPx(layout));
        candidates.insert(candidates.end(), boxes.begin(), boxes.end());
      }
    }
    if (const auto box = labels.Take(WithinSky(layout, std::move(candidates)), kPathCurve)) {
      HaloText(canvas, *box, text, monthFont, MonthPathColor(pair.First), TTextAlign::Centre,
               kSkyColor);
    }
  }
}

// An hour line's label past the line's highest point: toward the zenith on the disc, above it
// on the plot; else around that point.
void LabelHourLines(IChartCanvas& canvas, const TSunPathLayout& layout, const TSunPathData& data,
                    TLabelPlacer& labels) {
  const double em = layout.Scale.Em();
  const bool polar = layout.Projection == TSkyProjection::Polar;
  const TChartFont hourFont = SmallFont(layout.Scale);
  for (const THourLine& line : data.HourLines) {
    const std::string text = std::to_string(line.Hour);
    const TTextExtent extent = canvas.MeasureText(text, hourFont);
    std::optional<TSkyPoint> top;
    for (const TSkyTrack& track : line.Tracks) {
      for (const TSkyPoint& p : track) {
        if (!top || p.AltitudeDeg > top->AltitudeDeg) top = p;
      }
    }
    if (!top) continue;
    const TChartPoint p = layout.PointOf(*top);
    std::vector<TChartRect> candidates;
    for (const double distance : {0.6, 1.2, 2.0}) {
      TChartPoint c;
      if (polar) {
        const double dx = layout.Centre.X - p.X, dy = layout.Centre.Y - p.Y;
        const double length = std::max(std::hypot(dx, dy), 1.0);
        const double step = std::min(distance * em + extent.Height() / 2, length);
        c = {p.X + dx / length * step, p.Y + dy / length * step};
      } else {
        c = {p.X, p.Y - distance * em - extent.Height() / 2};
      }
      candidates.push_back({c.X - extent.Width / 2, c.Y - extent.Height() / 2, extent.Width,
                            extent.Height()});
    }
    const auto around = BoxesAround(p, extent.Width, extent.Height(), LabelGapPx(layout));
    candidates.insert(candidates.end(), around.begin(), around.end());
    if (const auto box = labels.Take(WithinSky(layout, std::move(candidates)))) {
      canvas.Text(*box, text, hourFont, kHourLineColor, TTextAlign::Centre);
    }
  }
}

// The polar rings' altitudes along a spoke on the side the sun crosses least.
void LabelAltitudeRings(IChartCanvas& canvas, const TSunPathLayout& layout,
                        const TSunPathData& data, TLabelPlacer& labels) {
  const TChartFont hourFont = SmallFont(layout.Scale);
  const double side = data.SouthOfEquator ? 180 : 0;
  for (int32_t altitude = 10; altitude < 90; altitude += 10) {
    const std::string text = std::to_string(altitude) + "\u00b0";
    const TTextExtent extent = canvas.MeasureText(text, hourFont);
    std::vector<TChartRect> candidates;
    for (const double offset : {8.0, -8.0, 16.0, -16.0, 24.0, -24.0, 32.0, -32.0}) {
      const TChartPoint c = layout.PointOf({side + offset, static_cast<double>(altitude)});
      candidates.push_back({c.X - extent.Width / 2, c.Y - extent.Height() / 2, extent.Width,
                            extent.Height()});
    }
    if (const auto box = labels.Take(WithinSky(layout, std::move(candidates)))) {
      canvas.Text(*box, text, hourFont, kQuietInkColor, TTextAlign::Centre);
    }
  }
}

}  // namespace

void DrawSunPathChart(IChartCanvas& canvas, const TSunPathData& data, TSkyProjection projection,
                      TChartSize size) {
  const TSunPathLayout layout = SunPathLayoutOf(canvas, data, projection, size);
  const TChartScale& s = layout.Scale;
  canvas.FillRect({0, 0, size.Width, size.Height}, kPaperColor);
  DrawTitle(canvas, layout.Title, layout.TitleText);
  const std::vector<TLegendEntry> legend = LegendOf(data, s);
  DrawLegend(canvas, legend, layout.Legend, s);
  const bool polar = projection == TSkyProjection::Polar;
  if (polar) {
    DrawPolarGrid(canvas, layout);
    DrawPolarCompass(canvas, layout);
  } else {
    DrawCylindricalGrid(canvas, layout);
  }

  // The curves within the sky, each kept out of the labels' way; labels side by side a space
  // apart.
  TLabelPlacer labels(layout.Sky, 2 * s.Em(), LabelGapPx(layout));
  {
    TCanvasClip clip(canvas, layout.Sky);
    DrawSkyline(canvas, layout, data);
    DrawHourLines(canvas, layout, data, labels);
    DrawMonthPaths(canvas, layout, data, labels);
    DrawPickedDate(canvas, layout, data, labels);
    if (data.Moon) DrawMoon(canvas, layout, data, labels);
    DrawSunNow(canvas, layout, data, labels);
  }

  // Labels, clear of the curves: the months, the hours, the altitude rings; within the disc.
  TCanvasGroup group(canvas, "labels", "Labels of the paths, the hours and the altitudes");
  LabelMonthPaths(canvas, layout, data, labels);
  LabelHourLines(canvas, layout, data, labels);
  if (polar) LabelAltitudeRings(canvas, layout, data, labels);
}

}  // namespace zenthra
