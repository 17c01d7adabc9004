// SPDX-License-Identifier: MIT
#include "core/Inputs.h"

#include <cmath>

#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/Units.h"
#include "core/ZoneOffset.h"

namespace zenthra {

namespace {

// A latitude's largest magnitude, at either pole.
constexpr long double kPoleLatitudeDeg = 90;

// Reads one coordinate for GatherInputs; a refused text's message is shown.
bool GatherCoordinate(const std::string& text, int32_t hemisphereIndex, TCoordinateKind kind,
                      std::string_view decimalSeparator, const TShowMessage& showMessage,
                      long double& coordinate) {
  const TCoordinateFault fault =
      ReadCoordinate(text, hemisphereIndex, kind, decimalSeparator, coordinate);
  if (fault == TCoordinateFault::None) return true;
  // Calling an empty std::function throws, so without a callback the refusal is reported by the
  // return value alone.
  if (showMessage) showMessage(CoordinateMessageOf(kind, fault));
  return false;
}

}  // namespace

std::optional<int32_t> DaylightChoiceOfSeconds(int32_t daylightSeconds) {
  constexpr int32_t kSecondsPerWholeHour = 3600;
  constexpr int32_t kMostDaylightHours = 2;
  if (daylightSeconds < 0 || daylightSeconds % kSecondsPerWholeHour != 0 ||
      daylightSeconds / kSecondsPerWholeHour > kMostDaylightHours) {
    return std::nullopt;
  }
  return daylightSeconds / kSecondsPerWholeHour;
}

TCoordinateFault ReadCoordinate(std::string_view text, int32_t hemisphereIndex,
                                TCoordinateKind kind, std::string_view decimalSeparator,
                                long double& coordinate) {
  long double value = 0;
  const bool ok = ParseCoordinate(text, value, decimalSeparator);
  // Cleared before either refusal can return, so a refused text leaves 0 and not the value parsed.
  coordinate = 0;
  if (!ok) return TCoordinateFault::Unreadable;
  const long double magnitude = std::fabs(value);
  // The magnitude is tested, so both poles have the same limit: exactly 90 passes, "90 0 1" is
  // refused.
  if (kind == TCoordinateKind::Latitude && magnitude > kPoleLatitudeDeg) {
    return TCoordinateFault::BeyondPole;
  }
  // Decimal degrees and decimal minutes come as maps give them, south and west negative: their
  // minus sign gives the side as the hemisphere choice does. In D M S text it has no effect.
  long double dms = 0;
  // The text has already been read by ParseCoordinate, so a ParseDMS failure here marks decimal
  // degrees or minutes. "-33.8688" fails it and keeps its minus; "-70 11" passes and is left to
  // the hemisphere choice.
  const bool signedForm = value < 0 && !ParseDMS(text, dms, decimalSeparator);
  // Choice and sign do not cancel out: "-33.8688" with index 1 is still -33.8688. Index -1,
  // nothing chosen, counts as 0.
  coordinate = hemisphereIndex > 0 || signedForm ? -magnitude : magnitude;
  return TCoordinateFault::None;
}

std::string CoordinateRuleOf(TCoordinateFault fault) {
  switch (fault) {
    case TCoordinateFault::None: return "";
    case TCoordinateFault::Unreadable: return "must be 1 to 3 numbers separated by spaces";
    case TCoordinateFault::BeyondPole: return "must be 0 to 90 degrees";
  }
  // Reached only by a value outside the enumerators; with no default case above, compilers can
  // warn when a new fault is left out.
  return "";
}

std::string CoordinateMessageOf(TCoordinateKind kind, TCoordinateFault fault) {
  if (fault == TCoordinateFault::None) return "";
  if (fault == TCoordinateFault::BeyondPole) return kLatitudeBeyondPoleMessage;
  return kind == TCoordinateKind::Latitude ? kInvalidLatitudeMessage : kInvalidLongitudeMessage;
}

bool GatherInputs(const TRawInputs& raw, std::string_view decimalSeparator,
                  const TShowMessage& showMessage, TObserverInput& input) {
  bool ok = true;
  input.DateSerial = raw.PickedDate;
  input.DayOfYear = DayOfYearOf(input.DateSerial);
  input.ZoneHours = raw.ZoneEntry ? ZoneHoursOf(*raw.ZoneEntry) : 0.0L;
  if (!GatherCoordinate(raw.LongitudeText, raw.EastWestIndex, TCoordinateKind::Longitude,
                        decimalSeparator, showMessage, input.Longitude)) {
    ok = false;
  }
  if (!GatherCoordinate(raw.LatitudeText, raw.NorthSouthIndex, TCoordinateKind::Latitude,
                        decimalSeparator, showMessage, input.Latitude)) {
    ok = false;
  }
  input.DaylightHours = raw.DaylightIndex;
  input.ClockTime = raw.PickedTime;
  input.ZoneName.clear();
  if (raw.NamedZone) ApplyNamedZone(*raw.NamedZone, input);
  return ok;
}

void ApplyNamedZone(const TNamedZoneTime& zone, TObserverInput& input) {
  input.ZoneName = zone.Name;
  if (const std::optional<int32_t> choice = DaylightChoiceOfSeconds(zone.DaylightSeconds)) {
    input.ZoneHours = static_cast<long double>(zone.StandardSeconds) / kSecondsPerHour;
    input.DaylightHours = *choice;
  } else {
    input.ZoneHours =
        static_cast<long double>(zone.StandardSeconds + zone.DaylightSeconds) / kSecondsPerHour;
    input.DaylightHours = 0;
  }
  input.ClockTime = zone.ClockTime;
}

}  // namespace zenthra
