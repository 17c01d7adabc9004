// SPDX-License-Identifier: MIT
// The precise solar model: the Sun's apparent place from the Earth's VSOP87D series, the 1980
// IAU nutation, Laskar's obliquity, the aberration of -20.4898" / R, the apparent sidereal
// time (Meeus ch. 12) and the topocentric parallax of 8.794" / R, the chain of the NREL Solar
// Position Algorithm (Reda and Andreas 2004); Delta T from observed values 1620 to 2026 and the
// Espenak and Meeus fits outside them (core/DeltaT.h).
// Good to about 0.0003 degrees in the Sun's place over years -2000 to 6000 (the published
// accuracy of that chain); compared with ERFA in docs/accuracy.md.
//
// Conventions, the same throughout:
// - angles in degrees; longitude east positive, latitude north positive; azimuth clockwise
//   from north, 0 to 360 (east 90, south 180);
// - clock hours are hours after midnight of the given calendar date on the local clock,
//   local clock = UT + zone hours + daylight hours; events are those of that date's window,
//   local clock 00:00 to 24:00, and are never taken from a neighbouring date;
// - UT stands for UT1 (they differ by under a second); TT = UT + Delta T;
// - the observer stands at sea level on the WGS84-shaped Earth (flattening 1/298.257).
//
// Inputs: every non-finite argument raises "Invalid floating point operation". Longitudes are
// reduced into [-180, 180). A latitude beyond +-90 continues over the pole: 100 N at longitude
// L is the place at 80 N on longitude L + 180, and so on around the meridian circle. Clock,
// zone and daylight hours beyond kMaxHoursFromMidnight in magnitude raise "Floating point
// overflow"; within it every value is taken as it stands. A date that is no Gregorian date of
// years 1 to 9999 raises "Invalid argument to date encode".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/DateSerial.h"
#include "core/SunDay.h"

