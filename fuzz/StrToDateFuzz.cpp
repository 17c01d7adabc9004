// SPDX-License-Identifier: MIT
// A date typed into the date picker, read by one of a few regional short date formats.
//
// Properties: reading never raises; an accepted text is a whole date serial of the years 1 to
// 9999; and, for the formats with four-digit years, that date written as date text reads back
// to the same serial.
#include <cmath>
#include <string>

#include "core/DateSerial.h"
#include "fuzz/FuzzSupport.h"
#include "report/TimeText.h"

namespace {

struct TDateFormat {
  const char* Pattern;
  const char* LocaleName;
  bool FourDigitYear;
};

// Short date patterns of common locales: month first, day first, year first, two-digit years.
constexpr TDateFormat kFormats[] = {
    {"M/d/yyyy", "C", true},     {"dd.MM.yyyy", "de_DE", true}, {"yyyy-MM-dd", "sv_SE", true},
    {"dd/MM/yy", "en_GB", false}, {"yy/M/d", "ja_JP", false},   {"d. M. yyyy", "cs_CZ", true},
};

// Current years of the local clock the two-digit years are read against.
constexpr int32_t kCurrentYears[] = {2024, 2001, 1999, 1950, 100, 1, 9999};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace zenthra;
  FuzzedDataProvider data(bytes, size);
  const TDateFormat& format = data.PickValueInArray(kFormats);
  const int32_t currentYear = data.PickValueInArray(kCurrentYears);
  const std::string text = data.ConsumeRemainingBytesAsString();

  TRegionalSettings regional;
  regional.ShortDateFormat = format.Pattern;
  regional.LocaleName = format.LocaleName;

  fuzz::ResultOrSystemError([&] {
    const std::optional<double> serial = StrToDate(text, regional, currentYear);
    if (!serial) return;
    const double firstDay = EncodeDateSerial(1, 1, 1);
    const double lastDay = EncodeDateSerial(9999, 12, 31);
    fuzz::Require(*serial >= firstDay && *serial <= lastDay && std::trunc(*serial) == *serial,
                  "an accepted date must be a whole serial of the years 1 to 9999");
    if (format.FourDigitYear) {
      const std::string written = DateText(*serial, regional);
      fuzz::Require(StrToDate(written, regional, currentYear) == serial,
                    "date text '" + written + "' must read back to its serial");
    }
  });
  return 0;
}
