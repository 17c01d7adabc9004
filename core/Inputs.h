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
};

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
};

// Shows a text in a modal message box and returns when the user closes it.
using TShowMessage = std::function<void(const std::string&)>;

// Writes all seven fields of `input` on every call and answers whether both coordinate texts
// could be read (ReadCoordinate). A refused coordinate holds 0 and its message is shown, the
// longitude's before the latitude's. The text gives a coordinate's magnitude, the hemisphere
// choice its sign.
bool GatherInputs(const TRawInputs& raw, std::string_view decimalSeparator,
                  const TShowMessage& showMessage, TObserverInput& input);

}  // namespace zenthra
