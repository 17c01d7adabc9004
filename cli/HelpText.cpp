// SPDX-License-Identifier: MIT
#include "cli/HelpText.h"

#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "cli/ProgramMessages.h"
#include "places/PlaceDatabase.h"

#ifndef ZENTHRA_VERSION
#error "ZENTHRA_VERSION must name the project version"
#endif

namespace zenthra {

std::string ReportHelpText() {
  std::string help =
      "Usage: zenthra-report [OPTION]...\n"
      "Prints the sun report for one place, date and local time, the lines that Zenthra's\n"
      "\"Compute Sunrise/Sunset\" appends, written in the system's regional settings; or a\n"
      "table of the sun's times for a range of dates; either of them also as CSV or JSON.\n"
      "\n"
      "Place:\n"
      "  --lat TEXT          latitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLatitudeText) +
      "\")\n"
      "  --north, --south    hemisphere of the latitude (default --north)\n"
      "  --lon TEXT          longitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLongitudeText) +
      "\")\n"
      "  --east, --west      hemisphere of the longitude (default --west)\n"
      "  --place LAT,LON     instead of the four above: signed decimal degrees, north and\n"
      "                      east positive, latitude first (--place -33.8688,151.2093)\n"
      "  --city NAME         instead of the options above: a place of GNOME's location data\n"
      "                      (libgweather-4-common), a city by its name, alone or with its\n"
      "                      state or country (Zurich, \"Springfield, Illinois\"), or a\n"
      "                      weather station by its ICAO code (EDDT); case and accents do\n"
      "                      not count. Its coordinates, and its time zone unless --tz or\n"
      "                      --zone names one (--city \"Berlin, Germany\")\n"
      "  --list-cities PATTERN\n"
      "                      print the places whose names begin with PATTERN, one per line\n"
      "                      (the name --city takes, LAT,LON and the zone, between tabs), and\n"
      "                      exit (--list-cities Spring)\n"
      "\n"
      "Date and time:\n"
      "  --date YYYY-MM-DD   date (default today)\n"
      "  --time HH:MM[:SS]   local clock time, daylight saving included (default 12:00:00)\n"
      "\n"
      "Time zone:\n"
      "  --zone N            time zone, an entry of the list below (default " +
      std::to_string(kDefaultZoneIndex) +
      ")\n"
      "  --dst N             hours of daylight saving added to local time: 0, 1 or 2\n"
      "                      (default 0)\n"
      "  --tz NAME           instead of --zone and --dst: an IANA time zone (Europe/Berlin,\n"
      "                      Asia/Kathmandu, UTC) or \"system\", with the offset and daylight\n"
      "                      saving in force at the local date and time; every clock time is\n"
      "                      the zone's civil time at its instant. A local time the clocks\n"
      "                      skip is taken as the time after the change (02:30 as 03:30), one\n"
      "                      they show twice as its first occurrence (--tz Europe/Berlin)\n"
      "  --list-zones        print the names --tz knows and exit\n"
      "\n"
      "Tables (one row per local date):\n"
      "  --from YYYY-MM-DD, --to YYYY-MM-DD\n"
      "                      the dates from..to, both included: sunrise and sunset with\n"
      "                      their azimuths, civil dawn and dusk, solar noon, noon altitude,\n"
      "                      day length, equation of time, declination and the day's state\n"
      "                      (polar day or night, a sunrise or sunset only); an event that\n"
      "                      falls on another date is shown on that date's row\n"
      "                      (--from 2026-12-30 --to 2027-01-02)\n"
      "  --year YYYY         every date of a year (--year 2026)\n"
      "\n"
      "Output:\n"
      "  --analemma VIEW     print the analemma's explanation instead of the report; VIEW is\n"
      "                      shadow, south (camera pointing south) or sun (camera pointing at\n"
      "                      the sun on the input date and time)\n"
      "  --csv               with --analemma: print the analemma's samples and mark as CSV;\n"
      "                      otherwise the table as CSV (ISO dates, HH:MM:SS, \".\" decimals,\n"
      "                      empty cells for absent events), the entered date alone when no\n"
      "                      range is given\n"
      "  --json              the report, the analemma or the table as JSON (a table is an\n"
      "                      array with one row object per line)\n"
      "  --precise           compute with the precise solar model (the sun's apparent place\n"
      "                      from the VSOP87 series, nutation and Delta T; events found on\n"
      "                      the real altitude, times to the nearest minute, altitudes with\n"
      "                      refraction) instead of the closed formulas (--precise --year 2026)\n"
      "  --png FILE          also write the plot box, " +
      std::to_string(kPlotBoxPixels) + " x " + std::to_string(kPlotBoxPixels) +
      ", as a PNG image; an earlier\n"
      "                      file is replaced only once the whole image is written\n"
      "\n"
      "Program:\n"
      "  -h, --help          print this help and exit\n"
      "  -v, --version       print the version and exit\n"
      "\n"
      "Examples:\n"
      "  zenthra-report --place -33.8688,151.2093 --tz Australia/Sydney --date 2026-06-21\n"
      "  zenthra-report --place 52.52,13.405 --tz Europe/Berlin --year 2026 --csv\n"
      "  zenthra-report --city \"Berlin, Germany\" --date 2026-06-21\n"
      "  zenthra-report --list-cities \"Springfield, M\"\n"
      "  zenthra-report --lat \"78 13\" --lon \"15 39\" --east --zone 14 --from 2026-04-15 \\\n"
      "      --to 2026-05-01\n"
      "  zenthra-report --place 27.7172,85.324 --tz Asia/Kathmandu --json\n"
      "  zenthra-report --analemma shadow --csv --png analemma.png\n"
      "  zenthra-report --place 68.35,18.83 --tz Europe/Stockholm --precise --date 2026-05-26\n"
      "\n"
      "Exit status: 0 done; 1 an error of the computation or of writing the output or the\n"
      "image, location data that cannot be read, or no place for --list-cities; 2 unreadable\n"
      "coordinates, a --city name of no place or of several (they are listed), or a usage\n"
      "error.\n"
      "\n"
      "The location data is " +
      std::string(kDebianLocationsPath) + ", or the file\n"
      "ZENTHRA_LOCATIONS_FILE names.\n"
      "\n"
      "Time zones of --zone:\n";
  for (size_t i = 0; i < kTimeZoneEntries.size(); ++i) {
    help += (i < 10 ? "   " : "  ") + std::to_string(i) + "  " + kTimeZoneEntries[i] + "\n";
  }
  return help;
}

std::string ReportVersionText() { return std::string(kProgramName) + " " + ZENTHRA_VERSION; }

}  // namespace zenthra
