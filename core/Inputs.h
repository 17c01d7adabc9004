// SPDX-License-Identifier: MIT
// Input gathering: the raw values of the window's input controls become a TObserverInput.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zenthra {

// The inputs of one computation, written as a whole by GatherInputs.
struct TObserverInput {
  double DateSerial = 0;        // picked date, days from 30 December 1899, fraction 0
  int32_t DayOfYear = 0;        // 1 for 1 January
  long double ZoneHours = 0;    // hours east of GMT of the selected zone entry; 0 for none
  int32_t DaylightHours = 0;    // hours the clock is set ahead: 0, 1 or 2
  double ClockTime = 0;         // picked clock time as a fraction of a day (0.5 is noon)
  long double Longitude = 0;    // degrees, east positive
  long double Latitude = 0;     // degrees, north positive
  std::string ZoneName;         // the IANA id of a zone chosen by name; empty for an entry
};

// A zone chosen by its IANA name instead of an entry of the zone list, as it reads at the picked
// date and time: the zone's own offsets then, and the clock time of that instant.
struct TNamedZoneTime {
  std::string Name;             // "Europe/Berlin"
  int32_t StandardSeconds = 0;  // the zone's standard offset then, seconds east of UTC
  int32_t DaylightSeconds = 0;  // its daylight saving then (1800 on Lord Howe, -3600 in Dublin's
                                // winter, 0 for none)
  // The clock time of the instant, a fraction of a day: the picked time, or for a time the
  // clocks skip the one after the change (02:30 on the day of a one-hour jump reads 03:30).
  double ClockTime = 0;
};

// The daylight-saving choice (0, 1 or 2 hours added) a zone's daylight saving in seconds is;
// none for any other (half an hour, an hour back).
// DaylightChoiceOfSeconds(3600) == 1; DaylightChoiceOfSeconds(1800) == none
std::optional<int32_t> DaylightChoiceOfSeconds(int32_t daylightSeconds);

inline constexpr const char* kInvalidLongitudeMessage =
    "Invalid longitude, must be 1 to 3 numbers separated by spaces";
inline constexpr const char* kInvalidLatitudeMessage =
    "Invalid latitude, must be 1 to 3 numbers separated by spaces";
inline constexpr const char* kLatitudeBeyondPoleMessage =
    "Invalid latitude, must be 0 to 90 degrees";

// Why a coordinate text is refused.
enum class TCoordinateFault : uint8_t {
  None,        // read
  Unreadable,  // not a coordinate text (ParseCoordinate)
  BeyondPole,  // a latitude of more than 90 degrees
};

// Which coordinate a text holds.
enum class TCoordinateKind : uint8_t { Longitude, Latitude };

// Reads one coordinate text as the window does: the magnitude from the text (ParseCoordinate),
// the sign from the hemisphere choice (an index above 0 is West or South) or, for decimal
// degrees and decimal minutes ("-33.8688", "-33 52.1"), from a minus sign in the text: either
// makes it south or west. In D M S text ("-70 11") a minus sign has no effect. A latitude beyond 90 degrees is refused; a longitude of any size is taken, the
// models reduce it by whole turns. `coordinate` holds 0 when the text is refused.
TCoordinateFault ReadCoordinate(std::string_view text, int32_t hemisphereIndex,
                                TCoordinateKind kind, std::string_view decimalSeparator,
                                long double& coordinate);

// What a refused text must be, as the messages say it: "must be 1 to 3 numbers separated by
// spaces", "must be 0 to 90 degrees"; empty for TCoordinateFault::None.
std::string CoordinateRuleOf(TCoordinateFault fault);

// The window's message for a refused text: kInvalidLongitudeMessage, kInvalidLatitudeMessage or
// kLatitudeBeyondPoleMessage; empty for TCoordinateFault::None.
std::string CoordinateMessageOf(TCoordinateKind kind, TCoordinateFault fault);

// The input controls' values as they stand when a computation starts.
struct TRawInputs {
  double PickedDate = 0;                  // date serial, fraction 0
  std::optional<std::string> ZoneEntry;   // text of the selected zone list entry; none below 0
  std::string LongitudeText;
  int32_t EastWestIndex = -1;             // 0 East, 1 West, -1 nothing chosen
  std::string LatitudeText;
  int32_t NorthSouthIndex = -1;           // 0 North, 1 South, -1 nothing chosen
  int32_t DaylightIndex = 0;              // 0, 1 or 2
  double PickedTime = 0;                  // fraction of a day
  // A zone chosen by name: it stands for the zone entry, the daylight-saving choice and the
  // picked time.
  std::optional<TNamedZoneTime> NamedZone;
};

// Shows a text in a modal message box and returns when the user closes it.
using TShowMessage = std::function<void(const std::string&)>;

// Writes every field of `input` on every call and answers whether both coordinate texts could
// be read (ReadCoordinate). A refused coordinate holds 0 and its message is shown, the
// longitude's before the latitude's. The text gives a coordinate's magnitude, the hemisphere
// choice its sign. A named zone gives the zone hours its standard offset and the daylight hours
// its daylight saving where that is a choice of the list (DaylightChoiceOfSeconds); any other
// daylight saving is added to the zone hours, with no daylight hours, which gives the same clock
// times. Its clock time is the picked one (TNamedZoneTime::ClockTime).
bool GatherInputs(const TRawInputs& raw, std::string_view decimalSeparator,
                  const TShowMessage& showMessage, TObserverInput& input);

// A named zone into gathered inputs as GatherInputs takes it: its id, the zone and daylight
// hours of its offsets and the clock time of its instant.
void ApplyNamedZone(const TNamedZoneTime& zone, TObserverInput& input);

}  // namespace zenthra
