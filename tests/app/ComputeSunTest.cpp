// SPDX-License-Identifier: MIT
#include "app/SunState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Errors.h"
#include "core/Trigonometry.h"

namespace zenthra {
namespace {

// Values are given to four decimals; the tolerance is half a unit of the last digit.
constexpr long double kTol4 = 0.00005L;

const long double kDefaultLon = -(70 + 11 / 60.0L);
const long double kDefaultLat = 32 + 45 / 60.0L + 22 / 3600.0L;

struct SunRun {
  TSunState sun;
  TPositionVector pos;
};

SunRun Compute(int32_t day, long double lon, long double lat, long double hours, long double zone,
            int32_t daylight = 0, TSunState start = {}) {
  SunRun r{start, {}};
  ComputeSun(day, lon, lat, hours, zone, daylight, r.sun, r.pos);
  return r;
}

// Which field of the state a row checks, so one table holds every documented value.
enum class F {
  EqOfTime, Declination, NoonTime, NoonAltitude, NoonAzimuth, RiseTime, SetTime, DawnTime,
  DuskTime, RiseAzimuth, SetAzimuth, HourAngle, Azimuth, Altitude, East, North, Up
};

long double Field(const SunRun& r, F f) {
  switch (f) {
    case F::EqOfTime: return r.sun.EqOfTime;
    case F::Declination: return r.sun.Declination;
    case F::NoonTime: return r.sun.NoonTime;
    case F::NoonAltitude: return r.sun.NoonAltitude;
    case F::NoonAzimuth: return r.sun.NoonAzimuth;
    case F::RiseTime: return r.sun.RiseTime;
    case F::SetTime: return r.sun.SetTime;
    case F::DawnTime: return r.sun.DawnTime;
    case F::DuskTime: return r.sun.DuskTime;
    case F::RiseAzimuth: return r.sun.RiseAzimuth;
    case F::SetAzimuth: return r.sun.SetAzimuth;
    case F::HourAngle: return r.sun.HourAngle;
    case F::Azimuth: return r.sun.Azimuth;
    case F::Altitude: return r.sun.Altitude;
    case F::East: return r.pos.East;
    case F::North: return r.pos.North;
    case F::Up: return r.pos.Up;
  }
  return 0;
}

const char* FieldName(F f) {
  static const char* const kNames[] = {
      "EqOfTime", "Declination", "NoonTime", "NoonAltitude", "NoonAzimuth", "RiseTime",
      "SetTime", "DawnTime", "DuskTime", "RiseAzimuth", "SetAzimuth", "HourAngle", "Azimuth",
      "Altitude", "East", "North", "Up"};
  return kNames[static_cast<int>(f)];
}

struct Case {
  const char* where;  // the documented situation the row comes from
  int32_t day;
  long double lon, lat, hours, zone;
  int32_t daylight;
  F field;
  long double want;
  long double tol;
};

TEST(ComputeSun, DocumentedValues) {
  const long double dLon = kDefaultLon, dLat = kDefaultLat;
  const Case cases[] = {
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::EqOfTime, 3.7405L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::Declination, 18.9626L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::NoonTime, 11.6165L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::NoonAltitude, 76.2064L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::NoonAzimuth, 180, 0},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::RiseTime, 4.6934L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::SetTime, 18.5397L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::DawnTime, 4.2406L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::DuskTime, 18.9925L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::RiseAzimuth, 67.2697L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::SetAzimuth, 292.7303L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::HourAngle, -5.7518L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::Azimuth, 201.8937L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::Altitude, 75.2750L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::East, -0.3729L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::North, 0.9279L, kTol4},
      {"window defaults", 136, dLon, dLat, 12, -5, 0, F::Up, 0.9712L, kTol4},
      {"defaults, 1 h daylight", 136, dLon, dLat, 12, -5, 1, F::NoonTime, 12.6165L, kTol4},
      {"defaults, 1 h daylight", 136, dLon, dLat, 12, -5, 1, F::RiseTime, 5.6934L, kTol4},
      {"defaults, 1 h daylight", 136, dLon, dLat, 12, -5, 1, F::HourAngle, 9.2482L, kTol4},
      {"defaults, 1 h daylight", 136, dLon, dLat, 12, -5, 1, F::Azimuth, 146.7443L, kTol4},
      {"defaults, 1 h daylight", 136, dLon, dLat, 12, -5, 1, F::Altitude, 73.9090L, kTol4},
      {"London equinox", 80, 0, 51.5L, 12, 0, 0, F::EqOfTime, -7.8437L, kTol4},
      {"London equinox", 80, 0, 51.5L, 12, 0, 0, F::NoonTime, 12.1307L, kTol4},
      {"London equinox", 80, 0, 51.5L, 12, 0, 0, F::Declination, -0.5042L, kTol4},
      {"polar night twilight", 355, 15, 70, 12, 1, 0, F::DawnTime, 9.9272L, kTol4},
      {"polar night twilight", 355, 15, 70, 12, 1, 0, F::DuskTime, 14.0385L, kTol4},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::Azimuth, 12.9041L, kTol4},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::Altitude, 31.5304L, kTol4},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::NoonAltitude, 32.6511L, kTol4},
      {"Cape Town winter: noon sun in the north", 172, 18.4L, -33.9L, 12, 2, 0, F::NoonAzimuth,
       0, 0},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::East, 0.2233L, kTol4},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::North, -0.9747L, kTol4},
      {"Cape Town winter", 172, 18.4L, -33.9L, 12, 2, 0, F::Up, 0.5395L, kTol4},
      {"Cape Town afternoon", 172, 18.4L, -33.9L, 15, 2, 0, F::Azimuth, 326.6353L, kTol4},
      {"before midnight", 100, 0, 45, -3, 0, 0, F::Azimuth, 309.5880L, kTol4},
      {"before midnight", 100, 0, 45, -3, 0, 0, F::Altitude, -23.6322L, kTol4},
      {"before midnight", 100, 0, 45, -3, 0, 0, F::HourAngle, 225.3980L, kTol4},
      {"evening", 100, 0, 45, 21, 0, 0, F::Azimuth, 309.5880L, kTol4},
      {"evening", 100, 0, 45, 21, 0, 0, F::Altitude, -23.6322L, kTol4},
      {"evening", 100, 0, 45, 21, 0, 0, F::HourAngle, -134.6020L, kTol4},
      {"date line, zone +12", 100, -170, 20, 12, 12, 0, F::RiseTime, 29.1187L, kTol4},
      {"date line, zone +12", 100, -170, 20, 12, 12, 0, F::SetTime, 41.6010L, kTol4},
      {"date line, zone +12", 100, -170, 20, 12, 12, 0, F::NoonTime, 35.3599L, kTol4},
      {"antimeridian in GMT", 100, 180, 20, 12, 0, 0, F::RiseTime, 17.7854L, kTol4},
      {"antimeridian in GMT", 100, 180, 20, 12, 0, 0, F::SetTime, 6.2677L, kTol4},
      {"antimeridian in GMT", 100, 180, 20, 12, 0, 0, F::NoonTime, 0.0265L, kTol4},
      // 23.79285 to five digits; its fourth decimal sits on the half.
      {"negative noon wrapped", 305, 179, 20, 12, 0, 0, F::NoonTime, 23.79285L, 0.000005L},
      {"sunrise before midnight", 305, 88, 0, 12, 0, 0, F::RiseTime, -0.1980L, kTol4},
      {"dawn angle wrapped", 305, 88, 0, 12, 0, 0, F::DawnTime, 23.4449L, kTol4},
      {"past the year's end", 370, 10, 40, 12, 1, 0, F::Declination, -22.6928L, kTol4},
      {"past the year's end, elsewhere", 370, -120, -60, 3, -8, 0, F::Declination, -22.6928L,
       kTol4},
      // The noon sun a hair below the horizon: clamped, due south, no error.
      {"next to the polar night", 327, 15, 70, 12, 1, 0, F::RiseTime, 11.4186L, kTol4},
      {"next to the polar night", 327, 15, 70, 12, 1, 0, F::SetTime, 12.1598L, kTol4},
      {"next to the polar night", 327, 15, 70, 12, 1, 0, F::RiseAzimuth, 180, 0},
      {"next to the polar night", 327, 15, 70, 12, 1, 0, F::SetAzimuth, 180, 0},
  };
  for (const Case& c : cases) {
    const SunRun r = Compute(c.day, c.lon, c.lat, c.hours, c.zone, c.daylight);
    const long double got = Field(r, c.field);
    EXPECT_NEAR(got, c.want, c.tol) << c.where << ": day " << c.day << " lon "
                                    << static_cast<double>(c.lon) << " lat "
                                    << static_cast<double>(c.lat) << " " << FieldName(c.field)
                                    << " got " << static_cast<double>(got) << " want "
                                    << static_cast<double>(c.want);
  }
}

