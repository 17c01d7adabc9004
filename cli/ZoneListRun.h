// SPDX-License-Identifier: MIT
// The run of --list-zones: every IANA zone name the system's zone data holds, one per line.
#pragma once

#include <iosfwd>

namespace zenthra {

// Exit status 0 when done; 1 when there is no zone data or the output fails.
int RunListZones(std::ostream& out, std::ostream& err);

}  // namespace zenthra
