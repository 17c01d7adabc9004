// SPDX-License-Identifier: MIT
#include "cli/CityRun.h"

#include <QString>

#include <new>
#include <ostream>

#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "report/QtText.h"

namespace zenthra {

namespace {

constexpr const char* kNoMemoryForPlaces = "not enough memory for the location data";

// The places a name fits, and the database the match points into: only the places a search for
// it can find are read.
struct TCityLookup {
  TPlaceDatabase Places;
  TPlaceMatch Match;
};

// Fills the caller's object in place, database first: the match holds pointers into Places, so
// replacing or reloading Places afterwards would leave them dangling.
void LookUp(const QString& name, TCityLookup& lookup) {
  TPlaceReading fitting;
  fitting.PlacesFitting = name;
  lookup.Places = LoadPlaceDatabase(LocationsPath(), fitting);
  lookup.Match = lookup.Places.Find(name);
}

}  // namespace

std::string PlaceLine(const TPlace& place) {
  return Escaped(Utf8Of(PlaceLabel(place))) + '\t' + PlaceCoordinatesText(place) + '\t' +
         Escaped(Utf8Of(place.Zone));
}

int PlaceOfCity(const TReportOptions& options, std::ostream& err, TReportOptions& placed,
                std::vector<std::string>& notes) {
  const std::string& name = *options.City;
  TCityLookup lookup;
  try {
    LookUp(QStringOf(name), lookup);
  } catch (const TPlaceDataError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << kProgramName << ": " << kNoMemoryForPlaces << '\n';
    return 1;
  }
  const TPlaceMatch& match = lookup.Match;
  if (match.Candidates.empty()) {
    err << kProgramName << ": unknown place " << Quoted(name) << " (see " << kProgramName
        << " --list-cities PATTERN)\n";
    return 2;
  }
  if (match.Place == nullptr) {
    err << kProgramName << ": " << Quoted(name) << " fits " << match.Candidates.size()
        << " places; give --city the name one of these lines begins with:\n";
    for (const TPlace* candidate : match.Candidates) err << PlaceLine(*candidate) << '\n';
    return 2;
  }
  const TPlace& place = *match.Place;
  const std::string label = Escaped(Utf8Of(PlaceLabel(place)));
  placed = options;
  placed.Place = TReportOptions::TPlace{place.Latitude, place.Longitude};
  placed.PlaceName = PlaceLabel(place).toStdString();
  if (!options.TimeZone && !options.ZoneGiven) {
    const std::string zone = Utf8Of(place.Zone);
    if (zone.empty()) {
      notes.push_back("the location data gives " + label + " no time zone; the default zone "
                      "applies (name one with --tz NAME)");
    } else if (!ZoneNamed(zone).isValid()) {
      err << kProgramName << ": the time zone " << Quoted(zone) << " of " << label
          << " is not in the system's time-zone database; give --tz NAME or --zone N\n";
      return 1;
    } else {
      placed.TimeZone = zone;
    }
  }
  if (match.Candidates.size() > 1) {
    const size_t others = match.Candidates.size() - 1;
    notes.push_back(Quoted(name) + " is taken as " + label + ", the city its zone " +
                    Escaped(Utf8Of(place.Zone)) + " is named after; " + std::to_string(others) +
                    (others == 1 ? " other place has" : " other places have") +
                    " the name (see --list-cities)");
  }
  return 0;
}

int RunListCities(const std::string& pattern, std::ostream& out, std::ostream& err) {
  std::string text;
  try {
    const TPlaceDatabase places = LoadPlaceDatabase(LocationsPath());
    const std::vector<const TPlace*> found = places.Complete(QStringOf(pattern));
    if (found.empty()) {
      err << kProgramName << ": no place begins with " << Quoted(pattern) << '\n';
      return 1;
    }
    for (const TPlace* place : found) text += PlaceLine(*place) + '\n';
  } catch (const TPlaceDataError& error) {
    err << kProgramName << ": " << error.what() << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    err << kProgramName << ": " << kNoMemoryForPlaces << '\n';
    return 1;
  }
  out << text;
  return FinishOutput(out, err);
}

}  // namespace zenthra
