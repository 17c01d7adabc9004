// SPDX-License-Identifier: MIT
// A place as --place gives it: the options (ReportArgs) hold it, and the reading of option
// values (OptionValues) makes it, so that neither of their headers needs the other's.
#pragma once

namespace zenthra {

// A place in signed decimal degrees, north and east positive; it stands for the coordinate
// texts and hemispheres the window would hold for it.
struct TDegreesPlace {
  double Latitude = 0;
  double Longitude = 0;
};

}  // namespace zenthra