TEST(ComputeSun, DefaultsHaveNoNotes) {
  const SunRun r = Compute(136, kDefaultLon, kDefaultLat, 12, -5);
  EXPECT_EQ(r.sun.RiseSetNote, "");
  EXPECT_EQ(r.sun.TwilightNote, "");
}

TEST(ComputeSun, PolarDayKeepsTheLastAzimuthsAndTwilight) {
  TSunState earlier;
  earlier.RiseAzimuth = 11;
  earlier.SetAzimuth = 349;
  earlier.DawnTime = 3.5f;
  earlier.DuskTime = 21.5f;
  const SunRun r = Compute(172, 15, 70, 12, 1, 0, earlier);
  EXPECT_EQ(r.sun.RiseSetNote, "Sun never sets");
  EXPECT_EQ(r.sun.TwilightNote, "no Civil Sunset");
  EXPECT_EQ(r.sun.RiseTime, 0);
  EXPECT_EQ(r.sun.SetTime, 24);
  EXPECT_EQ(r.sun.RiseAzimuth, 11);
  EXPECT_EQ(r.sun.SetAzimuth, 349);
  EXPECT_EQ(r.sun.DawnTime, 3.5f);
  EXPECT_EQ(r.sun.DuskTime, 21.5f);
}

TEST(ComputeSun, PolarNightWithAndWithoutTwilight) {
  TSunState earlier;
  earlier.RiseAzimuth = 11;
  earlier.DawnTime = 3.5f;
  const SunRun twilight = Compute(355, 15, 70, 12, 1, 0, earlier);
  EXPECT_EQ(twilight.sun.RiseSetNote, "Sun never rises");
  EXPECT_EQ(twilight.sun.TwilightNote, "");
  EXPECT_EQ(twilight.sun.RiseTime, 0);
  EXPECT_EQ(twilight.sun.SetTime, 0);
  EXPECT_EQ(twilight.sun.RiseAzimuth, 11);

  const SunRun dark = Compute(355, 15, 80, 12, 1, 0, earlier);
  EXPECT_EQ(dark.sun.RiseSetNote, "Sun never rises");
  EXPECT_EQ(dark.sun.TwilightNote, "no Civil Sunrise");
  EXPECT_EQ(dark.sun.DawnTime, 3.5f);
}