namespace zenthra {

// The sun's centre at sunrise and sunset: 34' of refraction and 16' of semidiameter below the
// horizon, as a true (geometric) topocentric altitude. Civil twilight begins and ends at -6.
inline constexpr double kSunriseAltitudeDeg = -(34.0 + 16.0) / 60.0;
inline constexpr double kCivilTwilightAltitudeDeg = -6.0;
// Nautical and astronomical twilight begin and end with the centre 12 and 18 degrees down.
inline constexpr double kNauticalTwilightAltitudeDeg = -12.0;
inline constexpr double kAstronomicalTwilightAltitudeDeg = -18.0;
// The dip of the sea horizon for an eye above the surrounding level: 1.76' times the square
// root of the height in metres, the navigators' dip with the terrestrial refraction in it.
inline constexpr double kHorizonDipArcminPerRootMetre = 1.76;
// The highest elevation an observer may be given (above the highest summits, below the
// altitudes where the dip formula and the standard atmosphere stop making sense).
inline constexpr double kMaxElevationMetres = 10000.0;
// The air the apparent altitudes are refracted through, for which the refraction formula holds
// unscaled (RefractionDeg): 1010 hPa and 10 degrees C.
inline constexpr double kStandardPressureHpa = 1010.0;
inline constexpr double kStandardTemperatureC = 10.0;
// 100 Julian years in hours: the farthest an instant may lie from the date's midnight.
inline constexpr double kMaxHoursFromMidnight = 876600.0;
// Clock, zone or daylight hours as the precise models take them: a non-finite value raises
// "Invalid floating point operation", one beyond kMaxHoursFromMidnight in magnitude "Floating
// point overflow"; any other is returned as it is.
double RequireHours(double hours);

// Julian Day of a proleptic Gregorian calendar date and UT hours on it (Meeus 7.1); any day
// number and any hours are counted on from the month's start.
// JulianDayOf(2003, 10, 17, 19.5083333) == 2452930.312847...; JulianDayOf(2000, 1, 1, 12) ==
// 2451545.0
double JulianDayOf(int year, int month, int day, double utHours);

// Every step of the apparent geocentric place of the Sun at one instant.
struct TApparentSun {
  double JulianDay = 0;               // UT
  double JulianEphemerisDay = 0;      // TT
  double EarthLongitudeDeg = 0;       // L, heliocentric, ecliptic and equinox of date, 0 to 360
  double EarthLatitudeDeg = 0;        // B, heliocentric
  double RadiusAu = 0;                // R, Sun-Earth distance in astronomical units
  double GeocentricLongitudeDeg = 0;  // Theta = L + 180, 0 to 360
  double GeocentricLatitudeDeg = 0;   // beta = -B
  double NutationLongitudeDeg = 0;    // delta psi
  double NutationObliquityDeg = 0;    // delta epsilon
  double TrueObliquityDeg = 0;        // epsilon = epsilon 0 + delta epsilon
  double AberrationDeg = 0;           // -20.4898" / R
  double ApparentLongitudeDeg = 0;    // lambda = Theta + delta psi + aberration, 0 to 360
  double RightAscensionDeg = 0;       // alpha, true equator and equinox of date, 0 to 360
  double DeclinationDeg = 0;          // delta, north positive
  double SiderealTimeDeg = 0;         // apparent sidereal time at Greenwich, 0 to 360
  double EqOfTimeMin = 0;             // minutes, apparent minus mean solar time, -20 to 20
};

// Given:
//   julianDayUt    Julian Day of the instant in UT;
//   deltaTSeconds  TT - UT in seconds (DeltaTSeconds of core/DeltaT.h, or an observed value).
// Returned: the apparent place (every field of TApparentSun).
// ApparentSunAt(2452930.312847, 67).RightAscensionDeg == 202.22741 (the NREL report's example)
TApparentSun ApparentSunAt(double julianDayUt, double deltaTSeconds);

// The Sun as one observer sees it.
struct THorizontal {
  double TrueAltitudeDeg = 0;  // topocentric altitude of the centre, without refraction
  double AltitudeDeg = 0;      // the same refracted: what the eye sees
  double AzimuthDeg = 0;       // topocentric, clockwise from north, 0 to 360
  double HourAngleDeg = 0;     // local apparent hour angle, geocentric, west positive, -180 to 180
};

// Given:
//   sun          the apparent place at the instant (ApparentSunAt);
//   lonDegEast, latDegNorth  the observer (latitudes beyond +-90 as described above);
//   pressureHpa, temperatureC  the air for the refraction (RefractionDeg).
// Returned: the topocentric altitude and azimuth. At a pole every direction is south (north at
// the South Pole) and the azimuth is the limit reached along the given meridian: 180 plus the
// hour angle at the North Pole, minus the hour angle at the South Pole.
// For the NREL report's example (39.742476 N, 105.1786 W, 820 hPa, 11 C) 90 - AltitudeDeg
// == 50.11162 and AzimuthDeg == 194.34024.
THorizontal HorizontalOf(const TApparentSun& sun, double lonDegEast, double latDegNorth,
                         double pressureHpa, double temperatureC);

// Atmospheric refraction in degrees for a true altitude: Saemundsson's formula (Meeus 16.4),
// 1.02' / tan(h + 10.3 / (h + 5.11)), scaled by P / 1010 hPa and 283 / (273 + T), as the NREL
// algorithm applies it. The apparent altitude is the true one plus this. Below the sunrise
// altitude (the upper limb more than a refraction's worth under the horizon) it is 0: the
// Sun is not seen and the formula loses its meaning well before -5 degrees; near the zenith,
// where the formula turns a few milliarcseconds negative, it is 0 too.
// RefractionDeg(0, 1010, 10) == 0.48303... (28.98'); RefractionDeg(-1, 1010, 10) == 0
// The horizon is given: below `horizonDeg` (the sunrise altitude of an observer above the
// surrounding level, HorizonAltitudeDeg) the refraction is 0.
double RefractionDeg(double trueAltitudeDeg, double pressureHpa, double temperatureC);
double RefractionDeg(double trueAltitudeDeg, double pressureHpa, double temperatureC,
                     double horizonDeg);

// The sunrise and sunset altitude of the sun's centre for an eye `elevationMetres` above the
// surrounding level: -(50' + dip). HorizonAltitudeDeg(0) == kSunriseAltitudeDeg;
// HorizonAltitudeDeg(100) == -(50 + 17.6) / 60.
double HorizonAltitudeDeg(double elevationMetres);

// The pressure of the standard atmosphere at an elevation, scaled to the 1010 hPa the
// refraction takes at sea level: 1010 (1 - 2.25577e-5 h)^5.25588 hPa.
// StandardPressureHpa(0) == 1010; StandardPressureHpa(1000) == 895.9...
double StandardPressureHpa(double elevationMetres);

// The Sun at one instant for one observer: what the report shows for the entered time.
struct TPrecisePosition {
  double AltitudeDeg = 0;        // apparent topocentric altitude (refracted), negative below
  double TrueAltitudeDeg = 0;    // topocentric altitude without refraction
  double AzimuthDeg = 0;         // clockwise from north, 0 to 360
  double HourAngleDeg = 0;       // 15 x (12 - apparent solar hours): positive before noon,
                                 // -180 to 180
  double DeclinationDeg = 0;     // apparent geocentric, north positive
  double RightAscensionDeg = 0;  // apparent geocentric, 0 to 360
  double EqOfTimeMin = 0;        // minutes, apparent minus mean solar time (Meeus 28.3)
};

// What an observer adds to the date's events: the horizon's altitude (HorizonAltitudeDeg of
// the eye's elevation), the air the apparent altitudes are refracted through, and further
// altitudes whose crossings are wanted as well (twilights, bands, the user's own).
struct TPreciseOptions {
  double HorizonDeg = kSunriseAltitudeDeg;
  double PressureHpa = kStandardPressureHpa;
  double TemperatureC = kStandardTemperatureC;
  std::span<const double> LevelsDeg;  // true altitudes of the centre
};

// Given:
//   date          the local calendar date;
//   clockHours    hours after the date's local midnight, any value within
//                 kMaxHoursFromMidnight (26 is 2:00 of the next day);
//   lonDegEast, latDegNorth  the observer;
//   zoneHours     the zone's offset from UT, east positive, fractional (5.75, -3.5);
//   daylightHours how far the clock is set ahead for daylight saving (0, 0.5, 1, 2).
// Returned: the Sun's position at that instant, from one evaluation of the series and no
// search for events: the analemma's cheap sample.
TPrecisePosition PrecisePositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                                   double latDegNorth, double zoneHours, double daylightHours);
// The same seen through the options' air and horizon (their levels are not used).
TPrecisePosition PrecisePositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                                   double latDegNorth, double zoneHours, double daylightHours,
                                   const TPreciseOptions& options);

