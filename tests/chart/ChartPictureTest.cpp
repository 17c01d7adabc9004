// SPDX-License-Identifier: MIT
// The charts as pictures: the bands' colours where the sky has them, the winter path below the
// summer one, the SVG's named parts and its rendering by another reader, the PDF's page, and
// labels that keep clear of the curves and of each other at every size.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ChartExport.h"
#include "chart/Charts.h"
#include "chart/LabelPlacer.h"
#include "chart/PainterCanvas.h"
#include "chart/PngEncoding.h"
#include "chart/SvgCanvas.h"
#include "core/DateSerial.h"
#include "core/HorizonProfile.h"
#include "report/NamedZone.h"
#include "tests/chart/RecordingCanvas.h"

namespace zenthra {
namespace {

using testing::TRecordingCanvas;

constexpr TChartSize kDefaultSize{1600, 1000};
// A pixel is a band's colour when it lies this close to it (of 441 across the cube): a faint grid
// line over it is still the band, a blend with a neighbour is not.
constexpr double kSameColour = 40;

TChartRequest RequestOf(double lat, double lon, const char* zone, TCivilDate picked,
                        int64_t seconds = 12 * 3600) {
  TChartRequest request;
  request.LatitudeDeg = lat;
  request.LongitudeDeg = lon;
  request.PickedSerial = EncodeDateSerial(picked.Year, picked.Month, picked.Day);
  request.PickedSecondsOfDay = seconds;
  request.Clock = ZoneClockOf(QTimeZone(zone), EncodeDateSerial(picked.Year, 1, 1),
                                     EncodeDateSerial(picked.Year, 12, 31));
  request.ZoneName = zone;
  return request;
}

double Distance(QColor a, TChartColor b) {
  return std::hypot(a.red() - b.R, a.green() - b.G, a.blue() - b.B);
}

// The band whose colour a pixel has; none when it is no band's.
std::optional<TSkyBand> BandAt(const QImage& image, TChartPoint p) {
  const QColor c = image.pixelColor(static_cast<int>(p.X), static_cast<int>(p.Y));
  for (size_t b = 0; b < kSkyBandCount; ++b) {
    if (Distance(c, SkyBandColor(static_cast<TSkyBand>(b))) < kSameColour) {
      return static_cast<TSkyBand>(b);
    }
  }
  return std::nullopt;
}

// The layout as the painter of an image lays it out.
TYearChartLayout YearLayout(const TYearChartData& data, TChartSize size) {
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  const TPainterCanvas canvas(painter);
  return YearChartLayoutOf(canvas, data, size);
}
TSunPathLayout SkyLayout(const TSunPathData& data, TSkyProjection projection, TChartSize size) {
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter painter(&probe);
  const TPainterCanvas canvas(painter);
  return SunPathLayoutOf(canvas, data, projection, size);
}

size_t IndexOf(const TYearChartData& data, TCivilDate date) {
  return static_cast<size_t>(EncodeDateSerial(date.Year, date.Month, date.Day) -
                             data.Days.front().DateSerial);
}

QImage SvgImage(const QByteArray& svg, TChartSize size) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  QImage image(static_cast<int>(size.Width), static_cast<int>(size.Height), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QByteArray BytesOf(const TChart& chart, TChartFormat format, TChartSize size = kDefaultSize) {
  QByteArray bytes;
  std::string cause;
  EXPECT_TRUE(ChartFileBytes(chart, format, size, bytes, cause)) << cause;
  return bytes;
}

TEST(YearChartPicture, TheBandsColoursStandWhereTheSkyHasThem) {
  // The picked date away from the dates looked at: its line would cover them.
  const auto berlin = std::make_shared<const TYearChartData>(
      YearChartDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 3, 10})));
  const auto north = std::make_shared<const TYearChartData>(
      YearChartDataOf(RequestOf(78.22, 15.65, "Arctic/Longyearbyen", {2026, 3, 10})));
  struct Case {
    std::shared_ptr<const TYearChartData> Data;
    TCivilDate Date;
    double Hours;
    TSkyBand Band;
    const char* What;
  };
  const Case cases[] = {
      {berlin, {2026, 12, 21}, 0.2, TSkyBand::Night, "midnight of the winter solstice at 52 N"},
      {berlin, {2026, 12, 21}, 23.8, TSkyBand::Night, "its last minutes"},
      {berlin, {2026, 6, 21}, 12.0, TSkyBand::Day, "noon of the summer solstice"},
      // 52.5 N in June: the sun never sinks 18 degrees, astronomical twilight all night.
      {berlin, {2026, 6, 21}, 1.5, TSkyBand::Astronomical, "the short night of June"},
      // Civil dawn 05:31 CET, sunrise 06:04.
      {berlin, {2026, 3, 20}, 5.8, TSkyBand::Civil, "a March dawn"},
  };
  for (const Case& c : cases) {
    const TChart chart = ChartOf(c.Data);
    const QImage png = ChartImage(chart, kDefaultSize);
    const QImage svg = SvgImage(BytesOf(chart, TChartFormat::Svg), kDefaultSize);
    const TYearChartLayout layout = YearLayout(*c.Data, kDefaultSize);
    const TChartPoint p = layout.PointOf(IndexOf(*c.Data, c.Date), c.Hours);
    ASSERT_TRUE(layout.Plot.Contains(p)) << c.What;
    // The point and a hair to either side of it: a grid line may run through the hour itself.
    for (const double dy : {-2.0, 2.0}) {
      EXPECT_EQ(BandAt(png, {p.X, p.Y + dy}), c.Band) << c.What;
      EXPECT_EQ(BandAt(svg, {p.X, p.Y + dy}), c.Band) << c.What << " (the SVG)";
    }
    const std::optional<TSkyBand> at = BandAt(png, p);
    EXPECT_TRUE(!at || *at == c.Band) << c.What;
  }
  // At 78 N the sun stays up from late April to August: the whole date is day, the noon curve
  // apart; at 85 N in December it is night all day.
  const auto farNorth = std::make_shared<const TYearChartData>(
      YearChartDataOf(RequestOf(85, 15, "UTC", {2026, 3, 10})));
  struct Polar {
    std::shared_ptr<const TYearChartData> Data;
    TCivilDate Date;
    TSkyBand Band;
  };
  for (const Polar& c : {Polar{north, {2026, 5, 15}, TSkyBand::Day},
                         Polar{north, {2026, 6, 21}, TSkyBand::Day},
                         Polar{north, {2026, 7, 31}, TSkyBand::Day},
                         Polar{farNorth, {2026, 12, 21}, TSkyBand::Night}}) {
    const QImage png = ChartImage(ChartOf(c.Data), kDefaultSize);
    const TYearChartLayout layout = YearLayout(*c.Data, kDefaultSize);
    const TYearChartDay& day = c.Data->Days[IndexOf(*c.Data, c.Date)];
    for (double hours = 0.25; hours < 24; hours += 0.5) {
      if (day.NoonHours && std::fabs(hours - *day.NoonHours) < 0.3) continue;
      EXPECT_EQ(BandAt(png, layout.PointOf(IndexOf(*c.Data, c.Date), hours)), c.Band)
          << c.Date.Month << "/" << c.Date.Day << " " << hours;
    }
  }
}

