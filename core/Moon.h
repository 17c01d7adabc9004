// SPDX-License-Identifier: MIT
// The Moon for one observer: its apparent geocentric place from the truncated ELP-2000/82 of
// core/MoonSeries.h with the Sun's nutation, obliquity, Delta T and apparent sidereal time
// (core/Nutation.h, core/DeltaT.h), its topocentric place for an observer on the WGS84
// ellipsoid at a height, the rises, sets and upper transits of a local date, and its phases.
//
// Conventions, those of the precise solar model (core/PreciseSun.h):
// - angles in degrees; longitude east positive, latitude north positive (geodetic); azimuth
//   clockwise from north, 0 to 360;
// - clock hours are hours after midnight of the given calendar date on the local clock,
//   local clock = UT + zone hours + daylight hours; a date's events are those of its window,
//   local clock 00:00 (included) to 24:00 (excluded), never taken from a neighbouring date;
// - UT stands for UT1; TT = UT + Delta T.
//
// Moonrise and moonset are the almanacs' ones: the upper limb on the horizon, the centre's
// geometric topocentric altitude at -(34' + s), s the topocentric semidiameter, dipped by the
// observer's height as the sun's horizon is (HorizonAltitudeDeg). The moon transit is the upper
// culmination: the local hour angle 0 (the same instant seen from the Earth's centre or from the
// surface: the parallax lies in the meridian there).
//
// Inputs: every non-finite argument raises "Invalid floating point operation"; clock, zone and
// daylight hours beyond kMaxHoursFromMidnight raise "Floating point overflow"; a date that is no
// Gregorian date of years 1 to 9999 raises "Invalid argument to date encode"; a temperature at
// or below absolute zero raises "Invalid floating point operation" as the Sun's refraction does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/DateSerial.h"
#include "core/PreciseSun.h"
#include "core/SunDay.h"

