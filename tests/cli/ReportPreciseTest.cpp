// SPDX-License-Identifier: MIT
// zenthra-report --precise: the report, the tables, the JSON and the analemma from the precise
// model, each what the window's ticked box gives; without the option nothing changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessView.h"
#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/HorizonProfile.h"
#include "core/NumberText.h"
#include "core/Solar.h"
#include "core/SunModel.h"
#include "plot/Analemma.h"
#include "report/SunReport.h"
#include "tests/cli/CsvRows.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

using Args = std::vector<std::string>;
const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};
Outcome RunWith(const Args& args) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, kC, testing::kDefaultDate);
  return {status, out.str(), err.str()};
}
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The window at the options' inputs with the "Precise model" box ticked.
THeadlessView WindowAt(const char* latitude, int32_t northSouth, const char* longitude,
                       int32_t eastWest, TCivilDate date, int32_t zoneIndex) {
  THeadlessView view(testing::StartRawInputs());
  view.Raw.LatitudeText = latitude;
  view.Raw.NorthSouthIndex = northSouth;
  view.Raw.LongitudeText = longitude;
  view.Raw.EastWestIndex = eastWest;
  view.Raw.PickedDate = EncodeDateSerial(date.Year, date.Month, date.Day);
  view.Raw.ZoneEntry = kTimeZoneEntries[static_cast<size_t>(zoneIndex)];
  return view;
}
TZenthraState PreciseWindowState() {
  TZenthraState state = FirstActivatedState(kC);
  state.Model = TSunModel::Precise;
  return state;
}

TEST(ReportPrecise, TheReportIsTheTickedWindowsReport) {
  const struct {
    Args args;
    THeadlessView window;
    const char* what;
  } cases[] = {
      {{"--moon", "--date", "2001-05-16"},
       WindowAt("32 45 22", 0, "70 11 ", 1, {2001, 5, 16}, 7),
       "the window's defaults"},
      {{"--moon", "--lat", "68", "--lon", "15", "--east", "--zone", "14", "--date",
        "2026-05-26"},
       WindowAt("68", 0, "15", 0, {2026, 5, 26}, 14),
       "a date with a sunrise and no sunset"},
      {{"--moon", "--lat", "78", "--lon", "15", "--east", "--zone", "14", "--date",
        "2026-12-21"},
       WindowAt("78", 0, "15", 0, {2026, 12, 21}, 14),
       "polar night"},
  };
  for (auto c : cases) {
    const Outcome run = RunWith(c.args);
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    TZenthraState state = PreciseWindowState();
    ShowBtnClick(state, c.window);
    EXPECT_EQ(run.out, Joined(c.window.Report)) << c.what;
    EXPECT_NE(run.out.find("Computed with the precise solar model (VSOP87) for "),
              std::string::npos)
        << c.what;
  }
  // Without the option the closed formulas' report, which has no such line.
  const Outcome closed = RunWith({"--date", "2001-05-16"});
  EXPECT_EQ(closed.out.find("precise"), std::string::npos);
}