TEST(ComputeSun, NotesAreEmptiedByTheNextDay) {
  TSunState sun;
  TPositionVector pos;
  ComputeSun(172, 15, 70, 12, 1, 0, sun, pos);
  ASSERT_FALSE(sun.RiseSetNote.empty());
  ComputeSun(136, kDefaultLon, kDefaultLat, 12, -5, 0, sun, pos);
  EXPECT_EQ(sun.RiseSetNote, "");
  EXPECT_EQ(sun.TwilightNote, "");
}

TEST(ComputeSun, ClockTimesCarryWholeDays) {
  // A clock time below 0 or past 24 gives the position of the same time of day.
  const SunRun a = Compute(100, 0, 45, 27, 0);
  const SunRun b = Compute(100, 0, 45, 3, 0);
  EXPECT_NEAR(a.sun.Azimuth, b.sun.Azimuth, 1e-9L);
  EXPECT_NEAR(a.sun.Altitude, b.sun.Altitude, 1e-9L);
}

TEST(ComputeSun, DaylightShiftsEveryClockTimeByAnHour) {
  const SunRun standard = Compute(136, kDefaultLon, kDefaultLat, 11, -5, 0);
  const SunRun summer = Compute(136, kDefaultLon, kDefaultLat, 12, -5, 1);
  EXPECT_NEAR(summer.sun.SetTime - standard.sun.SetTime, 1, 1e-5);
  EXPECT_NEAR(summer.sun.DuskTime - standard.sun.DuskTime, 1, 1e-5);
  EXPECT_NEAR(summer.sun.Azimuth, standard.sun.Azimuth, 1e-12L);
}

TEST(ComputeSun, NoonAzimuthFollowsTheCulminationSide) {
  const struct {
    int32_t day;
    long double lat;
    long double want;
  } cases[] = {
      {172, 40, 180},     // northern summer, south of the zenith
      {172, 10, 0},       // tropics in June: the sun culminates north
      {355, -10, 180},    // southern tropics in December: south
      {355, -40, 0},      // southern mid latitudes: north
      {172, 90, 180},
      {172, -90, 0},
  };
  for (const auto& c : cases) {
    const SunRun r = Compute(c.day, 0, c.lat, 12, 0);
    EXPECT_EQ(r.sun.NoonAzimuth, c.want) << "day " << c.day << " lat "
                                         << static_cast<double>(c.lat);
  }
}