// One date's sun for one observer, its series evaluated once: the position at any clock time
// of the date's window from the date's interpolation, as ComputePreciseSun takes its instant
// (within 1e-7 degrees of PrecisePositionAt, at a small fraction of its cost): the many
// positions of one date (a sun path, a chart's samples). Copies share the evaluation.
class TPreciseDay {
 public:
  // Given: as PrecisePositionAt, without the clock time; raises what it raises.
  TPreciseDay(const TCivilDate& date, double lonDegEast, double latDegNorth, double zoneHours,
              double daylightHours, const TPreciseOptions& options = {});
  // The position at clock hours of the date (any value within kMaxHoursFromMidnight): from the
  // interpolation within the window, local 00:00 to 24:00, from its own evaluation of the series
  // outside it.
  TPrecisePosition PositionAt(double clockHours) const;

 private:
  struct TEvaluated;
  std::shared_ptr<const TEvaluated> m_day;
};

// One crossing of an altitude: when, where, and which way the sun goes.
struct TCrossing {
  double Clock = 0;       // clock hours, 0 to 24
  double AzimuthDeg = 0;  // azimuth there
  bool Rising = false;    // true when the sun climbs through the altitude
};
// The most crossings of one altitude a date can hold: the altitude's extremes split the date
// into at most five stretches of one sense (two maxima and two minima at most in 24 hours).
inline constexpr size_t kMaxCrossings = 6;

