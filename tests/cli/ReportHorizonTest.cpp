// SPDX-License-Identifier: MIT
// zenthra-report with a skyline (--horizon): the list's appearances and disappearances against
// the table's visible sunrise, visible sunset and hours of direct sun, the report's line, and a
// profile the option refuses with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "report/TimeText.h"
#include "tests/cli/CsvRows.h"
#include "tests/cli/ReportRun.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

using testing::Args;
using testing::CsvRows;
using testing::Outcome;
using testing::RunWith;

// A profile in a file of the test's own, removed with it.
class TProfileFile {
 public:
  TProfileFile(const std::string& name, const std::string& text)
      : m_path(std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(::getpid()) + ".txt")) {
    std::ofstream(m_path) << text;
  }
  ~TProfileFile() { std::filesystem::remove(m_path); }
  std::string Path() const { return m_path.string(); }

 private:
  std::filesystem::path m_path;
};

// Seconds of a "HH:MM:SS" text.
double SecondsOf(const std::string& clock) {
  int h = 0, m = 0, s = 0;
  EXPECT_EQ(std::sscanf(clock.c_str(), "%d:%d:%d", &h, &m, &s), 3) << clock;
  return h * 3600.0 + m * 60.0 + s;
}

// Two buildings south-west of a Paris courtyard: the midsummer sun passes behind each in the
// afternoon.
const char* kBuildings = "0 2\n200 2\n205 70\n215 70\n220 2\n240 2\n245 50\n255 50\n260 2\n";

TEST(ReportHorizon, TheTableAgreesWithTheListedCrossings) {
  const TProfileFile profile("zenthra-buildings", kBuildings);
  const Args at{"--place", "48.85,2.35", "--tz", "Europe/Paris", "--from", "2025-06-20",
                "--to", "2025-06-22", "--horizon", profile.Path()};
  Args events = at;
  events.insert(events.end(), {"--events", "--csv"});
  Args table = at;
  table.push_back("--csv");
  const Outcome list = RunWith(events);
  const Outcome rows = RunWith(table);
  ASSERT_EQ(list.status, 0) << list.err;
  ASSERT_EQ(rows.status, 0) << rows.err;
  const auto listed = CsvRows(list.out);
  const auto days = CsvRows(rows.out);
  ASSERT_EQ(days.size(), 3u);
  for (const auto& day : days) {
    std::vector<std::pair<double, bool>> crossings;  // seconds of the day, appears
    for (const auto& e : listed) {
      if (e.at("date") != day.at("date")) continue;
      const std::string& name = e.at("event");
      if (name != "sun_appears" && name != "sun_disappears") continue;
      crossings.emplace_back(SecondsOf(e.at("time").substr(11, 8)), name == "sun_appears");
    }
    // Up at sunrise over the low skyline, behind each building and out again, down at sunset.
    ASSERT_EQ(crossings.size(), 6u) << day.at("date");
    double direct = 0;
    for (size_t i = 0; i < crossings.size(); i += 2) {
      ASSERT_TRUE(crossings[i].second);
      ASSERT_FALSE(crossings[i + 1].second);
      direct += crossings[i + 1].first - crossings[i].first;
    }
    EXPECT_EQ(SecondsOf(day.at("visible_sunrise")), crossings.front().first) << day.at("date");
    EXPECT_EQ(SecondsOf(day.at("visible_sunset")), crossings.back().first) << day.at("date");
    // The list's seconds are rounded: three spans, a second each at most.
    EXPECT_NEAR(std::stod(day.at("direct_sun_hours")) * 3600, direct, 3) << day.at("date");
    EXPECT_LT(std::stod(day.at("direct_sun_hours")), std::stod(day.at("day_length_h")));
  }
}

TEST(ReportHorizon, TheReportGainsTheSkylinesLine) {
  const TProfileFile profile("zenthra-notch", "0 25\n178 25\n180 5\n182 25\n");
  const Outcome report = RunWith({"--place", "47.3,8.5", "--tz", "Europe/Zurich", "--date",
                                  "2025-12-21", "--horizon", profile.Path()});
  ASSERT_EQ(report.status, 0) << report.err;
  const std::string name = std::filesystem::path(profile.Path()).filename().string();
  EXPECT_NE(report.out.find("Skyline (" + name + ") - visible sunrise: 12:18 PM, visible "
                            "sunset: 12:30 PM, direct sun 0 h 12 min"),
            std::string::npos)
      << report.out;
  const Outcome json = RunWith({"--place", "47.3,8.5", "--tz", "Europe/Zurich", "--date",
                                "2025-12-21", "--horizon", profile.Path(), "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"visible_sunrise\": \"12:18:17\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"direct_sun_hours\": 0.19"), std::string::npos) << json.out;
  // Without the profile neither the line nor the columns.
  const Outcome plain = RunWith({"--place", "47.3,8.5", "--tz", "Europe/Zurich", "--date",
                                 "2025-12-21", "--precise", "--json"});
  EXPECT_EQ(plain.out.find("visible_sunrise"), std::string::npos);
}

TEST(ReportHorizon, ABadProfileIsRefusedWithItsLine) {
  const TProfileFile profile("zenthra-bad", "0 2\n90 5\n# a comment\n180 95\n");
  const Outcome run = RunWith({"--place", "47.3,8.5", "--events", "--horizon", profile.Path()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("invalid horizon profile " + profile.Path() +
                         ": line 4: altitude 95 lies beyond -5..90 degrees"),
            std::string::npos)
      << run.err;
  const Outcome missing = RunWith({"--place", "47.3,8.5", "--horizon", "/nonexistent/p.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("/nonexistent/p.txt: cannot be read"), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace zenthra