// The distances from the zenith's point of the pixels of a colour down the plot's middle.
std::vector<double> ColourRunDown(const QImage& image, TChartPoint from, double to,
                                  TChartColor colour) {
  std::vector<double> at;
  for (int y = static_cast<int>(from.Y); y < static_cast<int>(to); ++y) {
    if (Distance(image.pixelColor(static_cast<int>(from.X), y), colour) < 25) {
      at.push_back(y - from.Y);
    }
  }
  return at;
}

TEST(SunPathPicture, TheWinterPathRunsBelowTheSummerOne) {
  // The picked date's path (in its own colour) away from the solstices.
  const auto data = std::make_shared<const TSunPathData>(
      SunPathDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 3, 10}, 10 * 3600)));
  for (const TSkyProjection projection : {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
    const TChart chart = ChartOf(data, projection);
    const TSunPathLayout layout = SkyLayout(*data, projection, kDefaultSize);
    // Down the meridian's south half: from the zenith to the rim, or from the top of the plot to
    // the horizon at its middle.
    const TChartPoint top = projection == TSkyProjection::Polar
                                ? layout.Centre
                                : TChartPoint{layout.AzimuthX(180), layout.Sky.Top};
    const double bottom = projection == TSkyProjection::Polar ? layout.Centre.Y + layout.RadiusPx
                                                              : layout.Sky.Bottom();
    for (const QImage& image :
         {ChartImage(chart, kDefaultSize), SvgImage(BytesOf(chart, TChartFormat::Svg), kDefaultSize)}) {
      const std::vector<double> june = ColourRunDown(image, top, bottom, MonthPathColor(6));
      const std::vector<double> december = ColourRunDown(image, top, bottom, MonthPathColor(12));
      ASSERT_FALSE(june.empty()) << static_cast<int>(projection);
      ASSERT_FALSE(december.empty()) << static_cast<int>(projection);
      EXPECT_GT(december.front(), june.back()) << static_cast<int>(projection);
      // Where the model puts the noon sun: 61 degrees up in June, 14 in December.
      const double juneY = layout.PointOf({180, 60.93}).Y - top.Y;
      const double decemberY = layout.PointOf({180, 14.05}).Y - top.Y;
      EXPECT_TRUE(std::any_of(june.begin(), june.end(),
                              [&](double y) { return std::fabs(y - juneY) < 3; }));
      EXPECT_TRUE(std::any_of(december.begin(), december.end(),
                              [&](double y) { return std::fabs(y - decemberY) < 3; }));
    }
  }
}

TEST(SunPathPicture, TheSkylineIsFilledUpToItsAltitude) {
  // A ridge of 30 degrees to the south-east, 4 degrees elsewhere.
  TChartRequest request = RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 3, 10}, 10 * 3600);
  const auto plain = std::make_shared<const TSunPathData>(SunPathDataOf(request));
  request.Observer.Horizon = std::make_shared<const THorizonProfile>(
      std::vector<THorizonPoint>{{0, 4}, {110, 4}, {120, 30}, {150, 30}, {160, 4}});
  const auto skyline = std::make_shared<const TSunPathData>(SunPathDataOf(request));
  for (const TSkyProjection projection : {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
    const TSunPathLayout layout = SkyLayout(*skyline, projection, kDefaultSize);
    const QImage without = ChartImage(ChartOf(plain, projection), kDefaultSize);
    const QImage with = ChartImage(ChartOf(skyline, projection), kDefaultSize);
    const auto pixel = [&](const QImage& image, TSkyPoint p) {
      const TChartPoint at = layout.PointOf(p);
      return image.pixel(static_cast<int>(at.X), static_cast<int>(at.Y));
    };
    // Behind the ridge the picture changes; above it, and above the low skyline, it does not.
    int changed = 0;
    for (const double az : {125.0, 135.0, 145.0}) {
      for (const double alt : {10.0, 20.0, 27.0}) {
        changed += pixel(with, {az, alt}) != pixel(without, {az, alt});
      }
    }
    EXPECT_GE(changed, 8) << static_cast<int>(projection);
    for (const TSkyPoint p : {TSkyPoint{135, 35}, {135, 50}, {300, 10}, {60, 20}}) {
      EXPECT_EQ(pixel(with, p), pixel(without, p))
          << static_cast<int>(projection) << " " << p.AzimuthDeg << " " << p.AltitudeDeg;
    }
  }
  const std::string svg = BytesOf(ChartOf(skyline, TSkyProjection::Polar), TChartFormat::Svg).toStdString();
  EXPECT_NE(svg.find("id=\"skyline\""), std::string::npos);
  const std::string none = BytesOf(ChartOf(plain, TSkyProjection::Polar), TChartFormat::Svg).toStdString();
  EXPECT_EQ(none.find("skyline"), std::string::npos);
}

