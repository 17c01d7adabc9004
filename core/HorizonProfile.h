// SPDX-License-Identifier: MIT
// The skyline around an observer (hills, buildings, trees): the altitude of the horizon as it
// stands in each direction, read from a file of azimuth and altitude pairs or from PVGIS's
// horizon output, and the moments the sun's apparent centre crosses it.
//
// Conventions: azimuth in degrees clockwise from north, 0 to 360 (east 90, south 180); the
// skyline's altitude in degrees above the astronomical horizon, -5 to 90, compared with the
// sun's apparent (refracted) altitude, as an eye or a camera sees both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "core/PreciseSun.h"

namespace zenthra {

// The lowest and highest altitude a skyline point may have: a little below the astronomical
// horizon (a sea or a valley seen from a height) up to the zenith.
inline constexpr double kLowestSkylineDeg = -5.0;
inline constexpr double kHighestSkylineDeg = 90.0;
// The fewest points a profile needs to enclose the observer.
inline constexpr size_t kFewestSkylinePoints = 3;

// A profile that cannot be read: what() names the line ("line 4: 'ten' is not a number").
class THorizonError : public TRunError {
 public:
  using TRunError::TRunError;
};

struct THorizonPoint {
  double AzimuthDeg = 0;   // 0 <= AzimuthDeg < 360
  double AltitudeDeg = 0;  // kLowestSkylineDeg to kHighestSkylineDeg
};

// A skyline: its points in azimuth order, the altitude between two of them linear in azimuth
// round the circle (from 359 to 1 degree is a step of 2 degrees).
class THorizonProfile {
 public:
  // Given: at least kFewestSkylinePoints points, each direction once (an azimuth is taken modulo
  // 360), altitudes within kLowestSkylineDeg..kHighestSkylineDeg; `name`: what the outputs call
  // the profile (its file's name). Raises THorizonError otherwise.
  explicit THorizonProfile(std::vector<THorizonPoint> points, std::string name = {});

  // The skyline's altitude toward `azimuthDeg` (any value: taken modulo 360).
  // With points (0, 2), (90, 10), (180, 4): AltitudeAt(45) == 6, AltitudeAt(270) == 3.
  double AltitudeAt(double azimuthDeg) const;
  const std::vector<THorizonPoint>& Points() const { return m_points; }
  double LowestDeg() const { return m_lowest; }
  double HighestDeg() const { return m_highest; }
  const std::string& Name() const { return m_name; }

 private:
  std::vector<THorizonPoint> m_points;
  std::string m_name;
  double m_lowest = 0;
  double m_highest = 0;
};

// Reads a profile from a file's text, whichever of its forms it is:
// - pairs `azimuth altitude` in degrees, azimuth from north clockwise, one pair a line, the two
//   numbers apart by blanks, a comma or tabs, `#` starting a comment, in any order; a point at
//   360 with the altitude of the one at 0 closes the circle and is taken once;
// - PVGIS's horizon output as CSV (the header's lines, then a line of column names beginning
//   `A` and `H_hor`, then one line a direction) or as JSON (outputs.horizon_profile, a list of
//   objects with "A" and "H_hor"): its azimuth A counts from south, west positive (0 south, 90
//   west, -90 east, +-180 north), and is turned to the one from north (A + 180); its closing
//   point at 180 repeats the one at -180 and is taken once.
// Raises THorizonError with the line for a line of one number (an altitude without its
// azimuth) or of more than two, a field that is no number, an azimuth beyond 0..360 (-180..180
// in PVGIS's), a direction given twice, an altitude beyond -5..90, fewer than 3 points.
THorizonProfile ParseHorizonProfile(std::string_view text, std::string name = {});

// The largest profile file read: a skyline of every tenth of a degree takes under 64 KiB.
inline constexpr size_t kMaxHorizonFileBytes = 1024 * 1024;

// The profile in the file at `path`, named by the file's name without its folders. Raises
// THorizonError with the path for a file that cannot be read, and as ParseHorizonProfile with
// the path before the line.
THorizonProfile ReadHorizonProfile(const std::string& path);

// One crossing of the skyline by the sun's apparent centre.
struct TSkylineCrossing {
  double Clock = 0;        // clock hours of the date's window, 0 to 24
  double AzimuthDeg = 0;   // the sun's azimuth there
  double AltitudeDeg = 0;  // the skyline's altitude there (the sun's apparent altitude)
  bool Rising = false;     // the sun comes out above the skyline
};

// The crossings of one date's window, in time order, and whether the sun stands clear of the
// skyline at the window's start (the state between the crossings follows from it).
struct TSkylineCrossings {
  std::vector<TSkylineCrossing> Each;
  bool ClearAtStart = false;
};

// Given: a date's sun (its window local 00:00 to 24:00, seen through the observer's air and
// horizon) and a skyline.
// Returned: every moment of the window the sun's apparent centre crosses the skyline at the
// sun's azimuth, to well under 0.01 s. The difference between the two altitudes is sampled
// every few minutes and wherever the sun's azimuth passes a point of the profile (where the
// skyline bends: a notch's floor, a peak), and each change of sign is closed in on; two
// crossings closer together than the sampling and not astride a point of the profile (the sun
// grazing a straight stretch of skyline) can be missed.
TSkylineCrossings SkylineCrossingsOf(const TPreciseDay& day, const THorizonProfile& profile);

}  // namespace zenthra
