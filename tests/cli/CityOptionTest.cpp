// SPDX-License-Identifier: MIT
// --city and --list-cities over the small location file tests/places/Locations.xml, which
// ZENTHRA_LOCATIONS_FILE names for each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "places/PlaceDatabase.h"

#ifndef ZENTHRA_SOURCE_DIR
#error "ZENTHRA_SOURCE_DIR must name the source folder"
#endif

namespace zenthra {
namespace {

// Runs the report command in-process and checks its exit status, output and error text for places
// given by name. The fixture points the location variable at the test data before each test and
// puts the old value back afterwards, so every run in between reads the same places. Reports by
// name are compared with reports by coordinates instead of stored text, while notes, errors and
// listings are mostly compared word for word. The settings and date below go into every run.
const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};
constexpr double k16May2001 = 37027;
constexpr const char* kFixturePath = ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml";

struct Outcome {
  // The tests expect 0 for success, 2 for a name that fits no place or several, and 1 for missing
  // location data or a listing without a match.
  int status;
  std::string out;
  std::string err;
};

Outcome RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, kC, k16May2001);
  return {status, out.str(), err.str()};
}

// Each test reads the fixture, whatever the environment named before.
class CityOption : public ::testing::Test {
 protected:
  // The old value is copied into a string before setenv, since the pointer from getenv may not
  // survive a change to the environment.
  void SetUp() override {
    if (const char* before = std::getenv(kLocationsFileVariable)) Before = before;
    setenv(kLocationsFileVariable, kFixturePath, 1);
  }
  void TearDown() override {
    // An empty Before means there is no value to put back, so the variable is removed. Google Test
    // builds a new fixture object for each test, so Before starts empty every time.
    if (Before.empty()) {
      unsetenv(kLocationsFileVariable);
    } else {
      setenv(kLocationsFileVariable, Before.c_str(), 1);
    }
  }
  std::string Before;
};

