// SPDX-License-Identifier: MIT
// The texts of --help and --version.
#pragma once

#include <string>

namespace zenthra {

// The usage text of --help, its examples at its end.
std::string ReportHelpText();
// The line of --version ("zenthra-report 2.0.0").
std::string ReportVersionText();

}  // namespace zenthra