// The ids of an SVG's groups, each with its title and the number of shapes directly in it.
struct TSvgGroup {
  std::string Title;
  int32_t Shapes = 0;
};
std::map<std::string, TSvgGroup> SvgGroups(const QByteArray& svg) {
  std::map<std::string, TSvgGroup> groups;
  std::vector<std::string> open;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString();
      if (name == QStringLiteral("g")) {
        const std::string id = xml.attributes().value(QStringLiteral("id")).toString().toStdString();
        open.push_back(id);
        if (!id.empty()) groups[id];
      } else if (name == QStringLiteral("title") && !open.empty() && !open.back().empty()) {
        groups[open.back()].Title = xml.readElementText().toStdString();
      } else if (!open.empty() && !open.back().empty() &&
                 (name == QStringLiteral("polyline") || name == QStringLiteral("polygon") ||
                  name == QStringLiteral("rect") || name == QStringLiteral("circle"))) {
        ++groups[open.back()].Shapes;
      }
    } else if (xml.isEndElement() && xml.name().toString() == QStringLiteral("g")) {
      open.pop_back();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return groups;
}

TEST(ChartFiles, TheSvgNamesTheMonthPathsAndTheHourLines) {
  const auto data = std::make_shared<const TSunPathData>(
      SunPathDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21}, 15 * 3600)));
  for (const TSkyProjection projection : {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
    const std::map<std::string, TSvgGroup> groups =
        SvgGroups(BytesOf(ChartOf(data, projection), TChartFormat::Svg));
    for (int32_t month = 1; month <= 12; ++month) {
      const std::string id = std::string("path-") + (month < 10 ? "0" : "") + std::to_string(month);
      ASSERT_EQ(groups.count(id), 1U) << id;
      EXPECT_GE(groups.at(id).Shapes, 1) << id;
      EXPECT_NE(groups.at(id).Title.find(" 2026"), std::string::npos) << id;
    }
    EXPECT_EQ(groups.at("path-06").Title, "The sun's path on 21 June 2026");
    // 05:00 to 21:00 of summer time: the sun above the horizon at each on some date.
    for (int32_t hour = 0; hour < 24; ++hour) {
      const std::string id = std::string("hour-") + (hour < 10 ? "0" : "") + std::to_string(hour);
      EXPECT_EQ(groups.count(id), hour >= 5 && hour <= 21 ? 1U : 0U) << id;
      if (groups.count(id)) {
        EXPECT_GE(groups.at(id).Shapes, 1) << id;
      }
    }
    EXPECT_EQ(groups.at("hour-12").Title, "The sun at 12:00 UTC+02:00 through 2026");
    for (const char* id : {"picked-date", "sun-now", "compass", "legend", "title", "labels"}) {
      EXPECT_EQ(groups.count(id), 1U) << id;
    }
  }
  const std::map<std::string, TSvgGroup> year = SvgGroups(BytesOf(
      ChartOf(TChartKind::Year, RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21})),
      TChartFormat::Svg));
  for (const char* id : {"band-night", "band-astronomical", "band-nautical", "band-civil",
                         "band-day", "sunrise", "sunset", "solar-noon", "picked-date",
                         "day-length"}) {
    ASSERT_EQ(year.count(id), 1U) << id;
    EXPECT_GE(year.at(id).Shapes, 1) << id;
  }
  EXPECT_EQ(year.at("clock-changes").Shapes, 2);
  // The curves break where the clocks jump: three pieces each.
  EXPECT_EQ(year.at("sunrise").Shapes, 3);
}

// The colour of the moonlight of a date over the night band.
TChartColor MoonlitNight(double illumination) {
  const TChartColor night = SkyBandColor(TSkyBand::Night);
  const double a = MoonlightAlpha(illumination) / 255.0;
  const auto mix = [a](uint8_t below, uint8_t light) {
    return static_cast<uint8_t>(std::lround(below * (1 - a) + light * a));
  };
  return {mix(night.R, kMoonlightColor.R), mix(night.G, kMoonlightColor.G),
          mix(night.B, kMoonlightColor.B)};
}

