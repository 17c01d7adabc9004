// SPDX-License-Identifier: MIT
// D M S text as a user may type it, read with a regional decimal separator.
//
// Properties: the reader never raises; a refused text leaves 0; an accepted one gives a finite
// angle; and for the usual separators an accepted angle written back as D M S text reads again
// to within the half hundredth of a second that the writing rounds to. The coordinate reader
// takes every text the D M S reader takes, with the very same value, and otherwise keeps the
// same promises.
#include <cmath>
#include <string>

#include "core/DmsText.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The writer shows seconds with two decimals: half of 0.01" in degrees, and a little for the
// extended arithmetic of large angles.
constexpr long double kRoundTripToleranceDeg = 0.005L / 3600.0L;
constexpr long double kRoundTripRelative = 1e-15L;
// Beyond this the writer's whole degrees (32 bits) or its carry may not read back.
constexpr long double kRoundTripLimitDeg = 1e6L;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace zenthra;
  FuzzedDataProvider data(bytes, size);
  const std::string separator = fuzz::DecimalSeparatorFrom(data);
  const std::string text = data.ConsumeRemainingBytesAsString();

  fuzz::ResultOrSystemError([&] {
    long double value = 123;
    const bool read = ParseDMS(text, value, separator);
    long double coordinate = 123;
    const bool coordinateRead = ParseCoordinate(text, coordinate, separator);
    if (read) {
      fuzz::Require(coordinateRead && coordinate == value,
                    "a D M S text must read as a coordinate with the same value");
    }
    fuzz::Require(coordinateRead || coordinate == 0, "a refused coordinate must leave 0");
    fuzz::Require(!coordinateRead || std::isfinite(coordinate),
                  "an accepted coordinate must be finite");
    if (!read) {
      fuzz::Require(value == 0, "a refused text must leave 0");
      return;
    }
    fuzz::Require(std::isfinite(value), "an accepted text must give a finite angle");
    if ((separator == "." || separator == ",") && std::fabs(value) < kRoundTripLimitDeg) {
      const std::string written = FormatDMS(value, separator);
      long double again = 0;
      fuzz::Require(ParseDMS(written, again, separator), "FormatDMS text must read back: " + written);
      const long double tolerance =
          kRoundTripToleranceDeg * 1.01L + std::fabs(value) * kRoundTripRelative;
      fuzz::Require(std::fabs(again - value) <= tolerance,
                    "round trip through '" + written + "' moved the angle");
    }
  });
  return 0;
}