TEST(ComputeSun, PolarSeasonsAtThePolesThemselves) {
  // Exactly at a pole the summer is polar day and the winter polar night, as a hair short of it.
  const struct {
    long double lat;
    int32_t day;
    const char* note;
  } cases[] = {
      {90, 136, "Sun never sets"},     {90, 172, "Sun never sets"},
      {90, 355, "Sun never rises"},    {-90, 172, "Sun never rises"},
      {-90, 355, "Sun never sets"},    {89.99L, 172, "Sun never sets"},
      {89.99L, 355, "Sun never rises"}, {-89.99L, 355, "Sun never sets"},
  };
  for (const auto& c : cases) {
    const SunRun r = Compute(c.day, 0, c.lat, 12, 0);
    EXPECT_EQ(r.sun.RiseSetNote, c.note) << "lat " << static_cast<double>(c.lat) << " day "
                                         << c.day;
  }
}

TEST(ComputeSun, SunInTheZenithAtNoonIsNoError) {
  // Find the latitude equal to the declination: the noon sun stands in the zenith.
  TSunState sun;
  TPositionVector pos;
  ComputeSun(136, 0, 0, 12, 0, 0, sun, pos);
  const long double decl = sun.Declination;
  ASSERT_NO_THROW(ComputeSun(136, 0, decl, 12, 0, 0, sun, pos));
  EXPECT_EQ(sun.NoonAzimuth, 180);
  EXPECT_NEAR(sun.NoonAltitude, 90, 1e-6L);
}

TEST(ComputeSun, PolesGiveAFullResult) {
  for (long double lat : {90.0L, -90.0L, 89.99L}) {
    for (long double hours = 0; hours < 24; hours += 0.5L) {
      for (int32_t day : {80, 172, 355}) {
        TSunState sun;
        TPositionVector pos;
        ASSERT_NO_THROW(ComputeSun(day, 15, lat, hours, 1, 0, sun, pos))
            << "lat " << static_cast<double>(lat) << " hours " << static_cast<double>(hours);
        EXPECT_GE(sun.Azimuth, 0);
        EXPECT_LE(sun.Azimuth, 360);
        EXPECT_TRUE(std::isfinite(pos.East) && std::isfinite(pos.North));
      }
    }
  }
}

// The angle from one azimuth to another, 0 to 180 degrees, whichever way round is shorter.
long double AzimuthGap(long double a, long double b) {
  const long double d = std::fmod(std::fabs(a - b), 360.0L);
  return std::min(d, 360.0L - d);
}

TEST(ComputeSun, AtAPoleTheAzimuthFollowsTheHourAngle) {
  // All directions are south at the North Pole and north at the South Pole: the sun stands at
  // 180 - H there and at H here (H positive before noon), as it does a hair beside the pole.
  constexpr long double kAzimuthTol = 1e-9L;  // degrees, the limit itself
  // A thousandth of a degree from the pole the sun stands within some 4e-4 degrees of the
  // limit; nearer still, the formula's own rounding grows as the latitude's cosine shrinks.
  constexpr long double kBesideTol = 1e-3L;  // degrees
  constexpr long double kVectorTol = 1e-12L;
  constexpr long double kRadPerDeg = 3.14159265358979323846264338327950288L / 180;
  const struct {
    long double lat;
    long double besideLat;
    long double (*limit)(long double hourAngle);
  } poles[] = {
      {90, 90 - 1e-3L, [](long double h) { return 180 - h; }},
      {-90, -90 + 1e-3L, [](long double h) { return h; }},
  };
  for (const auto& pole : poles) {
    for (int32_t day : {80, 172, 355}) {
      for (long double hours = -1; hours <= 25; hours += 0.25L) {
        const SunRun at = Compute(day, 15, pole.lat, hours, 1);
        const SunRun beside = Compute(day, 15, pole.besideLat, hours, 1);
        const auto where = ::testing::Message() << "lat " << static_cast<double>(pole.lat)
                                                << " day " << day << " hours "
                                                << static_cast<double>(hours);
        EXPECT_LT(AzimuthGap(at.sun.Azimuth, pole.limit(at.sun.HourAngle)), kAzimuthTol) << where;
        EXPECT_LT(AzimuthGap(at.sun.Azimuth, beside.sun.Azimuth), kBesideTol) << where;
        EXPECT_GE(at.sun.Azimuth, 0) << where;
        EXPECT_LE(at.sun.Azimuth, 360) << where;
        // The vector points the same way: east sin A, north -cos A.
        EXPECT_NEAR(at.pos.East, std::sin(at.sun.Azimuth * kRadPerDeg), kVectorTol) << where;
        EXPECT_NEAR(at.pos.North, -std::cos(at.sun.Azimuth * kRadPerDeg), kVectorTol) << where;
      }
    }
  }
}