TEST(YearChartPicture, TheMoonLightsTheNightItIsUpInByItsLight) {
  TChartRequest request = RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 7, 1});
  request.Moon = true;
  const auto data = std::make_shared<const TYearChartData>(YearChartDataOf(request));
  const TChart chart = ChartOf(data);
  const QImage png = ChartImage(chart, kDefaultSize);
  const QImage svg = SvgImage(BytesOf(chart, TChartFormat::Svg), kDefaultSize);
  const TYearChartLayout layout = YearLayout(*data, kDefaultSize);
  // Winter's dates, away from the picked one: the middle hour of each date's longest moonlit
  // span of night, and an hour of night with the moon down.
  size_t fullSeen = 0, darkSeen = 0;
  for (size_t i = 0; i < 60; ++i) {
    const TYearChartDay& day = data->Days[i];
    for (const TBandSpan& band : day.Bands) {
      if (band.Band != TSkyBand::Night || band.ToHours - band.FromHours < 1) continue;
      // Between the grid's whole hours.
      for (double h = 0.25; h < 24; h += 0.5) {
        if (h < band.FromHours + 0.25 || h > band.ToHours - 0.25) continue;
        const bool lit = std::any_of(day.Moonlit.begin(), day.Moonlit.end(), [&](const THoursSpan& m) {
          return m.FromHours + 0.2 < h && h < m.ToHours - 0.2;
        });
        const bool dark = std::none_of(day.Moonlit.begin(), day.Moonlit.end(), [&](const THoursSpan& m) {
          return m.FromHours - 0.2 < h && h < m.ToHours + 0.2;
        });
        if (!lit && !dark) continue;
        const TChartColor expected = lit ? MoonlitNight(day.MoonIllumination)
                                         : SkyBandColor(TSkyBand::Night);
        // A hair above and below the hour: a grid line may run through it.
        const TChartPoint p = layout.PointOf(i, h);
        const QColor shown = png.pixelColor(static_cast<int>(p.X), static_cast<int>(p.Y) + 2);
        const QColor drawn = svg.pixelColor(static_cast<int>(p.X), static_cast<int>(p.Y) + 2);
        EXPECT_LT(Distance(shown, expected), 8) << i << " " << h;
        EXPECT_LT(Distance(drawn, expected), 8) << i << " " << h << " (the SVG)";
        if (lit && day.MoonIllumination > 0.9) {
          EXPECT_GT(Distance(shown, SkyBandColor(TSkyBand::Night)), 80) << i << " " << h;
          ++fullSeen;
        }
        darkSeen += dark ? 1 : 0;
      }
    }
  }
  EXPECT_GT(fullSeen, 20U);
  EXPECT_GT(darkSeen, 100U);
  // The day is not lit: the moon up at noon leaves the day's colour.
  size_t dayChecked = 0;
  for (size_t i = 120; i < 240; ++i) {
    const TYearChartDay& day = data->Days[i];
    if (!std::any_of(day.MoonUp.begin(), day.MoonUp.end(),
                     [](const THoursSpan& m) { return m.FromHours < 11.5 && 12.5 < m.ToHours; })) {
      continue;
    }
    if (i == IndexOf(*data, {2026, 7, 1})) continue;
    const TChartPoint p = layout.PointOf(i, 12.5);
    EXPECT_EQ(BandAt(png, p), TSkyBand::Day) << i;
    ++dayChecked;
  }
  EXPECT_GT(dayChecked, 20U);
}

TEST(ChartFiles, TheMoonsPartsAreNamedAndDrawnOnlyWhenAskedFor) {
  TChartRequest sun = RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 5, 24}, 18 * 3600);
  TChartRequest moon = sun;
  moon.Moon = true;
  const auto sunSky = std::make_shared<const TSunPathData>(SunPathDataOf(sun));
  const auto moonSky = std::make_shared<const TSunPathData>(SunPathDataOf(moon, sunSky.get()));
  // The sun's sky again after the moon's, its months and hour lines kept from it.
  const auto sunAgain = std::make_shared<const TSunPathData>(SunPathDataOf(sun, moonSky.get()));
  for (const TSkyProjection projection : {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
    const QByteArray withMoon = BytesOf(ChartOf(moonSky, projection), TChartFormat::Svg);
    const std::map<std::string, TSvgGroup> groups = SvgGroups(withMoon);
    ASSERT_EQ(groups.count("moon-path"), 1U);
    EXPECT_GE(groups.at("moon-path").Shapes, 1);
    EXPECT_EQ(groups.at("moon-path").Title, "The moon's path on 24 May 2026");
    ASSERT_EQ(groups.count("moon-now"), 1U);
    EXPECT_EQ(groups.at("moon-now").Title, "The moon at 18:00 UTC+02:00");
    // The legend gives the phase and the lit fraction (its lines joined).
    std::string text;
    QXmlStreamReader xml(withMoon);
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text")) {
        text += xml.readElementText().toStdString() + " ";
      }
    }
    const std::string phase = MoonPhaseName(moonSky->MoonPhase);
    const std::string lit =
        std::to_string(static_cast<int>(std::lround(100 * moonSky->MoonIllumination))) + "% lit";
    EXPECT_NE(text.find("Moon at 18:00 UTC+02:00: azimuth "), std::string::npos);
    EXPECT_NE(text.find("; " + phase + ", " + lit), std::string::npos) << phase << " " << lit;
    const QByteArray without = BytesOf(ChartOf(sunSky, projection), TChartFormat::Svg);
    for (const char* id : {"moon-path", "moon-now"}) {
      EXPECT_EQ(SvgGroups(without).count(id), 0U) << id;
    }
    // Without the moon the chart is the same to the byte, whatever was drawn before it.
    EXPECT_EQ(BytesOf(ChartOf(sunAgain, projection), TChartFormat::Svg), without);
    EXPECT_EQ(BytesOf(ChartOf(sunAgain, projection), TChartFormat::Png),
              BytesOf(ChartOf(sunSky, projection), TChartFormat::Png));
  }
  const auto sunYear = std::make_shared<const TYearChartData>(YearChartDataOf(sun));
  const auto moonYear = std::make_shared<const TYearChartData>(YearChartDataOf(moon, sunYear.get()));
  const auto sunYearAgain =
      std::make_shared<const TYearChartData>(YearChartDataOf(sun, moonYear.get()));
  const std::map<std::string, TSvgGroup> year =
      SvgGroups(BytesOf(ChartOf(moonYear), TChartFormat::Svg));
  ASSERT_EQ(year.count("moonlight"), 1U);
  EXPECT_GT(year.at("moonlight").Shapes, 100);
  const QByteArray withoutYear = BytesOf(ChartOf(sunYear), TChartFormat::Svg);
  EXPECT_EQ(SvgGroups(withoutYear).count("moonlight"), 0U);
  EXPECT_EQ(BytesOf(ChartOf(sunYearAgain), TChartFormat::Svg), withoutYear);
}