// The crossings of one altitude (sunrise and sunset, or civil dawn and dusk) in the date.
struct TCrossings {
  TDayKind Kind = TDayKind::AlwaysBelow;
  bool HasRise = false;        // an upward crossing lies in the date
  double RiseClock = 0;        // clock hours of the FIRST upward crossing, 0 to 24
  double RiseAzimuthDeg = 0;   // azimuth there
  bool HasSet = false;         // a downward crossing lies in the date
  double SetClock = 0;         // clock hours of the LAST downward crossing, 0 to 24
  double SetAzimuthDeg = 0;    // azimuth there
  int32_t Count = 0;           // every crossing of the date; above 2 when the Sun skims
  std::array<TCrossing, kMaxCrossings> Each;  // Each[0 .. Count - 1], in time order
};

// A full observer-day.
struct TPreciseSun {
  TCrossings Horizon;           // sunrise and sunset, the centre at kSunriseAltitudeDeg
  TCrossings Civil;             // civil dawn and dusk, at kCivilTwilightAltitudeDeg
  bool HasNoon = false;         // an upper transit (local hour angle 0) lies in the date
  double NoonClock = 0;         // clock hours of the first upper transit, 0 to 24
  double NoonAltitudeDeg = 0;   // apparent (refracted) altitude at that transit
  double NoonAzimuthDeg = 0;    // 180 when the Sun culminates south of the zenith or in it,
                                // 0 when north of it
  // Every upper transit of the date in time order, Noons[0 .. NoonCount - 1]: the first is the
  // one above; a date near the meridian 12 hours from its zone's holds a second when the
  // equation of time shortens the solar day below 24 hours.
  struct TTransit {
    double Clock = 0;
    double AltitudeDeg = 0;      // apparent (refracted)
    double AzimuthDeg = 0;
    double TrueAltitudeDeg = 0;  // without refraction
  };
  std::array<TTransit, kMaxTransits> Noons{};
  int32_t NoonCount = 0;
  TPrecisePosition At;          // the entered instant
  double DeltaTSeconds = 0;     // TT - UT used for the date (at local noon)
  bool DeltaTFitCovers = false; // the date lies within the Delta T fit's years
};

// Given: as PrecisePositionAt.
// Returned: the date's events and the Sun at the entered instant. The expensive series (the
// Earth's place and the nutation) come from Taylor polynomials about a point of a grid of TT
// every 7 days, which consecutive dates share (within 1e-8 degrees of the series); the rest of
// the chain is evaluated at local 00:00, 08:00, 16:00 and 24:00, and right ascension,
// declination, the nutation in right ascension and the parallax in between come from the cubic
// through them (within 1e-7 degrees of the full series at any instant of the window). Events
// are found by Newton steps on the altitude itself, to well under 0.01 s. An instant outside
// the window gets its own evaluation of the series.
TPreciseSun ComputePreciseSun(const TCivilDate& date, double clockHours, double lonDegEast,
                              double latDegNorth, double zoneHours, double daylightHours);


// The same with the observer's options: `levels[i]` receives the crossings of
// `options.LevelsDeg[i]` (levels holds at least as many records). A horizon, pressure or
// temperature that is not finite, or a temperature at or below absolute zero, raises "Invalid
// floating point operation".
TPreciseSun ComputePreciseSun(const TCivilDate& date, double clockHours, double lonDegEast,
                              double latDegNorth, double zoneHours, double daylightHours,
                              const TPreciseOptions& options, std::span<TCrossings> levels);

}  // namespace zenthra