// A few units in the last place of an extended value.
long double Ulps(long double value, long double count) {
  const long double magnitude = std::fabs(value);
  return count * (std::nextafter(magnitude, 2 * magnitude + 1) - magnitude);
}

TEST(ComputeSun, AzimuthBesideThePolesIsUnchanged) {
  // Only the poles themselves take the limit: every other latitude keeps the spherical cosine
  // rule, cos A = (sin dec - sin lat sin alt) / (cos lat cos alt), mirrored after noon, with the
  // vector east sin A and north -cos A. The rule is evaluated here from the declination, altitude
  // and hour angle the model stored, with the model's own degree functions, so both sides round
  // alike on any processor; beside the pole the rule and the limit part by 1e-4 degrees or more.
  // Longitude 15 east, zone +1, no daylight saving.
  constexpr long double kRadToDeg = 57.295779513082320876798L;
  constexpr long double kTwoPi = 6.283185307179586477L;
  constexpr long double kNotTheLimit = 1e-5L;  // degrees
  const long double k89_59_59_99 = 89 + 59 / 60.0L + 59.99L / 3600;
  const struct {
    long double lat;
    int32_t day;
    long double hours;
  } cases[] = {
      {89.99L, 172, 3.50L},          {89.99L, 355, 15.25L},        {k89_59_59_99, 172, 3.50L},
      {k89_59_59_99, 355, 15.25L},   {-k89_59_59_99, 172, 3.50L},  {-k89_59_59_99, 355, 15.25L},
      {70, 172, 3.50L},              {70, 355, 15.25L},            {kDefaultLat, 172, 3.50L},
      {kDefaultLat, 355, 15.25L},    {0, 172, 3.50L},              {0, 355, 15.25L},
      {-33.9L, 172, 3.50L},          {-33.9L, 355, 15.25L},        {1e-12L, 172, 3.50L},
      {1e-12L, 355, 15.25L},
      // Past the pole and a pole a turn further on: latitudes of their own, not the pole.
      {90 + 1e-9L, 172, 3.50L},      {90 + 1e-9L, 355, 15.25L},    {-90 - 1e-9L, 172, 3.50L},
      {270, 172, 3.50L},             {270, 355, 15.25L},
  };
  for (const auto& c : cases) {
    const SunRun r = Compute(c.day, 15, c.lat, c.hours, 1);
    const auto where = ::testing::Message() << "lat " << static_cast<double>(c.lat) << " day "
                                            << c.day << " hours " << static_cast<double>(c.hours);
    const long double cosA = (SinD(r.sun.Declination) - SinD(c.lat) * SinD(r.sun.Altitude)) /
                             (CosD(c.lat) * CosD(r.sun.Altitude));
    long double A = ClampedArcCos(cosA);
    long double azimuth = A * kRadToDeg;
    if (SinD(r.sun.HourAngle) < 0) {
      azimuth = 360 - azimuth;
      A = kTwoPi - A;
    }
    EXPECT_NEAR(r.sun.Azimuth, azimuth, Ulps(azimuth, 4)) << where;
    // The vector's components follow an angle of up to 2 pi rounded to its own last place.
    EXPECT_NEAR(r.pos.East, SinRad(A), Ulps(kTwoPi, 4)) << where;
    EXPECT_NEAR(r.pos.North, -CosRad(A), Ulps(kTwoPi, 4)) << where;
    // The pole's limit, 180 - H in the north and H in the south, is not what these latitudes get.
    const long double limit = SinD(c.lat) > 0 ? 180 - r.sun.HourAngle : r.sun.HourAngle;
    EXPECT_GT(AzimuthGap(r.sun.Azimuth, limit), kNotTheLimit) << where;
  }
}