TEST(ChartFiles, ThePdfIsOnePageOfTheChartsSize) {
  const TChart chart =
      ChartOf(TChartKind::SunPath, RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21}));
  const QByteArray pdf = BytesOf(chart, TChartFormat::Pdf);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  // 1600 x 1000 pixels at 96 an inch: 1200 x 750 points.
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1200.000000 750.000000]"));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
  const QByteArray png = BytesOf(chart, TChartFormat::Png, {640, 400});
  QImage image;
  ASSERT_TRUE(image.loadFromData(png, "PNG"));
  EXPECT_EQ(image.size(), QSize(640, 400));
}

// Whether a text's box meets any segment of the lines drawn in groups beginning with a prefix.
bool MeetsLines(const TChartRect& box, const TRecordingCanvas& canvas, const std::string& prefix) {
  for (const auto& line : canvas.Lines) {
    if (!TRecordingCanvas::In(line.Groups, prefix)) continue;
    for (size_t i = 1; i < line.Points.size(); ++i) {
      if (SegmentMeetsBox(line.Points[i - 1], line.Points[i], box, 0)) return true;
    }
  }
  return false;
}

// Every text inside the picture, clear of every other text, and apart from a text beside it on
// its line by a space at least (two numbers side by side would read as one).
void ExpectTextsApart(const TRecordingCanvas& canvas, TChartSize size, const std::string& what) {
  for (size_t i = 0; i < canvas.Texts.size(); ++i) {
    const auto& a = canvas.Texts[i];
    EXPECT_GE(a.Box.Left, 0) << what << " " << a.Text;
    EXPECT_GE(a.Box.Top, 0) << what << " " << a.Text;
    EXPECT_LE(a.Box.Right(), size.Width) << what << " " << a.Text;
    EXPECT_LE(a.Box.Bottom(), size.Height) << what << " " << a.Text;
    EXPECT_EQ(a.Text.find("\u2026"), std::string::npos) << what << ": cut, '" << a.Text << "'";
    for (size_t j = i + 1; j < canvas.Texts.size(); ++j) {
      const auto& b = canvas.Texts[j];
      // Boxes of a font's full height touch by a pixel where lines of text follow each other.
      const double sharedHeight =
          std::min(a.Box.Bottom(), b.Box.Bottom()) - std::max(a.Box.Top, b.Box.Top);
      if (sharedHeight <= 1) continue;
      // A space of the smaller text: a fifth of its box's height.
      const double space = std::min(a.Box.Height, b.Box.Height) / 5;
      const double apart = std::max(a.Box.Left - b.Box.Right(), b.Box.Left - a.Box.Right());
      EXPECT_GE(apart, space) << what << ": '" << a.Text << "' and '" << b.Text << "'";
    }
  }
}

// The sizes a chart is drawn at, from the smallest text to the largest: the charts' window at
// its least, a little larger and at its first size, a square, the default file, a wide
// picture and a poster.
const TChartSize kSizes[] = {{640, 400},   {800, 500},   {1000, 720}, {1000, 1000},
                             {1600, 1000}, {3000, 1200}, {8000, 5000}};

// Places whose labels crowd differently: summer time, polar day and night at 70 and 78 N and
// in the south, the tropics high up, and the window's fixed zone entries with their long names.
struct TLabelCase {
  double Lat, Lon;
  const char* Zone;
  TCivilDate Picked;
  const char* Name;          // the place's name; none: its coordinates
  double ElevationMetres;
  const char* ZoneName;      // the name the title gives the zone; none: the zone's own
};
const TLabelCase kLabelCases[] = {
    {52.52, 13.405, "Europe/Berlin", {2026, 6, 21}, nullptr, 0, nullptr},
    {78.22, 15.65, "Arctic/Longyearbyen", {2026, 6, 21}, nullptr, 0, nullptr},
    {69.6496, 18.956, "Europe/Oslo", {2026, 6, 21}, "Troms\u00f8, Troms, Norway", 0, nullptr},
    {-77.85, 166.67, "Antarctica/McMurdo", {2026, 12, 21}, "McMurdo Station, Antarctica", 0,
     nullptr},
    {-33.8688, 151.2093, "Australia/Sydney", {2026, 12, 21}, nullptr, 0, nullptr},
    {-0.2299, -78.525, "America/Guayaquil", {2026, 3, 20}, "Quito, Pichincha, Ecuador", 2850,
     nullptr},
    {52.52, 13.405, "Etc/GMT-1", {2026, 5, 16}, nullptr, 0,
     "GMT+01:00 Berlin, Stockholm, Rome, Bern, Brussels, Vienna, Paris, Madrid, Amsterdam, "
     "Prague, Warsaw, Budapest"},
    {40.7128, -74.006, "Etc/GMT+4", {2026, 7, 4}, "New York, New York, United States", 1200,
     "GMT-05:00 Eastern Time (US & Canada), Bogota, Lima, Quito, daylight saving 1 h"},
};

TChartRequest LabelRequestOf(const TLabelCase& c, int64_t seconds) {
  TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, c.Picked, seconds);
  if (c.Name != nullptr) request.PlaceName = c.Name;
  request.Observer.ElevationMetres = c.ElevationMetres;
  if (c.ZoneName != nullptr) request.ZoneName = c.ZoneName;
  return request;
}

