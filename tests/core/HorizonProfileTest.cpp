// SPDX-License-Identifier: MIT
#include "core/HorizonProfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/PreciseSun.h"

namespace zenthra {
namespace {

// --- Reading ----------------------------------------------------------------------------------

struct TBadProfile {
  const char* What;
  const char* Text;
  const char* Message;  // what() holds this
};

TEST(HorizonProfileTest, BadInputNamesTheLineAndTheFault) {
  const TBadProfile cases[] = {
      {"altitude without azimuth", "0 2\n90 5\n# east\n12\n270 1\n", "line 4: an azimuth and an"},
      {"three numbers", "0 2\n90 5 7\n180 1\n", "line 2: one azimuth and one altitude"},
      {"azimuth twice", "10 2\n90 5\n\n90 6\n", "line 4: azimuth 90 is given twice (line 2"},
      {"north twice, 0 and 360 apart", "0 2\n90 5\n180 1\n360 3\n", "line 4: azimuth 0 is given"},
      {"altitude above the zenith", "0 2\n90 90.5\n180 1\n", "line 2: altitude 90.5 lies beyond"},
      {"altitude below -5", "0 2\n90 5\n180 -5.5\n", "line 3: altitude -5.5 lies beyond"},
      {"two points", "0 2\n# nothing else\n90 5\n", "needs at least 3 points, it has 2"},
      {"a word", "0 2\n90 five\n180 1\n", "line 2: 'five' is not a number"},
      {"a number's tail", "0 2\n90 5deg\n180 1\n", "line 2: '5deg' is not a number"},
      {"azimuth beyond the circle", "0 2\n90 5\n361 1\n", "line 3: azimuth 361 lies beyond"},
      {"PVGIS CSV, a bad height", "Latitude (decimal degrees):\t45\n\nA\tH_hor\n-180\t1\n0\tx\n",
       "line 5: 'x' is not a number"},
      {"PVGIS JSON, no A", "{\"outputs\": {\"horizon_profile\": [\n {\"A\": 0, \"H_hor\": 1},\n"
                           " {\"H_hor\": 2},\n {\"A\": 90, \"H_hor\": 1}]}}",
       "line 3: a point without its azimuth A"},
      {"PVGIS JSON, too high", "{\"outputs\": {\"horizon_profile\": [\n {\"A\": 0, \"H_hor\": 1},\n"
                               " {\"A\": 45, \"H_hor\": 95},\n {\"A\": 90, \"H_hor\": 1}]}}",
       "line 3: altitude 95 lies beyond"},
  };
  for (const TBadProfile& c : cases) {
    try {
      ParseHorizonProfile(c.Text);
      ADD_FAILURE() << c.What << ": read without an error";
    } catch (const THorizonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos)
          << c.What << ": got '" << e.what() << "', want '" << c.Message << "'";
    }
  }
}

TEST(HorizonProfileTest, ReadsPairsInAnyOrderAndSpacing) {
  const THorizonProfile p = ParseHorizonProfile(
      "# measured from the terrace\n270,1.5\n  90\t\t4  # the church\n\n0 , 2\r\n180 3\n360 2\n");
  ASSERT_EQ(p.Points().size(), 4u);  // 360 closes the circle at 0's altitude: one point
  const double want[][2] = {{0, 2}, {90, 4}, {180, 3}, {270, 1.5}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.Points()[i].AzimuthDeg, want[i][0]);
    EXPECT_EQ(p.Points()[i].AltitudeDeg, want[i][1]);
  }
}