TEST(ReportPrecise, TablesShowEachDatesOwnEvents) {
  // 68 N 15 E in GMT+01:00: the sun's last rise before polar day on 26 May 2026, its first
  // set after it on 17 July; the closed formulas put these a day or more elsewhere.
  const Outcome run = RunWith({"--precise", "--lat", "68", "--lon", "15", "--east", "--zone",
                               "14", "--from", "2026-05-25", "--to", "2026-05-27", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::map<std::string, std::string>> rows = testing::CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("sun_state"), "rise-set");
  EXPECT_EQ(rows[1].at("date"), "2026-05-26");
  EXPECT_EQ(rows[1].at("sun_state"), "rise-only");
  // Its sunrise comes a quarter of an hour after midnight (00:18 in the report's minutes).
  EXPECT_EQ(rows[1].at("sunrise").substr(0, 4), "00:1") << rows[1].at("sunrise");
  EXPECT_EQ(rows[1].at("sunset"), "");
  EXPECT_EQ(rows[2].at("sun_state"), "polar-day");
  EXPECT_EQ(rows[2].at("day_length_h"), "24.000000");
}

TEST(ReportPrecise, JsonNamesTheModel) {
  const Outcome precise = RunWith({"--precise", "--json", "--date", "2026-06-21"});
  const Outcome closed = RunWith({"--json", "--date", "2026-06-21"});
  ASSERT_EQ(precise.status, 0) << precise.err;
  ASSERT_EQ(closed.status, 0) << closed.err;
  const QJsonObject p = QJsonDocument::fromJson(QByteArray::fromStdString(precise.out)).object();
  const QJsonObject c = QJsonDocument::fromJson(QByteArray::fromStdString(closed.out)).object();
  EXPECT_EQ(p["model"].toString().toStdString(), "precise");
  EXPECT_EQ(c["model"].toString().toStdString(), "closed-formula");
  // The precise declination at the June solstice reaches the obliquity, 23.44 degrees; the
  // closed formulas' sine of the day number stays at 23.45 times its value.
  const double declination = p["day"].toObject()["declination_deg"].toDouble();
  EXPECT_NEAR(declination, 23.437, 0.005);
}

TEST(ReportPrecise, TheAnalemmaIsTheTickedWindowsAnalemma) {
  const Outcome run = RunWith({"--precise", "--analemma", "south", "--csv", "--date",
                               "2026-03-01", "--time", "10:30"});
  ASSERT_EQ(run.status, 0) << run.err;
  THeadlessView window = WindowAt("32 45 22", 0, "70 11 ", 1, {2026, 3, 1}, 7);
  window.Raw.PickedTime = 10.5 / 24;
  window.TypeIndex = 1;
  TZenthraState state = PreciseWindowState();
  TAnalemmaTrace trace;
  AnalemmaBtnClick(state, window, &trace);
  ASSERT_FALSE(trace.Samples.empty());
  // Every sample and the mark as the window's run has them, written as the CSV writes them.
  std::string want = "day,azimuth,altitude,x,y\n";
  const auto row = [&want](const std::string& first, const TAnalemmaSample& sample) {
    want += first + "," + NumberText(sample.Azimuth, 0, 6, ".") + "," +
            NumberText(sample.Altitude, 0, 6, ".") + "," + std::to_string(sample.Pixel.X) + "," +
            std::to_string(sample.Pixel.Y) + "\n";
  };
  for (const TAnalemmaSample& sample : trace.Samples) row(std::to_string(sample.Day), sample);
  ASSERT_TRUE(trace.HasMark);
  row("mark", trace.Mark);
  EXPECT_EQ(run.out, want);
  EXPECT_EQ(trace.Samples.back().Day, 370) << "day 370 of 2026, 5 January 2027, is sampled";
  const Outcome closed = RunWith({"--analemma", "south", "--csv", "--date", "2026-03-01",
                                  "--time", "10:30"});
  EXPECT_NE(run.out, closed.out);
}

TEST(ReportPrecise, AnAbsentEventReadsTheSameInEveryOutput) {
  // The model's presence flag of one event, and what each output makes of it: the report's
  // "none on <date>" or note, the CSV's empty cell and the JSON's null. At 78 N, 15 E (GMT+01:00)
  // the first date of polar day has a sunrise and no sunset; midsummer has neither.
  const struct {
    Args model;
    const char* date;
    TCivilDate civil;
    const char* reportLine;  // the line that speaks of the sunset
    const char* state;
  } cases[] = {
      {{"--precise"}, "2026-04-19", {2026, 4, 19},
       "Sunset:      none on 4/19/2026, the sun is up until midnight", "rise-only"},
      {{"--precise"}, "2026-06-21", {2026, 6, 21}, "For 6/21/2026 the sun Sun never sets",
       "polar-day"},
      {{}, "2026-06-21", {2026, 6, 21}, "For 6/21/2026 the sun Sun never sets", "polar-day"},
  };
  for (const auto& c : cases) {
    Args common = {"--place", "78,15", "--zone", "14", "--date", c.date};
    common.insert(common.end(), c.model.begin(), c.model.end());
    const std::string where = std::string(c.date) + (c.model.empty() ? " closed" : " precise");

    TSunQuery query;
    query.Day = {c.civil.Year, DayOfYearOf(EncodeDateSerial(c.civil.Year, c.civil.Month,
                                                            c.civil.Day))};
    query.Longitude = 15;
    query.Latitude = LatitudeTermsOf(78);
    query.ClockHours = 12;
    query.ZoneHours = 1;
    TSunResult result;
    ComputeSunResult(c.model.empty() ? TSunModel::Closed : TSunModel::Precise, query, result);
    ASSERT_FALSE(result.Day.Level(TSunLevel::Horizon).Set.Present) << where;

    const Outcome report = RunWith(common);
    ASSERT_EQ(report.status, 0) << where << report.err;
    EXPECT_NE(report.out.find(std::string(c.reportLine) + "\n"), std::string::npos)
        << where << "\n" << report.out;

    Args csv = common;
    csv.push_back("--csv");
    const Outcome table = RunWith(csv);
    ASSERT_EQ(table.status, 0) << where << table.err;
    const auto rows = testing::CsvRows(table.out);
    ASSERT_EQ(rows.size(), 1u) << where;
    EXPECT_EQ(rows[0].at("sunset"), "") << where;
    EXPECT_EQ(rows[0].at("sunset_azimuth_deg"), "") << where;
    EXPECT_EQ(rows[0].at("sun_state"), c.state) << where;

    Args json = common;
    json.push_back("--json");
    const Outcome doc = RunWith(json);
    ASSERT_EQ(doc.status, 0) << where << doc.err;
    const QJsonObject day =
        QJsonDocument::fromJson(QByteArray::fromStdString(doc.out)).object()["day"].toObject();
    EXPECT_TRUE(day["sunset"].isNull()) << where << "\n" << doc.out;
    EXPECT_EQ(day["sun_state"].toString().toStdString(), c.state) << where;
  }
}

TEST(ReportPrecise, ADateWithoutAnUpperTransitHasNoSolarNoon) {
  // At 0 N, 179.9 E in GMT the sun culminates at 23:59:51 on 9 June 2020 and at 00:00:03 on
  // 11 June: 10 June has no solar noon, once shown as 00:00:00 with an altitude of 0.
  const Args place = {"--precise", "--place", "0,179.9", "--zone", "13"};
  Args report = place;
  report.insert(report.end(), {"--date", "2020-06-10"});
  const Outcome lines = RunWith(report);
  ASSERT_EQ(lines.status, 0) << lines.err;
  EXPECT_NE(lines.out.find("\nSolar noon: none on 6/10/2020\n"), std::string::npos) << lines.out;

  Args table = place;
  table.insert(table.end(), {"--from", "2020-06-09", "--to", "2020-06-11", "--csv"});
  const Outcome csv = RunWith(table);
  ASSERT_EQ(csv.status, 0) << csv.err;
  const auto rows = testing::CsvRows(csv.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("solar_noon"), "23:59:51");
  EXPECT_EQ(rows[1].at("solar_noon"), "");
  EXPECT_EQ(rows[1].at("noon_altitude_deg"), "");
  EXPECT_EQ(rows[2].at("solar_noon"), "00:00:03");

  Args json = report;
  json.push_back("--json");
  const Outcome doc = RunWith(json);
  ASSERT_EQ(doc.status, 0) << doc.err;
  const QJsonObject day =
      QJsonDocument::fromJson(QByteArray::fromStdString(doc.out)).object()["day"].toObject();
  EXPECT_TRUE(day["solar_noon"].isNull()) << doc.out;
  EXPECT_TRUE(day["noon_altitude_deg"].isNull()) << doc.out;
}

TEST(ReportPrecise, TablesAndListsGiveTheTrueNoonAltitudeTheReportTheRefractedOne) {
  // Berlin at midsummer noon: the table's noon altitude and the list's solar noon are the
  // centre's true altitude, as every level the list names; the report's noon line is refracted,
  // as all of its altitudes, 0.0094 degrees higher (1010 hPa, 10 C at 60.9 degrees).
  constexpr double kRefractionDeg = 0.0094;
  constexpr double kTolerance = 0.0003;
  const Args place = {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date",
                      "2026-06-21"};
  const auto with = [&](std::initializer_list<std::string> more) {
    Args args = place;
    args.insert(args.end(), more);
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const auto rows = testing::CsvRows(with({"--csv"}));
  ASSERT_EQ(rows.size(), 1u);
  const double table = std::stod(rows[0].at("noon_altitude_deg"));

  double listed = 0;
  for (const auto& e : testing::CsvRows(with({"--events", "--csv"}))) {
    if (e.at("event") == "solar_noon") listed = std::stod(e.at("altitude_deg"));
  }
  EXPECT_EQ(listed, table);
  const QJsonObject day =
      QJsonDocument::fromJson(QByteArray::fromStdString(with({"--json"}))).object()["day"].toObject();
  EXPECT_NEAR(day["noon_altitude_deg"].toDouble(), table, 1e-6);

  const std::string report = with({});
  const std::string mark = ", Altitude:";
  const size_t noon = report.find("Solar noon:");
  ASSERT_NE(noon, std::string::npos) << report;
  const size_t at = report.find(mark, noon);
  ASSERT_NE(at, std::string::npos) << report;
  long double refracted = 0;
  ASSERT_TRUE(ParseDMS(report.substr(at + mark.size(), report.find('\n', at) - at - mark.size()),
                       refracted, "."));
  EXPECT_NEAR(static_cast<double>(refracted) - table, kRefractionDeg, kTolerance);
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// With a horizon profile the ticked window's report holds the skyline's line, as the command
// line's --horizon report does for the same inputs (the window's report had none).
TEST(ReportPrecise, TheTickedWindowsReportWithAHorizonIsTheCommandLinesWithHorizon) {
  char path[] = "/tmp/zenthra-skyline-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string profile = "0 5\n90 25\n150 12\n180 35\n210 8\n270 18\n330 4\n";
  ASSERT_EQ(write(fd, profile.data(), profile.size()), static_cast<ssize_t>(profile.size()));
  close(fd);
  const Outcome run = RunWith({"--moon", "--date", "2001-05-16", "--horizon", path});
  ASSERT_EQ(run.status, 0) << run.err;
  THeadlessView window = WindowAt("32 45 22", 0, "70 11 ", 1, {2001, 5, 16}, 7);
  TZenthraState state = PreciseWindowState();
  state.Observer.Horizon = std::make_shared<const THorizonProfile>(ReadHorizonProfile(path));
  ShowBtnClick(state, window);
  unlink(path);
  EXPECT_EQ(run.out, Joined(window.Report));
  EXPECT_NE(run.out.find("Skyline ("), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zenthra