TEST(ChartLabels, KeepClearOfTheCurvesTheyNameAndOfEachOther) {
  // Each place without the moon and with it (its path a curve the labels keep clear of, its
  // legend's longer lines).
  for (const auto& [place, moon] : [] {
         std::vector<std::pair<TLabelCase, bool>> cases;
         for (const TLabelCase& c : kLabelCases) {
           cases.push_back({c, false});
           cases.push_back({c, true});
         }
         return cases;
       }()) {
    TChartRequest pathRequest = LabelRequestOf(place, 10 * 3600);
    TChartRequest yearRequest = LabelRequestOf(place, 12 * 3600);
    pathRequest.Moon = yearRequest.Moon = moon;
    const auto path = std::make_shared<const TSunPathData>(SunPathDataOf(pathRequest));
    const auto year = std::make_shared<const TYearChartData>(YearChartDataOf(yearRequest));
    for (const TChartSize size : kSizes) {
      const std::string where = std::string(place.Zone) + (moon ? " with the moon " : " ") +
                                std::to_string(static_cast<int>(size.Width)) + "x" +
                                std::to_string(static_cast<int>(size.Height));
      for (const TSkyProjection projection :
           {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
        TRecordingCanvas canvas;
        ChartOf(path, projection).Draw(canvas, size);
        size_t labels = 0;
        for (const auto& text : canvas.Texts) {
          if (!TRecordingCanvas::In(text.Groups, "labels")) continue;
          ++labels;
          EXPECT_FALSE(MeetsLines(text.Box, canvas, "path-")) << where << " " << text.Text;
          EXPECT_FALSE(MeetsLines(text.Box, canvas, "picked-date")) << where << " " << text.Text;
          EXPECT_FALSE(MeetsLines(text.Box, canvas, "moon-path")) << where << " " << text.Text;
          // An hour's label (its number) keeps clear of the hour lines too.
          if (std::all_of(text.Text.begin(), text.Text.end(), ::isdigit)) {
            EXPECT_FALSE(MeetsLines(text.Box, canvas, "hour-")) << where << " " << text.Text;
          }
        }
        EXPECT_GT(labels, 5U) << where;
        ExpectTextsApart(canvas, size, where + (projection == TSkyProjection::Polar
                                                    ? " polar"
                                                    : " cylindrical"));
      }
      TRecordingCanvas canvas;
      ChartOf(year).Draw(canvas, size);
      for (const auto& text : canvas.Texts) {
        for (const char* curve : {"sunrise", "sunset", "solar-noon"}) {
          EXPECT_FALSE(MeetsLines(text.Box, canvas, curve)) << where << " " << text.Text;
        }
      }
      ExpectTextsApart(canvas, size, where + " year");
    }
  }
}

// The texts drawn in a group, in order, joined by spaces.
std::string JoinedTexts(const TRecordingCanvas& canvas, const std::string& group) {
  std::string joined;
  for (const auto& text : canvas.Texts) {
    if (!TRecordingCanvas::In(text.Groups, group)) continue;
    if (!joined.empty()) joined += ' ';
    joined += text.Text;
  }
  return joined;
}

// The title, on as many lines as the width needs, is whole at every size: the place, the
// elevation where it is not 0, the zone and the projection.
TEST(ChartTitles, NameThePlaceTheElevationAndTheZoneWholeAtEverySize) {
  for (const TLabelCase& place : kLabelCases) {
    const auto path =
        std::make_shared<const TSunPathData>(SunPathDataOf(LabelRequestOf(place, 10 * 3600)));
    const auto year =
        std::make_shared<const TYearChartData>(YearChartDataOf(LabelRequestOf(place, 12 * 3600)));
    const std::string zone = place.ZoneName != nullptr ? place.ZoneName : place.Zone;
    const std::string name = place.Name != nullptr ? place.Name : year->PlaceText;
    const std::string height =
        place.ElevationMetres != 0
            ? "elevation " + std::to_string(static_cast<int>(place.ElevationMetres)) + " m"
            : "";
    const std::string elevation = height.empty() ? "" : " \u2014 " + height;
    const std::string yearTitle =
        "Daylight and twilight in 2026 \u2014 " + name + elevation + " \u2014 " + zone;
    EXPECT_EQ(YearChartTitleOf(*year), yearTitle);
    EXPECT_EQ(SunPathTitleOf(*path, TSkyProjection::Cylindrical),
              "Sun path 2026 \u2014 " + name + elevation + " \u2014 " + zone +
                  " \u2014 cylindrical projection");
    // The document's title in SVG and PDF.
    EXPECT_EQ(ChartOf(year).Title, "Daylight and twilight in 2026, " + name +
                                       (height.empty() ? "" : ", " + height));
    for (const TChartSize size : kSizes) {
      const std::string where = zone + " " + std::to_string(static_cast<int>(size.Width));
      TRecordingCanvas yearCanvas;
      ChartOf(year).Draw(yearCanvas, size);
      EXPECT_EQ(JoinedTexts(yearCanvas, "title"), yearTitle) << where;
      for (const TSkyProjection projection :
           {TSkyProjection::Polar, TSkyProjection::Cylindrical}) {
        TRecordingCanvas canvas;
        ChartOf(path, projection).Draw(canvas, size);
        EXPECT_EQ(JoinedTexts(canvas, "title"), SunPathTitleOf(*path, projection)) << where;
      }
    }
  }
  // A tenth of a metre where there is one.
  TChartRequest request = RequestOf(46.5475, 7.9854, "Europe/Zurich", {2026, 6, 21});
  request.Observer.ElevationMetres = 3454.5;
  EXPECT_NE(YearChartTitleOf(YearChartDataOf(request)).find(" \u2014 elevation 3454.5 m \u2014 "),
            std::string::npos);
}

// The day-length panel's heading tells a polar year at the window's least size, in place of a
// shortest day of none and a longest of 24 hours.
TEST(YearChartPicture, TheDayLengthHeadingTellsThePolarYearAtEverySize) {
  const auto data = std::make_shared<const TYearChartData>(
      YearChartDataOf(RequestOf(69.6667, 18.9167, "Europe/Oslo", {2026, 6, 21})));
  for (const TChartSize size : kSizes) {
    TRecordingCanvas canvas;
    ChartOf(data).Draw(canvas, size);
    std::string heading;
    for (const auto& text : canvas.Texts) {
      if (TRecordingCanvas::In(text.Groups, "day-length") && text.Text.starts_with("Day length")) {
        heading = text.Text;
      }
    }
    EXPECT_NE(heading.find("polar night 28 Nov \u2013 14 Jan  \u00b7  midnight sun 19 May \u2013 25 Jul"),
              std::string::npos)
        << size.Width << ": " << heading;
  }
}

TEST(ChartLabels, AreSizedWithThePicture) {
  const auto data = std::make_shared<const TSunPathData>(
      SunPathDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21})));
  std::vector<double> heights;
  for (const TChartSize size : kSizes) {
    TRecordingCanvas canvas;
    ChartOf(data, TSkyProjection::Polar).Draw(canvas, size);
    ASSERT_FALSE(canvas.Texts.empty());
    heights.push_back(canvas.Texts.back().Box.Height);
    const double picture = std::min(size.Width, size.Height);
    // Readable in a small window, in proportion on a poster.
    EXPECT_GE(canvas.Texts.back().Box.Height, 10) << size.Width;
    EXPECT_LE(canvas.Texts.back().Box.Height, picture / 20) << size.Width;
  }
  EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()));
  EXPECT_GT(heights.back(), 4 * heights.front());
}

