// SPDX-License-Identifier: MIT
#include "app/ClockImport.h"

#include "app/ZoneChoice.h"
#include "core/NumberText.h"

namespace zenthra {

TClockImport ClockImportOf(bool daylightInEffect, int32_t daylightBiasMinutes,
                           int32_t biasMinutes, const std::string& feedbackAddress) {
  TClockImport import;
  if (!daylightInEffect) {
    // No daylight saving in force: none added, whatever was chosen before.
    import.DaylightIndex = 0;
  } else if (const auto daylightIndex = DaylightIndexOfBias(daylightBiasMinutes)) {
    import.DaylightIndex = *daylightIndex;
  } else {
    // One line, its two parts parted by a carriage return alone.
    import.Lines = {"", "Unexpected Daylight Savings Time bias = " +
                            IntText(daylightBiasMinutes, 0) + " minutes.\rPlease, notify " +
                            feedbackAddress};
  }
  import.ZoneEntry = FirstZoneWithOffset(ZoneEntryTexts(), ZoneHoursOfBias(biasMinutes));
  return import;
}

}  // namespace zenthra
