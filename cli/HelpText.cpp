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

namespace {

// "GMT-05:00", the offset at the head of the default zone entry.
std::string DefaultZoneOffsetText() {
  // Nine is the length of the head of an entry in the form "GMT-05:00": three letters, a sign, two
  // digits of hours, a colon and two digits of minutes, so 3 + 1 + 2 + 1 + 2. The count is fixed
  // and nothing looks for the end of the offset. The default entry therefore has to keep its hours
  // padded to two digits: with "GMT-5:00" at its head, the ninth character would already belong to
  // whatever follows the offset, and the help would print it.
  constexpr size_t kOffsetChars = 9;
  // The offset is cut from the list entry itself, not written out a second time, so a change of
  // kDefaultZoneIndex or of that entry reaches the help without an edit here. The index is used
  // unchecked and must lie within the list. Taking the substring from position 0 cannot throw,
  // even for an empty entry: one shorter than nine characters comes back whole.
  return std::string(kTimeZoneEntries[kDefaultZoneIndex]).substr(0, kOffsetChars);
}

}  // namespace

// Builds the whole text anew on each call as one chain of +. Neighbouring literals are joined by
// the compiler; a + stands only where a value from the program goes in. The chain runs from left
// to right, and its first + needs a std::string on one side, which the wrapped latitude text
// supplies, as two plain character pointers cannot be added. A value put in later needs a literal
// that ends before it and another that begins after it: the quotation mark opened before the
// default latitude is closed by the literal that follows.
std::string ReportHelpText() {
  // The default coordinates, the default zone, the plot box's size and the location data's path
  // come from constants and follow them. Every other figure is plain text, such as the zone range
  // 0 to 29, the elevation limit 10000 or the bands -6,-4 and -4,6, and has to be edited by hand
  // when the behaviour it describes changes. Descriptions start after 22 characters: "  --lat
  // TEXT" takes 12 and ten blanks follow, while "  --list-cities PATTERN" takes 23, so its
  // description begins on the next line. Each printed line needs its own \n, and \\\n prints a
  // backslash that continues a shell command.
  return
      "Usage: zenthra-report [OPTION]...\n"
      "Prints the sun report for one place, date and local time, the lines that Zenthra's\n"
      "\"Compute Sunrise/Sunset\" appends, written in the system's regional settings; or a\n"
      "table of the sun's times for a range of dates; either of them also as CSV or JSON.\n"
      "\n"
      "Place:\n"
      "  --lat TEXT          latitude, 0 to 90 degrees (default \"" +
      std::string(kDefaultLatitudeText) +
      "\"): degrees,\n"
      "                      minutes and seconds, degrees and decimal minutes (\"52 31.2\"),\n"
      "                      or decimal degrees (--lat 52.52)\n"
      "  --north, --south    hemisphere of the latitude (default --north)\n"
      "  --lon TEXT          longitude in the same forms (default \"" +
      std::string(kDefaultLongitudeText) +
      "\"); beyond 180,\n"
      "                      the meridian a whole turn away (--lon 13.405)\n"
      "  --east, --west      hemisphere of the longitude (default --west); the hemisphere\n"
      "                      options give the sign, and so does a minus sign before decimal\n"
      "                      degrees or minutes (--lat -33.8688 is south)\n"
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
      "  --zone N            time zone, entry N (0 to 29) of the window's list of fixed\n"
      "                      offsets from GMT-12:00 to GMT+12:00, which the manual page\n"
      "                      lists; entry " +
      std::to_string(kDefaultZoneIndex) + " is " + DefaultZoneOffsetText() + " (default " +
      std::to_string(kDefaultZoneIndex) + ")\n"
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
      "  --events            instead of the table, every event of each date in time order,\n"
      "                      one line each: date, local time and UTC (ISO 8601), event,\n"
      "                      altitude, direction and azimuth; with --precise every crossing\n"
      "                      of every level, a second sunrise or sunset of a date too\n"
      "                      (--precise --events --date 2026-06-21 --csv)\n"
      "\n"
      "The observer, with --precise (altitudes are the sun centre's true altitude):\n"
      "  --elevation METRES  the eye's height above the surrounding level (sea or plain),\n"
      "                      0 to 10000: the horizon dips by 1.76' x sqrt(METRES), sunrise\n"
      "                      and sunset come where the centre stands 50' plus the dip below\n"
      "                      it; twilight is unchanged (--elevation 1200)\n"
      "  --pressure HPA      the air's pressure for the refraction (default the standard\n"
      "                      atmosphere's at the elevation, 1010 at sea level)\n"
      "  --temperature C     the air's temperature (default 10)\n"
      "  --blue LOW,HIGH     the blue hour's band (default -6,-4)\n"
      "  --golden LOW,HIGH   the golden hour's band (default -4,6)\n"
      "  --altitude DEG      also the sun's rising and setting through DEG; may be repeated\n"
      "                      (--altitude 20 --altitude -3.5)\n"
      "  --shadow HEIGHT     the report's shadow of a vertical object HEIGHT high on level\n"
      "                      ground at the entered time: its length, in HEIGHT's unit, and\n"
      "                      direction (--shadow 1.8 --time 15:00)\n"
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
      "                      refraction) instead of the closed formulas: the report adds\n"
      "                      nautical and astronomical twilight and the blue and golden\n"
      "                      hours, the table their columns (--precise --year 2026)\n"
      "  --png FILE          also write the plot box, " +
      std::to_string(kPlotBoxPixels) + " x " + std::to_string(kPlotBoxPixels) +
      ", as a PNG image; an earlier\n"
      "                      file is replaced only once the whole image is written\n"
      "\n"
      "Program:\n"
      "  -h, --help          print this help and exit\n"
      "  -v, --version       print the version and exit\n"
      "\n"
      "Exit status: 0 done; 1 an error of the computation or of writing the output or the\n"
      "image, location data that cannot be read, or no place for --list-cities; 2 a usage\n"
      "error, a refused coordinate among them, or a --city name of no place or of several\n"
      "(they are listed). A closed pipe ends the program as it ends other programs, by the\n"
      "signal SIGPIPE.\n"
      "\n"
      "The location data is " +
      std::string(kDebianLocationsPath) + ", or the file\n"
      "ZENTHRA_LOCATIONS_FILE names.\n"
      "\n"
      "Examples:\n"
      "  zenthra-report --place -33.8688,151.2093 --tz Australia/Sydney --date 2026-06-21\n"
      "  zenthra-report --lat 52.52 --lon 13.405 --east --tz Europe/Berlin --year 2026 --csv\n"
      "  zenthra-report --city \"Berlin, Germany\" --date 2026-06-21\n"
      "  zenthra-report --list-cities \"Springfield, M\"\n"
      "  zenthra-report --lat \"78 13\" --lon \"15 39\" --east --zone 14 --from 2026-04-15 \\\n"
      "      --to 2026-05-01\n"
      "  zenthra-report --place 27.7172,85.324 --tz Asia/Kathmandu --json\n"
      "  zenthra-report --analemma shadow --csv --png analemma.png\n"
      "  zenthra-report --place 68.35,18.83 --tz Europe/Stockholm --precise --date 2026-05-26\n"
      "  zenthra-report --place 46.5575,7.9056 --tz Europe/Zurich --precise --elevation 3450 \\\n"
      "      --events --date 2026-06-21\n"
      "  zenthra-report --place 52.52,13.405 --tz Europe/Berlin --precise --shadow 2 \\\n"
      "      --time 09:30 --date 2026-03-20\n"
      "  zenthra-report --place 40.7128,-74.006 --tz America/New_York --precise \\\n"
      "      --golden -4,10 --from 2026-10-01 --to 2026-10-07 --csv\n";
}

// ZENTHRA_VERSION has to be defined as a quoted string, since it is added to a std::string here;
// the #error above only tests that it is defined, and a bare 2.0.0 would not compile at this line.
// Wrapping the program's name in std::string lets the blank and the version be appended with +.
// Unlike the help text, which ends in a line feed, this line is put together without one, so
// whoever prints it has to end the line.
std::string ReportVersionText() { return std::string(kProgramName) + " " + ZENTHRA_VERSION; }

}  // namespace zenthra