// The command line computes a chart's data and its blank image on threads of their own and
// paints on that image: the same picture, the same bytes.
TEST(ChartImage, ABlankImageMadeBeforehandGivesTheSamePicture) {
  const TChartRequest request = RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21});
  for (const TChartKind kind : {TChartKind::Year, TChartKind::SunPath}) {
    const TChart chart = ChartOf(kind, request);
    const QImage plain = ChartImage(chart, kDefaultSize);
    const TChart beside =
        std::async(std::launch::async, [&] { return ChartOf(kind, request); }).get();
    QImage blank =
        std::async(std::launch::async, [] { return BlankChartImage(kDefaultSize); }).get();
    EXPECT_EQ(ChartImage(beside, kDefaultSize, std::move(blank)), plain);
    QByteArray png;
    std::string cause;
    ASSERT_TRUE(ChartFileBytes(beside, TChartFormat::Png, kDefaultSize, png, cause,
                               BlankChartImage(kDefaultSize)))
        << cause;
    EXPECT_EQ(png, BytesOf(chart, TChartFormat::Png));
    // A blank image of another size is not painted on, nor one that another image shares.
    EXPECT_EQ(ChartImage(chart, kDefaultSize, BlankChartImage({800, 500})), plain);
    const QImage shared = BlankChartImage(kDefaultSize);
    EXPECT_EQ(ChartImage(chart, kDefaultSize, shared), plain);
    EXPECT_EQ(shared, BlankChartImage(kDefaultSize));
  }
}

