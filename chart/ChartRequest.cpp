// SPDX-License-Identifier: MIT
#include "chart/ChartRequest.h"

#include <cmath>

#include "core/DateSerial.h"
#include "core/NumberText.h"

namespace zenthra {

TChartRequest ChartRequestOf(const TObservation& observation) {
  TChartRequest request;
  request.LatitudeDeg = static_cast<double>(observation.Latitude);
  request.LongitudeDeg = static_cast<double>(observation.Longitude);
  request.PlaceName = observation.PlaceName;
  request.Observer = observation.Observer;
  request.PickedSerial = std::floor(observation.DateSerial);
  request.PickedSecondsOfDay =
      observation.Instant.CivilSeconds() - LocalSecondsOf(request.PickedSerial, 0);
  request.Clock = observation.Clock;
  request.ZoneName = observation.ZoneName;
  request.Moon = observation.Moon;
  return request;
}

TDayPlace ChartDayPlaceOf(const TChartRequest& request) {
  TDayPlace place = DayPlaceOf(request.LongitudeDeg, request.LatitudeDeg, TSunModel::Precise,
                               &request.Observer);
  place.Moon = request.Moon;
  return place;
}

std::string PlaceTextOf(const TChartRequest& request) {
  if (!request.PlaceName.empty()) return request.PlaceName;
  constexpr int kDecimals = 4;
  const auto angle = [](double deg, const char* positive, const char* negative) {
    // The sign becomes the letter, so the number is printed without it: -33.5 degrees of latitude
    // ends in S, and exactly 0 takes N or E.
    return NumberText(std::fabs(deg), 0, kDecimals, ".") + "\u00b0 " +
           (deg < 0 ? negative : positive);
  };
  return angle(request.LatitudeDeg, "N", "S") + ", " + angle(request.LongitudeDeg, "E", "W");
}

TChartBasis ChartBasisOf(const TChartRequest& request) {
  TChartBasis basis;
  basis.LatitudeDeg = request.LatitudeDeg;
  basis.LongitudeDeg = request.LongitudeDeg;
  basis.ElevationMetres = request.Observer.ElevationMetres;
  basis.PressureHpa = request.Observer.PressureHpa;
  basis.TemperatureC = request.Observer.TemperatureC;
  basis.Year = ChartYearOf(request);
  basis.ZoneName = request.ZoneName;
  basis.FixedClock = request.Clock.IsFixed();
  basis.ZoneHours = request.Clock.ZoneHours();
  basis.DaylightHours = request.Clock.DaylightHours();
  basis.Moon = request.Moon;
  basis.Horizon = request.Observer.Horizon.get();
  return basis;
}

int32_t ChartYearOf(const TChartRequest& request) {
  return DecodeDateSerial(request.PickedSerial).Year;
}

}  // namespace zenthra