TEST_F(CityOption, ReportsThePlacesCoordinatesInItsZone) {
  struct Case {
    std::vector<std::string> city;   // --city and what comes with it
    std::vector<std::string> place;  // the same run by coordinates and zone
    const char* err;
  };
  const Case cases[] = {
      {{"--city", "Munich"}, {"--place", "48.15,11.583333", "--tz", "Europe/Berlin"}, ""},
      {{"--city", "springfield, massachusetts"},
       {"--place", "42.101483,-72.589811", "--tz", "America/New_York"}, ""},
      {{"--city", "Zurich", "--time", "06:00"},
       {"--place", "47.366667,8.55", "--tz", "Europe/Zurich", "--time", "06:00"}, ""},
      {{"--city", "EDDT"}, {"--place", "52.566667,13.316667", "--tz", "Europe/Berlin"}, ""},
      {{"--city", "Berlin-Tegel"}, {"--place", "52.566667,13.316667", "--tz", "Europe/Berlin"}, ""},
      // A station on an island takes the zone of its nearest city, not its country's hint.
      {{"--city", "GCLA"}, {"--place", "28.616667,-17.75", "--tz", "Atlantic/Canary"}, ""},
      {{"--city", "La Palma"}, {"--place", "28.616667,-17.75", "--tz", "Atlantic/Canary"}, ""},
      {{"--city", "Kathmandu", "--json"},
       {"--place", "27.7,85.316667", "--tz", "Asia/Kathmandu", "--json"}, ""},
      {{"--city", "Manaus", "--from", "2001-05-16", "--to", "2001-05-18", "--csv"},
       {"--place", "-3.113333,-60.025278", "--tz", "America/Manaus", "--from", "2001-05-16", "--to",
        "2001-05-18", "--csv"},
       ""},
      // An explicit zone is the user's own choice.
      {{"--city", "Munich", "--tz", "Asia/Tokyo"},
       {"--place", "48.15,11.583333", "--tz", "Asia/Tokyo"}, ""},
      {{"--tz", "UTC", "--city", "Munich"}, {"--place", "48.15,11.583333", "--tz", "UTC"}, ""},
      {{"--city", "Munich", "--zone", "14", "--dst", "1"},
       {"--place", "48.15,11.583333", "--zone", "14", "--dst", "1"}, ""},
      // Of several places, the one its zone is named after, with a note on the others.
      {{"--city", "Paris"}, {"--place", "48.866667,2.333333", "--tz", "Europe/Paris"},
       "zenthra-report: note: 'Paris' is taken as Paris, France, the city its zone Europe/Paris "
       "is named after; 1 other place has the name (see --list-cities)\n"},
      {{"--city", "Paris", "--quiet"}, {"--place", "48.866667,2.333333", "--tz", "Europe/Paris"},
       ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> city = c.city, place = c.place;
    if (std::find(city.begin(), city.end(), "--from") == city.end()) {
      city.insert(city.end(), {"--date", "2001-05-16"});
      place.insert(place.end(), {"--date", "2001-05-16"});
    }
    const Outcome byName = RunWith(city);
    const Outcome byPlace = RunWith(place);
    EXPECT_EQ(byName.status, 0) << c.city[1] << ": " << byName.err;
    EXPECT_FALSE(byName.out.empty()) << c.city[1];
    EXPECT_EQ(byName.out, byPlace.out) << c.city[1];
    EXPECT_EQ(byName.err, c.err) << c.city[1];
  }
}

// Without --date, the place's zone gives today on its clock: at 20:00 UTC on 3 January it is
// already 4 January in Kathmandu; a zone of the list keeps the system's date.
TEST_F(CityOption, WithoutADateThePlacesZoneTakesTodayOnItsOwnClock) {
  constexpr int64_t kAt2000Utc = 1799006400;  // 2027-01-03 20:00:00 UTC
  const double k3Jan2027 = 46390;
  const auto firstLine = [&](std::vector<std::string> args) {
    std::ostringstream out, err;
    EXPECT_EQ(RunZenthraReport(args, out, err, kC, k3Jan2027, kAt2000Utc), 0) << err.str();
    const std::string text = out.str();
    const size_t second = text.find('\n') + 1;
    return text.substr(second, text.find('\n', second) - second);
  };
  EXPECT_NE(firstLine({"--city", "Kathmandu"}).find("  1/4/2027  Asia/Kathmandu (UTC+05:45)"),
            std::string::npos);
  EXPECT_NE(firstLine({"--city", "Kathmandu", "--zone", "20"}).find("  1/3/2027"),
            std::string::npos);
}

// The comparison run names no zone either, so both fall back to the same default. The note is
// searched for within the error text, which leaves room for other messages.
TEST_F(CityOption, APlaceWithoutAZoneKeepsTheDefaultOneAndSaysSo) {
  const Outcome run = RunWith({"--city", "Tucson", "--date", "2001-05-16"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, RunWith({"--place", "32.221743,-110.926479", "--date", "2001-05-16"}).out);
  EXPECT_NE(run.err.find("zenthra-report: note: the location data gives Tucson, Arizona, United "
                         "States no time zone; the default zone applies (name one with --tz "
                         "NAME)\n"),
            std::string::npos)
      << run.err;
}

// Ambiguity stops the run before any report is printed. The text before the first tab is what
// --city accepts: "springfield, massachusetts" picks one of these two in the test of coordinates
// above.
TEST_F(CityOption, ANameOfSeveralPlacesListsThem) {
  const Outcome run = RunWith({"--city", "Springfield", "--date", "2001-05-16"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "zenthra-report: 'Springfield' fits 2 places; give --city the name one of these lines "
            "begins with:\n"
            "Springfield, Illinois, United States\t39.801717,-89.643711\tAmerica/Chicago\n"
            "Springfield, Massachusetts, United States\t42.101483,-72.589811\tAmerica/New_York\n");
}

TEST_F(CityOption, AnUnknownNamePointsToTheList) {
  for (const char* name : {"Xyz", "Springfield, IL", "Berlin-Teg", "La Pal", "ZZZZ"}) {
    const Outcome run = RunWith({"--city", name});
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, std::string("zenthra-report: unknown place '") + name +
                           "' (see zenthra-report --list-cities PATTERN)\n");
  }
}

TEST_F(CityOption, MissingLocationDataIsAnErrorOfTheRun) {
  // Replaces the path chosen by SetUp for this test only, as TearDown restores the earlier
  // environment in any case.
  setenv(kLocationsFileVariable, "/nonexistent/Locations.xml", 1);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--city", "Berlin"}, {"--list-cities", "Ber"}}) {
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.out, "") << args[0];
    EXPECT_EQ(run.err, "zenthra-report: place search needs libgweather-4-common: "
                       "/nonexistent/Locations.xml is missing\n")
        << args[0];
  }
}