TEST(HorizonProfileTest, PvgisAzimuthCountsFromSouth) {
  // PVGIS's A: 0 south, 90 west, -90 east, -180 and 180 north (the last repeats the first).
  const char* csv =
      "Latitude (decimal degrees):\t45.000\nLongitude (decimal degrees):\t8.000\n\n\n"
      "A\tH_hor\tA_sun(w)\tH_sun(w)\tA_sun(s)\tH_sun(s)\n"
      "-180.0\t1.1\t-180.0\t0.0\t-180.0\t0.0\n-90.0\t5.2\t\t\t\t\n0.0\t7.3\t\t\t\t\n"
      "90.0\t3.4\t\t\t\t\n180.0\t1.1\t\t\t\t\n\nPVGIS (c) European Union, 2001-2024\n";
  const char* json =
      "{\"inputs\": {\"location\": {\"latitude\": 45.0, \"longitude\": 8.0}},\n"
      " \"outputs\": {\"horizon_profile\": [{\"A\": -180.0, \"H_hor\": 1.1},\n"
      "  {\"A\": -90.0, \"H_hor\": 5.2}, {\"A\": 0.0, \"H_hor\": 7.3}, {\"A\": 90.0, \"H_hor\": 3.4},"
      "\n  {\"A\": 180.0, \"H_hor\": 1.1}],\n \"winter_solstice\": []},\n \"meta\": {}}\n";
  for (const char* text : {csv, json}) {
    const THorizonProfile p = ParseHorizonProfile(text);
    ASSERT_EQ(p.Points().size(), 4u) << text;
    EXPECT_EQ(p.AltitudeAt(0), 1.1);    // north
    EXPECT_EQ(p.AltitudeAt(90), 5.2);   // east, PVGIS's -90
    EXPECT_EQ(p.AltitudeAt(180), 7.3);  // south, PVGIS's 0
    EXPECT_EQ(p.AltitudeAt(270), 3.4);  // west, PVGIS's 90
  }
}

TEST(HorizonProfileTest, InterpolatesLinearlyRoundTheNorth) {
  const THorizonProfile p({{350, 10}, {10, 2}, {180, 5}});
  struct TCase {
    double Azimuth, Want;
  };
  // From 350 to 10 is a step of 20 degrees across north.
  for (const TCase c : {TCase{350, 10}, {355, 8}, {0, 6}, {360, 6}, {5, 4}, {-5, 8}, {10, 2},
                        {95, 3.5}, {265, 7.5}, {725, 4}}) {
    EXPECT_NEAR(p.AltitudeAt(c.Azimuth), c.Want, 1e-12) << c.Azimuth;
  }
}

// --- Crossings --------------------------------------------------------------------------------

// The crossings of a date found by brute force: the clearance every second of the window.
std::vector<double> CrossingsEverySecond(const TPreciseDay& day, const THorizonProfile& p) {
  std::vector<double> out;
  const auto clear = [&](double clock) {
    const TPrecisePosition s = day.PositionAt(clock);
    return s.AltitudeDeg - p.AltitudeAt(s.AzimuthDeg) > 0;
  };
  bool was = clear(0);
  for (int s = 1; s <= 86400; ++s) {
    const bool is = clear(s / 3600.0);
    if (is != was) out.push_back((s - 0.5) / 3600.0);
    was = is;
  }
  return out;
}

std::vector<THorizonPoint> EveryDegree() {
  std::vector<THorizonPoint> points;
  for (int a = 0; a < 360; ++a) {
    points.push_back({static_cast<double>(a), 9 + 6 * std::sin(a * M_PI / 60) +
                                                   4 * std::cos(a * M_PI / 25)});
  }
  return points;
}

struct TSkylineCase {
  const char* What;
  TCivilDate Date;
  double Lon, Lat, Zone;
  std::vector<THorizonPoint> Points;
  size_t WantCount;
};

TEST(HorizonProfileTest, CrossingsAgreeWithASecondBySecondSearch) {
  const std::vector<TSkylineCase> cases = {
      // A wall of 25 degrees with a V-shaped notch due south: at 48 N on the winter solstice
      // the sun, 18.6 degrees high at noon, shows in it for about a quarter of an hour.
      {"notch", {2025, 12, 21}, 11.5, 48.1, 1, {{0, 25}, {178, 25}, {180, 5}, {182, 25}}, 2},
      // A slot a third of a degree wide in a 30-degree wall: the sun shows for about a minute,
      // less than the scan's step, seen at the slot's floor.
      {"slot", {2025, 12, 21}, 11.5, 48.1, 1,
       {{0, 30}, {179.8, 30}, {179.82, 2}, {180.12, 2}, {180.14, 30}}, 2},
      // A flat skyline at 0: the apparent centre on the horizon, one rise and one set.
      {"flat", {2025, 3, 20}, 0, 51.5, 0, {{0, 0}, {120, 0}, {240, 0}}, 2},
      // Buildings: the sun passes behind two blocks in the afternoon.
      {"blocks", {2025, 6, 21}, 2.35, 48.85, 2,
       {{0, 2}, {200, 2}, {205, 70}, {215, 70}, {220, 2}, {240, 2}, {245, 50}, {255, 50},
        {260, 2}},
       6},
      // A valley's skyline given every degree: the sun in and out behind its folds.
      {"every degree", {2026, 1, 27}, 11.39, 47.27, 1, EveryDegree(), 0},
  };
  for (const TSkylineCase& c : cases) {
    const TPreciseDay day(c.Date, c.Lon, c.Lat, c.Zone, 0);
    const THorizonProfile profile(c.Points);
    const TSkylineCrossings found = SkylineCrossingsOf(day, profile);
    const std::vector<double> want = CrossingsEverySecond(day, profile);
    // WantCount 0: as many as the search every second finds, at least a rise and a set.
    if (c.WantCount > 0) {
      ASSERT_EQ(want.size(), c.WantCount) << c.What;
    }
    ASSERT_GE(want.size(), 2u) << c.What;
    ASSERT_EQ(found.Each.size(), want.size()) << c.What;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(found.Each[i].Clock, want[i], 0.6 / 3600) << c.What << " crossing " << i;
      EXPECT_EQ(found.Each[i].Rising, i % 2 == 0) << c.What << " crossing " << i;
      const TPrecisePosition at = day.PositionAt(found.Each[i].Clock);
      EXPECT_NEAR(at.AltitudeDeg, found.Each[i].AltitudeDeg, 1e-5) << c.What;
    }
    EXPECT_FALSE(found.ClearAtStart) << c.What;
  }
}

