// SPDX-License-Identifier: MIT
// zenthra-report run in the tests' process: the C locale's regional settings, a system date of
// 16 May 2001 and, where a test gives one, a present instant of its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/Regional.h"
#include "tests/support/StartupValues.h"

namespace zenthra::testing {

using Args = std::vector<std::string>;

inline const TRegionalSettings kCRegional{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The exit status, stdout and stderr of one run; `now`, the present instant in seconds of UTC
// (none: the machine's clock).
inline Outcome RunWith(const Args& args, std::optional<int64_t> now = std::nullopt) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, kCRegional, kDefaultDate, now);
  return {status, out.str(), err.str()};
}

inline Args With(Args args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

inline Args Joined(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace zenthra::testing
