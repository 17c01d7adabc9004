// SPDX-License-Identifier: MIT
// The operating system's regional settings the system writes and reads numbers, times and dates
// with. Taken once from the platform and handed in; nothing in core reads a global locale.
#pragma once

#include <string>

namespace zenthra {

struct TRegionalSettings {
  std::string DecimalSeparator = ".";      // between whole part and decimals ("." or "," ...)
  std::string TimeSeparator = ":";         // between hours and minutes
  std::string ShortDateFormat = "M/d/yyyy";  // Qt date pattern of the short date
  std::string LongTimeFormat = "h:mm:ss AP"; // Qt time pattern of the long time, no zone
  std::string LocaleName = "C";            // names the locale whose month names and AM/PM words apply
};

}  // namespace zenthra