TEST(HorizonProfileTest, NotchShowsTheSunForMinutesAroundNoon) {
  const TPreciseDay day({2025, 12, 21}, 11.5, 48.1, 1, 0);
  const TSkylineCrossings found =
      SkylineCrossingsOf(day, THorizonProfile({{0, 25}, {178, 25}, {180, 5}, {182, 25}}));
  ASSERT_EQ(found.Each.size(), 2u);
  const double minutes = (found.Each[1].Clock - found.Each[0].Clock) * 60;
  EXPECT_GT(minutes, 5);
  EXPECT_LT(minutes, 30);
  EXPECT_LT(found.Each[0].AzimuthDeg, 180);
  EXPECT_GT(found.Each[1].AzimuthDeg, 180);
}

TEST(HorizonProfileTest, PolarDayBehindARidgeNeverShowsTheSun) {
  // Tromso at midsummer: the sun stays 3 degrees up or more all day, a ridge of 8 all round.
  const TPreciseDay day({2025, 6, 21}, 18.96, 69.65, 2, 0);
  for (double clock = 0; clock <= 24; clock += 0.25) {
    ASSERT_GT(day.PositionAt(clock).AltitudeDeg, 2.5) << clock;
  }
  const TSkylineCrossings found =
      SkylineCrossingsOf(day, THorizonProfile({{0, 8}, {90, 50}, {180, 50}, {270, 50}}));
  EXPECT_TRUE(found.Each.empty());
  EXPECT_FALSE(found.ClearAtStart);
  // The same place behind a low skyline: clear all day, no crossing either.
  const TSkylineCrossings low = SkylineCrossingsOf(day, THorizonProfile({{0, 1}, {120, 1}, {240, 1}}));
  EXPECT_TRUE(low.Each.empty());
  EXPECT_TRUE(low.ClearAtStart);
}

}  // namespace
// A file of the outside world that is no profile is refused at once with its reason: a device
// or a pipe would be read without end (/dev/zero ran the program out of memory) or wait for a
// writer, and a huge file is no skyline.
TEST(HorizonProfileTest, AFileThatIsNoSmallRegularFileIsRefusedWithItsReason) {
  char folder[] = "/tmp/zenthra-horizon-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir + "/big.txt";
  {
    std::ofstream out(big);
    for (int i = 0; i < 80000; ++i) out << (i % 360) << " 5  # a skyline's comment\n";
  }
  const std::string small = dir + "/small.txt";
  {
    std::ofstream out(small);
    out << "0 5\n120 10\n240 2\n";
  }
  struct TCase {
    std::string Path;
    const char* Reason;
  };
  const TCase cases[] = {
      {"/dev/zero", "not a regular file"},
      {dir, "not a regular file"},
      {fifo, "not a regular file"},
      {big, "larger than 1024 KiB"},
      {dir + "/none.txt", "cannot be read"},
  };
  for (const TCase& c : cases) {
    try {
      ReadHorizonProfile(c.Path);
      ADD_FAILURE() << c.Path << " was read";
    } catch (const THorizonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
  }
  EXPECT_NEAR(ReadHorizonProfile(small).AltitudeAt(120), 10, 1e-12);
  std::remove(fifo.c_str());
  std::remove(big.c_str());
  std::remove(small.c_str());
  rmdir(dir.c_str());
}

}  // namespace zenthra
