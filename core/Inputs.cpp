// SPDX-License-Identifier: MIT
#include "core/Inputs.h"

#include <cmath>

#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/ZoneOffset.h"

namespace zenthra {

namespace {

// Reads one coordinate text: the magnitude from the text, the sign from the hemisphere choice
// (index 1 is West or South). An unreadable text leaves 0 and is reported.
bool GatherCoordinate(const std::string& text, int32_t hemisphereIndex,
                      std::string_view decimalSeparator, const char* message,
                      const TShowMessage& showMessage, long double& coordinate) {
  long double value = 0;
  const bool ok = ParseDMS(text, value, decimalSeparator);
  coordinate = value;
  if (!ok) {
    if (showMessage) showMessage(message);
    return false;
  }
  coordinate = std::fabs(value);
  if (hemisphereIndex > 0) coordinate = -coordinate;
  return true;
}

}  // namespace

bool GatherInputs(const TRawInputs& raw, std::string_view decimalSeparator,
                  const TShowMessage& showMessage, TObserverInput& input) {
  bool ok = true;
  input.DateSerial = raw.PickedDate;
  input.DayOfYear = DayOfYearOf(input.DateSerial);
  input.ZoneHours = raw.ZoneEntry ? ZoneHoursOf(*raw.ZoneEntry) : 0.0L;
  if (!GatherCoordinate(raw.LongitudeText, raw.EastWestIndex, decimalSeparator,
                        kInvalidLongitudeMessage, showMessage, input.Longitude)) {
    ok = false;
  }
  if (!GatherCoordinate(raw.LatitudeText, raw.NorthSouthIndex, decimalSeparator,
                        kInvalidLatitudeMessage, showMessage, input.Latitude)) {
    ok = false;
  }
  input.DaylightHours = raw.DaylightIndex;
  input.ClockTime = raw.PickedTime;
  return ok;
}

}  // namespace zenthra
