// SPDX-License-Identifier: MIT
// The system's error an action raises, for tests of the exact messages.
#pragma once

#include <functional>
#include <string>

#include "core/Errors.h"

namespace zenthra::testing {

// The message of the TRunError `action` raises; "(no error)" when it raises none.
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const TRunError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace zenthra::testing