TEST(PngEncoding, ChunkCrcsAreTheStandardOnes) {
  struct TCase {
    std::string_view Bytes;
    uint32_t Crc;
  };
  static constexpr std::array<TCase, 4> kCases{{
      {std::string_view("IEND", 4), 0xAE426082u},  // every PNG's last four bytes
      // The header of a 1 x 1 picture, 8-bit RGB, as every such PNG has it.
      {std::string_view("IHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 17), 0x907753DEu},
      {std::string_view("123456789", 9), 0xCBF43926u},  // the CRC-32 check value
      {std::string_view(), 0u},
  }};
  for (const TCase& c : kCases) {
    EXPECT_EQ(Crc32Of(c.Bytes.data(), c.Bytes.size()), c.Crc) << c.Bytes;
    // Carried on over two pieces, as over the whole.
    const size_t half = c.Bytes.size() / 2;
    EXPECT_EQ(Crc32Of(c.Bytes.data() + half, c.Bytes.size() - half, Crc32Of(c.Bytes.data(), half)),
              c.Crc)
        << c.Bytes;
  }
  // The encoder's chunks carry them: a 1 x 1 picture's header chunk, after the signature.
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(qRgb(1, 2, 3));
  const QByteArray png = FastPngOf(pixel);
  ASSERT_GE(png.size(), 33);
  EXPECT_EQ(png.mid(8, 25), QByteArray("\0\0\0\x0dIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0\x90\x77\x53\xde", 25));
  EXPECT_TRUE(png.endsWith(QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12)));
}

TEST(PngEncoding, AdlerChecksAreZlibs) {
  EXPECT_EQ(Adler32Of(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);
  EXPECT_EQ(Adler32Of(nullptr, 0), 1u);
  // Bytes of 255 make the largest sums: lengths about the runs after which the sums are reduced,
  // and pieces of odd lengths carried on one after another, against zlib's own.
  struct TCase {
    size_t Size;
    uint8_t Fill;  // 0: a pseudo-random sequence
  };
  static constexpr std::array<TCase, 9> kCases{{{1, 255}, {15, 255}, {16, 255}, {5535, 255},
                                                {5536, 255}, {5552, 255}, {5553, 255},
                                                {1 << 20, 255}, {(1 << 20) + 7, 0}}};
  for (const TCase& c : kCases) {
    std::vector<uint8_t> bytes(c.Size, c.Fill);
    uint32_t seed = 7;
    if (c.Fill == 0) {
      for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    }
    const uLong expected = adler32(adler32(0, nullptr, 0), bytes.data(), static_cast<uInt>(c.Size));
    EXPECT_EQ(Adler32Of(bytes.data(), c.Size), expected) << c.Size;
    uint32_t carried = 1;
    for (size_t at = 0, piece = 1; at < c.Size; at += piece, piece = piece * 3 + 1) {
      piece = std::min(piece, c.Size - at);
      carried = Adler32Of(bytes.data() + at, piece, carried);
    }
    EXPECT_EQ(carried, expected) << c.Size;
  }
}

// The image's data is zlib's own stream of its unfiltered rows at level 1, byte for byte.
TEST(PngEncoding, TheImagesDataIsZlibsStreamOfTheRows) {
  for (const QSize size : {QSize(1, 1), QSize(1600, 1000), QSize(333, 77)}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(QColor(20, 90, 200), 3));
      painter.drawEllipse(QRectF(5, 5, size.width() - 10, size.height() - 10));
      painter.fillRect(QRectF(0, 0, size.width() / 3.0, size.height() / 4.0), QColor(250, 200, 40));
    }
    std::vector<uint8_t> rows;
    for (int y = 0; y < size.height(); ++y) {
      rows.push_back(0);
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < size.width(); ++x) {
        rows.insert(rows.end(), {static_cast<uint8_t>(qRed(line[x])),
                                 static_cast<uint8_t>(qGreen(line[x])),
                                 static_cast<uint8_t>(qBlue(line[x]))});
      }
    }
    std::vector<uint8_t> stream(compressBound(static_cast<uLong>(rows.size())));
    uLongf streamSize = static_cast<uLongf>(stream.size());
    ASSERT_EQ(
        compress2(stream.data(), &streamSize, rows.data(), static_cast<uLong>(rows.size()), 1),
        Z_OK);
    const QByteArray png = FastPngOf(image);
    // The signature, the header chunk, then the one data chunk: its length, its type, its data.
    ASSERT_GE(png.size(), 41);
    EXPECT_EQ(png.mid(37, 4), QByteArray("IDAT"));
    EXPECT_EQ(png.mid(41, static_cast<qsizetype>(streamSize)),
              QByteArray(reinterpret_cast<const char*>(stream.data()),
                         static_cast<qsizetype>(streamSize)))
        << size.width();
    EXPECT_EQ(png.size(), 41 + static_cast<qsizetype>(streamSize) + 4 + 12) << size.width();
  }
}

TEST(PngEncoding, ReadsBackPixelForPixel) {
  // Every channel's values, odd sizes, flat runs and noise.
  for (const QSize size : {QSize(1, 1), QSize(257, 3), QSize(640, 400)}) {
    QImage image(size, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        seed = seed * 1103515245u + 12345u;
        const bool flat = (x / 16 + y / 16) % 2 == 0;
        image.setPixel(x, y, flat ? qRgb(x % 256, y % 256, 200) : qRgb(seed >> 24, seed >> 16, seed >> 8));
      }
    }
    const QByteArray png = FastPngOf(image);
    QImage read;
    ASSERT_TRUE(read.loadFromData(png, "PNG")) << size.width();
    ASSERT_EQ(read.size(), size);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image) << size.width();
  }
  EXPECT_TRUE(FastPngOf(QImage()).isEmpty());
}

TEST(SvgText, NumbersAndTextAreWrittenAlikeInEveryLocale) {
  // Qt sets the C library's locale from the environment: a comma would break every coordinate.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  struct Case {
    double Value;
    const char* Text;
  };
  const Case cases[] = {{12.5, "12.5"}, {-3, "-3"}, {0.004, "0"}, {-0.004, "0"},
                        {1599.996, "1600"}, {0.125, "0.13"}, {10000, "10000"}};
  for (const Case& c : cases) EXPECT_EQ(SvgNumber(c.Value), c.Text) << c.Value;
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!german) GTEST_LOG_(INFO) << "no de_DE locale here: the numbers were read in " << saved;
}

TEST(SvgText, ReservedCharactersAreEntitiesAndTheRestStaysAsTyped) {
  struct TCase {
    std::string_view Text;
    std::string_view Written;
  };
  static constexpr std::array<TCase, 6> kCases{{
      {"Sun & \"shadow\" <above>", "Sun &amp; &quot;shadow&quot; &lt;above&gt;"},
      {"Coeur d'Alene ]]>", "Coeur d'Alene ]]&gt;"},
      {"Tromsø ☀ Ñandú", "Tromsø ☀ Ñandú"},
      {"a\tb\nc\rd", "a\tb\nc\rd"},
      // A character no XML document may hold is left out: the document stays readable.
      {"Bad\x01\x1b name", "Bad name"},
      {"", ""},
  }};
  for (const TCase& c : kCases) EXPECT_EQ(XmlEscaped(c.Text), c.Written) << c.Text;
  TSvgCanvas canvas({320, 200}, "Sun path \x02 <here>");
  canvas.BeginGroup("part", "a \x7f b \x03");
  canvas.Text({0, 0, 100, 20}, "x \x04 & y", {12, false}, {0, 0, 0}, TTextAlign::Left);
  QXmlStreamReader xml(QByteArray::fromStdString(canvas.Document()));
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// Fonts need the application; the offscreen platform needs no display.
class TApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "chart_picture_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QGuiApplication> m_app;
};
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new TApplication);

}  // namespace
}  // namespace zenthra