// The first column of --list-cities is a name --city takes, and it names that line's place.
TEST_F(CityOption, EachNameTheListPrintsIsTaken) {
  const Outcome all = RunWith({"--list-cities", ""});
  ASSERT_EQ(all.status, 0);
  std::istringstream lines(all.out);
  int taken = 0;
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t'), zoneTab = line.rfind('\t');
    const std::string name = line.substr(0, tab);
    const std::string coordinates = line.substr(tab + 1, zoneTab - tab - 1);
    const std::string zone = line.substr(zoneTab + 1);
    const Outcome byName = RunWith({"--city", name, "--date", "2001-05-16"});
    EXPECT_EQ(byName.status, 0) << name << ": " << byName.err;
    std::vector<std::string> place = {"--place", coordinates, "--date", "2001-05-16"};
    if (!zone.empty()) place.insert(place.end(), {"--tz", zone});
    EXPECT_EQ(byName.out, RunWith(place).out) << name;
    ++taken;
  }
  EXPECT_GT(taken, 20);
  const Outcome tegel =
      RunWith({"--city", "EDDT Berlin-Tegel, Berlin, Germany", "--date", "2001-05-16"});
  EXPECT_EQ(tegel.status, 0) << tegel.err;
  EXPECT_EQ(tegel.out, RunWith({"--city", "EDDT", "--date", "2001-05-16"}).out);
}

// A faulty location file is refused by every query with the same line, wherever its fault lies
// (here never in Germany's part).
TEST_F(CityOption, AFaultyFileIsRefusedByEveryQuery) {
  for (const char* name : {"Locations-invalid-utf8.xml", "Locations-control-byte.xml",
                           "Locations-nul-between-children.xml", "Locations-tag-mismatch.xml"}) {
    const std::string path = std::string(ZENTHRA_SOURCE_DIR "/tests/places/") + name;
    setenv(kLocationsFileVariable, path.c_str(), 1);
    std::string first;
    for (const std::vector<std::string>& query :
         {std::vector<std::string>{"--city", "Berlin"}, {"--city", "EDDT"},
          {"--city", "Berlin-Tegel"}, {"--city", "Xyz"}, {"--list-cities", ""},
          {"--list-cities", "Ber"}}) {
      const Outcome run = RunWith(query);
      EXPECT_EQ(run.status, 1) << name << " " << query[0] << " " << query[1];
      EXPECT_EQ(run.out, "") << name;
      EXPECT_EQ(run.err.rfind("zenthra-report: " + path + " is not libgweather's location data: ",
                              0),
                0U)
          << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      if (first.empty()) first = run.err;
      EXPECT_EQ(run.err, first) << name << " " << query[0] << " " << query[1];
    }
  }
}

TEST_F(CityOption, ListCitiesPrintsThePlacesAPatternBegins) {
  struct Case {
    const char* pattern;
    int status;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"Spring", 0,
       "Springfield, Illinois, United States\t39.801717,-89.643711\tAmerica/Chicago\n"
       "Springfield, Massachusetts, United States\t42.101483,-72.589811\tAmerica/New_York\n"
       "KSPI Springfield, Abraham Lincoln Capital Airport, Illinois, United States\t"
       "39.844167,-89.678056\tAmerica/Chicago\n",
       ""},
      {"la p", 0, "GCLA La Palma Airport, Spain\t28.616667,-17.75\tAtlantic/Canary\n", ""},
      {"sao", 0, "São Paulo, São Paulo, Brazil\t-23.533333,-46.616667\tAmerica/Sao_Paulo\n", ""},
      {"ED", 0,
       "EDDM Munich, Bavaria, Germany\t48.35,11.783333\tEurope/Berlin\n"
       "EDDT Berlin-Tegel, Berlin, Germany\t52.566667,13.316667\tEurope/Berlin\n",
       ""},
      {"Tucson", 0, "Tucson, Arizona, United States\t32.221743,-110.926479\t\n", ""},
      {"Xyz", 1, "", "zenthra-report: no place begins with 'Xyz'\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith({"--list-cities", c.pattern});
    EXPECT_EQ(run.status, c.status) << c.pattern;
    EXPECT_EQ(run.out, c.out) << c.pattern;
    EXPECT_EQ(run.err, c.err) << c.pattern;
  }
  // An empty pattern begins every name: every place of the data, a line each.
  const Outcome all = RunWith({"--list-cities", ""});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(static_cast<size_t>(std::count(all.out.begin(), all.out.end(), '\n')),
            LoadPlaceDatabase(QString::fromLatin1(kFixturePath)).Places().size());
}

}  // namespace
}  // namespace zenthra