namespace zenthra {

// The refraction at the horizon the almanacs take for rise and set.
inline constexpr double kMoonHorizonRefractionDeg = 34.0 / 60.0;
// The Moon's radius over the Earth's equatorial radius (IAU 1976, k = 0.2725076): the
// semidiameter is asin(k R / distance).
inline constexpr double kMoonRadiusRatio = 0.2725076;
// The WGS84 ellipsoid: equatorial radius and flattening.
inline constexpr double kEarthEquatorialRadiusKm = 6378.137;
inline constexpr double kEarthFlattening = 1.0 / 298.257223563;

// Every step of the apparent geocentric place of the Moon at one instant.
struct TApparentMoon {
  double JulianDay = 0;               // UT
  double JulianEphemerisDay = 0;      // TT
  double GeometricLongitudeDeg = 0;   // lambda of the series, mean equinox of date, 0 to 360
  double LatitudeDeg = 0;             // beta
  double DistanceKm = 0;              // centre to centre
  double NutationLongitudeDeg = 0;    // delta psi
  double NutationObliquityDeg = 0;    // delta epsilon
  double TrueObliquityDeg = 0;        // epsilon
  double ApparentLongitudeDeg = 0;    // lambda + delta psi, 0 to 360
  double RightAscensionDeg = 0;       // true equator and equinox of date, 0 to 360
  double DeclinationDeg = 0;
  double SiderealTimeDeg = 0;         // apparent sidereal time at Greenwich, 0 to 360
  double HorizontalParallaxDeg = 0;   // equatorial horizontal parallax, asin(R / distance)
  double SemidiameterDeg = 0;         // geocentric, asin(k R / distance)
};

// Given:
//   julianDayUt    Julian Day of the instant in UT;
//   deltaTSeconds  TT - UT in seconds.
// Returned: the apparent place. For Meeus's example 47.a (1992 April 12, 0h TT) the right
// ascension is 134.688470 and the declination 13.768368 degrees.
TApparentMoon ApparentMoonAt(double julianDayUt, double deltaTSeconds);

// What the observer adds: the height above the surrounding level (on the ellipsoid, and the
// eye's dip of the horizon) and the air the apparent altitudes are refracted through.
struct TMoonOptions {
  double ElevationMetres = 0;
  double PressureHpa = kStandardPressureHpa;
  double TemperatureC = kStandardTemperatureC;
};

// The centre's true topocentric altitude when the upper limb touches the horizon of an eye
// `elevationMetres` above the surrounding level: -(34' + s) less the dip of HorizonAltitudeDeg.
// MoonRiseAltitudeDeg(0.25, 0) == -(34 / 60 + 0.25).
double MoonRiseAltitudeDeg(double semidiameterDeg, double elevationMetres);

// The Moon as one observer sees it.
struct TMoonHorizontal {
  double TrueAltitudeDeg = 0;   // topocentric altitude of the centre, without refraction
  double AltitudeDeg = 0;       // the same refracted (RefractionDeg, none below RiseAltitudeDeg)
  double AzimuthDeg = 0;        // topocentric, clockwise from north, 0 to 360
  double HourAngleDeg = 0;      // geocentric local apparent hour angle, west positive, -180..180
  double DistanceKm = 0;        // from the observer to the Moon's centre
  double SemidiameterDeg = 0;   // topocentric
  double RiseAltitudeDeg = 0;   // MoonRiseAltitudeDeg of this semidiameter and height
};

// Given the apparent place (ApparentMoonAt), the observer and the options: the topocentric
// altitude and azimuth.
TMoonHorizontal MoonHorizontalOf(const TApparentMoon& moon, double lonDegEast, double latDegNorth,
                                 const TMoonOptions& options);

// The light of the Moon at one instant (Meeus ch. 48).
struct TMoonLight {
  double ElongationDeg = 0;       // apparent ecliptic longitude of the Moon less the Sun's,
                                  // 0 to 360: 0 new, 90 first quarter, 180 full, 270 last
  double PhaseAngleDeg = 0;       // Sun-Moon-Earth angle, 0 (full) to 180 (new)
  double IlluminatedFraction = 0; // (1 + cos i) / 2, 0 to 1
  double DistanceKm = 0;          // geocentric
};
// For Meeus's example 48.a (1992 April 12, 0h TT) the phase angle is 69.0756 degrees and the
// fraction 0.6786.
TMoonLight MoonLightAt(double julianDayUt, double deltaTSeconds);

// The principal phases and the names of the phases between them.
// The principal phases are TMoonQuarter (core/SunDay.h), the event record's.
// "new_moon", "first_quarter", "full_moon", "last_quarter": the events' names.
const char* MoonQuarterName(TMoonQuarter quarter);
enum class TMoonPhase : uint8_t {
  New,
  WaxingCrescent,
  FirstQuarter,
  WaxingGibbous,
  Full,
  WaningGibbous,
  LastQuarter,
  WaningCrescent,
};
// "new", "waxing crescent", "first quarter", "waxing gibbous", "full", "waning gibbous",
// "last quarter", "waning crescent".
const char* MoonPhaseName(TMoonPhase phase);
// The phase of a principal phase.
TMoonPhase PhaseOfQuarter(TMoonQuarter quarter);
// The phase an elongation lies in: exactly 0, 90, 180 or 270 a principal phase, between them
// the crescents and gibbous phases.
TMoonPhase PhaseOfElongation(double elongationDeg);

// The instants (Julian Day, UT) of a principal phase: the first at or after, and the last at or
// before, a given instant. Found by secant steps on the elongation (Delta T by DeltaTSeconds) to
// within 0.01 s of the series' instant. The new moon of 1977 February 18 (Meeus's example 49.a)
// falls at 3h37m TT.
double NextMoonQuarter(double julianDayUt, TMoonQuarter quarter);
double PreviousMoonQuarter(double julianDayUt, TMoonQuarter quarter);

// The principal phase of a local date, if one falls in its window (they are more than six days
// apart, so a date holds one at most).
struct TMoonQuarterEvent {
  TMoonQuarter Quarter = TMoonQuarter::New;
  double Clock = 0;          // clock hours, 0 to 24
  double JulianDayUt = 0;
};
std::optional<TMoonQuarterEvent> MoonQuarterOnDate(const TCivilDate& date, double zoneHours,
                                                   double daylightHours);

// The phase's name for a local date at a clock time: the principal phase's on the date it
// happens, otherwise the one the elongation at the instant lies in.
TMoonPhase MoonPhaseOnDate(const TCivilDate& date, double clockHours, double zoneHours,
                           double daylightHours);

// Days since the last new moon at or before the instant (0 to about 29.9).
double MoonAgeDays(double julianDayUt);

// Everything the phase gives a local date at a clock time, in one call: the light at the
// instant (Delta T by DeltaTSeconds), the age, the date's principal phase if it has one and the
// phase's name by MoonPhaseOnDate's rule.
struct TMoonPhaseOnDate {
  TMoonLight Light;
  double AgeDays = 0;
  std::optional<TMoonQuarterEvent> Quarter;
  TMoonPhase Phase = TMoonPhase::New;
  double JulianDayUt = 0;  // the instant
};
TMoonPhaseOnDate MoonLightOnDate(const TCivilDate& date, double clockHours, double zoneHours,
                                 double daylightHours);

// One rise or set of the Moon.
struct TMoonCrossing {
  double Clock = 0;            // clock hours, 0 to 24
  double AzimuthDeg = 0;
  double TrueAltitudeDeg = 0;  // the centre's: the rise altitude, -(34' + s) - dip
  double AltitudeDeg = 0;      // the same refracted (the upper limb's apparent 0 less s)
  bool Rising = false;
};

// The upper culmination.
struct TMoonTransit {
  double Clock = 0;
  double TrueAltitudeDeg = 0;  // topocentric, without refraction
  double AltitudeDeg = 0;      // refracted
  double AzimuthDeg = 0;       // 180 when the Moon culminates south of the zenith, 0 north
  double DistanceKm = 0;       // from the observer
};

// The Moon at one instant for one observer: what the report shows for the entered time.
struct TMoonPosition {
  TMoonHorizontal Horizontal;
  double RightAscensionDeg = 0;  // apparent geocentric
  double DeclinationDeg = 0;
  double DistanceKm = 0;         // geocentric
};

// A local date's rises, sets and upper transit, and the Moon at the entered instant.
struct TMoonDay {
  // RiseAndSet, RiseOnly, SetOnly, AlwaysAbove, AlwaysBelow, or MoreThanOne (three or more
  // crossings: the Moon skims the horizon at high latitudes).
  TDayKind Kind = TDayKind::AlwaysBelow;
  bool HasRise = false;
  TMoonCrossing Rise;          // the FIRST rise of the date
  bool HasSet = false;
  TMoonCrossing Set;           // the LAST set of the date
  int32_t Count = 0;           // every crossing of the date
  std::array<TMoonCrossing, kMaxLevelCrossings> Each{};  // Each[0 .. Count - 1], time order
  bool HasTransit = false;     // the lunar day is longer than the date: one at most
  TMoonTransit Transit;
  TMoonPosition At;            // the entered instant
  double DeltaTSeconds = 0;    // TT - UT used for the date (at local noon)
};

// Given:
//   date, clockHours, lonDegEast, latDegNorth, zoneHours, daylightHours  as ComputePreciseSun;
//   options  the observer's height and air.
// Returned: the date's events and the Moon at the entered instant. The series are evaluated
// at local 0, 6, 12, 18 and 24 h with the nutation's expansion at noon, and right ascension,
// declination, distance and the nutation in right ascension in between come from the quartic
// through them (within 0.03" and 3 m of the full chain). The altitude is sampled hourly with its rate;
// each crossing of the rise altitude, and each pair of them around an extreme between two
// samples, is found by Newton steps on the topocentric altitude to well under 0.01 s.
TMoonDay ComputeMoonDay(const TCivilDate& date, double clockHours, double lonDegEast,
                        double latDegNorth, double zoneHours, double daylightHours,
                        const TMoonOptions& options = {});

// The Moon at one instant for one observer, from one evaluation of the series.
TMoonPosition MoonPositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                             double latDegNorth, double zoneHours, double daylightHours,
                             const TMoonOptions& options = {});

}  // namespace zenthra
