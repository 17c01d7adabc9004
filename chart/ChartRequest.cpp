// SPDX-License-Identifier: MIT
#include "chart/ChartRequest.h"

#include <cmath>
#include <utility>

#include "core/DateSerial.h"
#include "core/NumberText.h"

namespace zenthra {

// Turns the window's inputs into a chart request and derives from a request what the charts ask
// for: the precise model's place, the text that names the place, the basis to compare data by, and
// the year. The year is decoded from the picked serial in one function, which the basis calls too,
// so both agree.
TChartRequest ChartRequestOf(const TObserverInput& input, const TObserverSettings& observer,
                             std::string zoneName) {
  TChartRequest request;
  request.LatitudeDeg = static_cast<double>(input.Latitude);
  request.LongitudeDeg = static_cast<double>(input.Longitude);
  request.Observer = observer;
  // Only the whole day is kept; the time of day comes from ClockTime on the next line.
  request.PickedSerial = std::floor(input.DateSerial);
  // ClockTime counts as a fraction of a day; rounding keeps a product that falls just short of a
  // whole second from losing that second.
  request.PickedSecondsOfDay = std::llround(input.ClockTime * kSecondsPerDay);
  request.Clock = TZoneClock::Fixed(input.ZoneHours, input.DaylightHours);
  request.ZoneName = std::move(zoneName);
  return request;
}

TDayPlace ChartDayPlaceOf(const TChartRequest& request) {
  // The result points at the request's Observer, so the request must outlive it.
  return DayPlaceOf(request.LongitudeDeg, request.LatitudeDeg, TSunModel::Precise,
                    &request.Observer);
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
  return basis;
}

int32_t ChartYearOf(const TChartRequest& request) {
  return DecodeDateSerial(request.PickedSerial).Year;
}

}  // namespace zenthra