TEST(ComputeSun, AbsurdInputsEndQuicklyWithoutHanging) {
  // A longitude of 1e300/3600 degrees, as typed "0 0 1e300": the wraps are constant-time.
  TSunState sun;
  TPositionVector pos;
  for (long double lon : {1e300L / 3600, -1e300L / 3600, 1e20L, -1e20L, 1e4000L}) {
    try {
      ComputeSun(136, lon, 30, 12, -5, 0, sun, pos);
      EXPECT_TRUE(std::isfinite(sun.NoonTime));
      EXPECT_GE(sun.NoonTime, 0);
    } catch (const TRunError&) {
      // One of the system's own errors is an acceptable outcome.
    }
  }
}

TEST(ComputeSun, ErrorsCarryTheSystemsMessages) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    const char* what;
    long double lon, lat, hours, zone;
    const char* message;
  } cases[] = {
      {"NaN longitude", nan, 30, 12, 0, "Invalid floating point operation"},
      {"infinite latitude", 0, inf, 12, 0, "Invalid floating point operation"},
      {"infinite clock", 0, 30, -inf, 0, "Invalid floating point operation"},
      {"zone overflowing its meridian", 0, 30, 12, 1e4931L, "Floating point overflow"},
      {"latitude past the reduction limit", 0, 1e21L, 12, 0, "Floating point division by zero"},
  };
  for (const auto& c : cases) {
    TSunState sun;
    TPositionVector pos;
    try {
      ComputeSun(136, c.lon, c.lat, c.hours, c.zone, 0, sun, pos);
      FAIL() << c.what;
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

TEST(ComputeSun, SharedLatitudeTermsGiveIdenticalResults) {
  // A run of computations at one place forms the latitude's terms once; every field must be the
  // same to the last bit as when each computation forms them itself.
  for (long double lat : {kDefaultLat, -33.9L, 0.0L, 70.0L, 90.0L, -90.0L, 89.99L}) {
    const TLatitudeTerms terms = LatitudeTermsOf(lat);
    for (int32_t day = 5; day <= 370; day += 73) {
      for (long double hours : {-3.0L, 0.0L, 7.5L, 12.0L, 27.0L}) {
        TSunState a, b;
        TPositionVector pa, pb;
        ComputeSun(day, kDefaultLon, lat, hours, -5, 1, a, pa);
        ComputeSun(day, kDefaultLon, terms, hours, -5, 1, b, pb);
        const auto where = ::testing::Message() << "lat " << static_cast<double>(lat) << " day "
                                                << day << " hours " << static_cast<double>(hours);
        EXPECT_EQ(a.RiseTime, b.RiseTime) << where;
        EXPECT_EQ(a.SetTime, b.SetTime) << where;
        EXPECT_EQ(a.DawnTime, b.DawnTime) << where;
        EXPECT_EQ(a.DuskTime, b.DuskTime) << where;
        EXPECT_EQ(a.RiseAzimuth, b.RiseAzimuth) << where;
        EXPECT_EQ(a.Azimuth, b.Azimuth) << where;
        EXPECT_EQ(a.Altitude, b.Altitude) << where;
        EXPECT_EQ(a.NoonTime, b.NoonTime) << where;
        EXPECT_EQ(a.NoonAltitude, b.NoonAltitude) << where;
        EXPECT_EQ(a.RiseSetNote, b.RiseSetNote) << where;
        EXPECT_EQ(a.TwilightNote, b.TwilightNote) << where;
        EXPECT_EQ(pa.East, pb.East) << where;
        EXPECT_EQ(pa.Up, pb.Up) << where;
      }
    }
  }
  // Where the tangent cannot be formed the model still fails where it needs it.
  const TLatitudeTerms far = LatitudeTermsOf(1e21L);
  EXPECT_FALSE(far.HasTan);
}

TEST(EquationOfTime, IsTheThreeTermSeriesInHours) {
  EXPECT_NEAR(EquationOfTime(136) * 60, 3.7405L, kTol4);
  EXPECT_NEAR(EquationOfTime(80) * 60, -7.8437L, kTol4);
  // Early November the apparent sun runs some 16 minutes ahead.
  EXPECT_GT(EquationOfTime(307) * 60, 16);
}

TEST(ComputeSunState, WritesTheWindowsSunState) {
  TZenthraState state;
  state.Input.DaylightHours = 1;
  TPositionVector pos;
  ComputeSun(state, 136, kDefaultLon, kDefaultLat, 12, -5, pos);
  EXPECT_NEAR(state.Sun.NoonTime, 12.6165L, kTol4);
}

}  // namespace
}  // namespace zenthra
