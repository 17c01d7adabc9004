// SPDX-License-Identifier: MIT
// The places of --city and --list-cities, looked up in GNOME's location data
// (places/PlaceDatabase.h; ZENTHRA_LOCATIONS_FILE names another file): a name's coordinates and
// zone for the report, and the lines that list places.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/ReportArgs.h"
#include "places/PlaceDatabase.h"

namespace zenthra {

// A place's line in a list: its label (for a city the text --city takes, for a station its
// code and then its name), its coordinates as --place takes them and its zone, separated by
// tabs; control characters written as \xHH.
// PlaceLine(Berlin) == "Berlin, Berlin, Germany\t52.516667,13.4\tEurope/Berlin"
std::string PlaceLine(const TPlace& place);

// The options with the place --city names in them: its coordinates as --place gives them, its
// zone as --tz gives one unless --tz or --zone names the zone. Exit status 0 with `placed`
// filled and, in `notes`, what a run that succeeds notes after its output (the other places of
// the name when one of them was taken); 2 when the name fits no place (with a hint) or several
// (each on a line of its own), on `err`; 1 when the location data cannot be read or names a
// zone the system's time-zone database does not hold.
int PlaceOfCity(const TReportOptions& options, std::ostream& err, TReportOptions& placed,
                std::vector<std::string>& notes);

// --list-cities PATTERN: every place whose name begins with the pattern (TPlaceDatabase::
// Complete: the cities, then the stations whose code begins with it), a line each. Exit status
// 0; 1 when no place does (a line on `err` says so), the data cannot be read or `out` fails.
int RunListCities(const std::string& pattern, std::ostream& out, std::ostream& err);

}  // namespace zenthra
