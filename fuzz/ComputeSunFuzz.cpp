// SPDX-License-Identifier: MIT
// The solar models, the closed formulas and the precise one, on any day, place, clock time, zone
// and daylight-saving offset, finite or not.
//
// A non-finite place, time or zone raises "Invalid floating point operation" before anything is
// written. A finite one either raises one of the system's errors or leaves a sun state whose
// every value is finite and in its range: altitudes within +-90 degrees, azimuths within 0 to 360,
// the noon sun due north or south, a unit-bounded position vector, the declination within the
// model's 23.45 degrees, the equation of time within its three amplitudes, and notes that are
// one of the model's own. The precise model's declination stays within the largest obliquity
// of the ecliptic, its equation of time within 20 minutes, its vector is of unit length, and a
// clock time it gives lies within the date.
#include <cmath>
#include <string>

#include "app/SunState.h"
#include "core/SunModel.h"
#include "app/WindowState.h"
#include "fuzz/FuzzSupport.h"

namespace {

using zenthra::fuzz::Require;

constexpr long double kDeclinationAmplitudeDeg = 23.45L;
constexpr long double kEqOfTimeBoundMin = 9.87L + 7.53L + 1.5L;
constexpr long double kSlack = 1e-12L;
// The obliquity of the ecliptic stays below 24.3 degrees over the model's millennia.
constexpr long double kPreciseDeclinationBoundDeg = 24.5L;
constexpr long double kPreciseEqOfTimeBoundMin = 20;

// An argument either bit for bit from the input, or spread over a range where days have
// sunrises, polar days and nights and zones that cross the date line.
long double ArgumentFrom(FuzzedDataProvider& data, long double rangeMagnitude) {
  if (data.ConsumeBool()) return zenthra::fuzz::ExtendedFromBytes(data);
  return data.ConsumeFloatingPointInRange<long double>(-rangeMagnitude, rangeMagnitude);
}

bool Within(long double v, long double low, long double high) {
  return std::isfinite(v) && v >= low - kSlack && v <= high + kSlack;
}

void CheckSunState(const zenthra::TSunState& sun, const zenthra::TPositionVector& position,
                   bool precise) {
  Require(Within(sun.Altitude, -90, 90), "altitude beyond +-90");
  Require(Within(sun.Azimuth, 0, 360), "azimuth beyond 0 to 360");
  Require(Within(sun.NoonAltitude, -90, 90), "noon altitude beyond +-90");
  Require(sun.NoonAzimuth == 0 || sun.NoonAzimuth == 180, "noon sun neither north nor south");
  Require(std::isfinite(sun.NoonTime) && std::isfinite(sun.HourAngle), "non-finite noon or hour angle");
  const long double declinationBound =
      precise ? kPreciseDeclinationBoundDeg : kDeclinationAmplitudeDeg;
  const long double eqOfTimeBound = precise ? kPreciseEqOfTimeBoundMin : kEqOfTimeBoundMin;
  Require(Within(sun.Declination, -declinationBound, declinationBound),
          "declination beyond the model's amplitude");
  Require(Within(sun.EqOfTime, -eqOfTimeBound, eqOfTimeBound), "equation of time beyond its terms");
  if (precise) {
    const long double length = std::sqrt(position.East * position.East +
                                         position.North * position.North +
                                         position.Up * position.Up);
    Require(std::fabs(length - 1) < 1e-9L, "the precise vector is not of unit length");
    for (const float t : {sun.RiseTime, sun.SetTime}) {
      Require(t >= 0 && t <= 24, "a precise clock time outside its date");
    }
  }
  Require(Within(position.East, -1, 1) && Within(position.North, -1, 1) && Within(position.Up, -1, 1),
          "position vector beyond the unit sphere");
  if (sun.RiseSetNote.empty()) {
    Require(std::isfinite(sun.RiseTime) && std::isfinite(sun.SetTime), "non-finite rise or set");
    // The closed formulas' sun rises in the east and sets in the west. The real sun next to a
    // pole, whose altitude follows its drift in declination more than the hour angle, may rise
    // or set toward any direction.
    const long double eastMost = precise ? 360 : 180;
    const long double westLeast = precise ? 0 : 180;
    Require(Within(sun.RiseAzimuth, 0, eastMost), "rise azimuth beyond 0 to 180");
    Require(Within(sun.SetAzimuth, westLeast, 360), "set azimuth beyond 180 to 360");
  } else {
    Require(sun.RiseSetNote == "Sun never sets" || sun.RiseSetNote == "Sun never rises",
            "foreign rise/set note: " + sun.RiseSetNote);
    Require(sun.RiseTime == 0 && sun.SetTime == (sun.RiseSetNote == "Sun never sets" ? 24 : 0),
            "rise and set times do not follow the note");
  }
  if (sun.TwilightNote.empty()) {
    Require(std::isfinite(sun.DawnTime) && std::isfinite(sun.DuskTime), "non-finite twilight");
  } else {
    Require(sun.TwilightNote == "no Civil Sunset" || sun.TwilightNote == "no Civil Sunrise",
            "foreign twilight note: " + sun.TwilightNote);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace zenthra;
  FuzzedDataProvider data(bytes, size);
  const int32_t day = data.ConsumeBool() ? data.ConsumeIntegralInRange<int32_t>(-400, 800)
                                         : data.ConsumeIntegral<int32_t>();
  const int32_t daylight = data.ConsumeBool() ? data.ConsumeIntegralInRange<int32_t>(0, 2)
                                              : data.ConsumeIntegral<int32_t>();
  const long double lon = ArgumentFrom(data, 200);
  const long double lat = ArgumentFrom(data, 100);
  const long double clock = ArgumentFrom(data, 50);
  const long double zone = ArgumentFrom(data, 15);
  const bool precise = data.ConsumeBool();
  const int32_t year = data.ConsumeBool() ? data.ConsumeIntegralInRange<int32_t>(1, 9999)
                                          : data.ConsumeIntegral<int32_t>();
  const bool finite = std::isfinite(lon) && std::isfinite(lat) && std::isfinite(clock) &&
                      std::isfinite(zone);

  TZenthraState state;
  state.Model = precise ? TSunModel::Precise : TSunModel::Closed;
  state.Input.DaylightHours = daylight;
  state.Sun.RiseSetNote = "written before";
  TPositionVector position;
  const std::string message = fuzz::ResultOrSystemError([&] {
    ComputeSunWith(state, {year, day}, lon, lat, clock, zone, position);
    CheckSunState(state.Sun, position, precise);
  });
  if (!finite) {
    Require(message == kInvalidOpMessage, "a non-finite argument must raise the invalid operation");
    Require(state.Sun.RiseSetNote == "written before", "a non-finite argument wrote the sun state");
  }
  return 0;
}
