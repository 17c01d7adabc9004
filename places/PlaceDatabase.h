// SPDX-License-Identifier: MIT
// The world's places by name: the cities and weather stations of GNOME's location data (the file
// libgweather's weather and clocks read, Debian's package libgweather-4-common), each with its
// coordinates and its IANA time zone; found by name ("Berlin"), by name and state or country
// ("Springfield, Illinois", "Berlin, Germany"), by a station's ICAO code ("EDDT"), and completed
// from the first letters typed. Case and accents do not count: "zurich" finds "Zürich".
//
// A front end loads the database once (LoadPlaceDatabase) and asks it as often as it likes; the
// database does not change after loading, so any thread may ask it at once.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "places/Place.h"

namespace zenthra {

// Where Debian installs the location data (package libgweather-4-common).
inline constexpr const char* kDebianLocationsPath = "/usr/share/libgweather-4/Locations.xml";
// The environment variable that names another file of the same form (tests, other systems).
inline constexpr const char* kLocationsFileVariable = "ZENTHRA_LOCATIONS_FILE";

// The most bytes a location file may hold: Debian's has 1.6 MB.
inline constexpr long long kMostLocationsBytes = 64LL << 20;

// The location data's path: ZENTHRA_LOCATIONS_FILE when it is set and not empty, else Debian's.
QString LocationsPath();

// What a text names (TPlaceDatabase::Find).
struct TPlaceMatch {
  // The place the text names: the one place it fits, or among several cities of that name the
  // one whose time zone is named after it ("Paris": Paris, France, in Europe/Paris, not Paris,
  // Texas). Null when the text fits no place, or several without such a one.
  const TPlace* Place = nullptr;
  // Every place the text fits, in the data's order; Place among them. Several cities of one
  // name, state and country are one city listed twice, and count once.
  std::vector<const TPlace*> Candidates;
};

class TPlaceDatabase {
 public:
  TPlaceDatabase();
  // A database of these places in this order (LoadPlaceDatabase reads them from the data),
  // without a second listing of one city (the same name, state and country, case and accents
  // not counting) or of one station code.
  explicit TPlaceDatabase(std::vector<TPlace> places);
  // The same, ended with TPlaceDataError between its steps once `stop` is set and true.
  TPlaceDatabase(std::vector<TPlace> places, const std::atomic<bool>* stop);
  TPlaceDatabase(TPlaceDatabase&&) noexcept;
  TPlaceDatabase& operator=(TPlaceDatabase&&) noexcept;
  ~TPlaceDatabase();

  // Every place. As read from the data: country after country in the data's order, each
  // country's places under no state first, then each state's, each in the data's order; a place
  // whose coordinates are missing or out of range is left out.
  const std::vector<TPlace>& Places() const;

  // The place a text names: a city's name, alone or followed by its state, its country, or both
  // after commas ("Springfield, Illinois, United States"); else a station's ICAO code, alone or
  // followed by its name as a city's (its PlaceLabel, "EDDT Berlin-Tegel, Berlin"); else a
  // station's name as a city's ("Berlin-Tegel"); else the stations whose name begins with the
  // text's words ("La Palma" of "La Palma Airport"). Cities come first: a station is found only
  // when no city fits. Blanks around commas and runs of blanks do not count.
  // Find(PlaceLabel(p)).Place == &p for every place p, and Find(PlaceQueryText(p)).Place == &p
  // for every city p and every station whose code is no city's name (the city Enna hides the
  // station ENNA).
  TPlaceMatch Find(const QString& text) const;

  // The places a completion offers for what has been typed: the cities whose name, "name,
  // state", "name, state, country" or "name, country" begins with the text (case and accents
  // not counting), in the order of those texts, then the stations whose ICAO code begins with
  // it, then the stations whose name does as a city's; at most `most` of them. An empty text
  // begins every text. A search of the sorted texts the database keeps: microseconds, whatever
  // the number of places.
  std::vector<const TPlace*> Complete(const QString& typed,
                                      size_t most = std::numeric_limits<size_t>::max()) const;

 private:
  struct TIndex;
  std::vector<TPlace> Places_;
  std::unique_ptr<TIndex> Index_;
};

// The database of the location data at `path` (LocationsPath() when none is given), read from a
// copy of the file in memory: a file changed meanwhile gives what was read or a fault, never a
// signal. Throws TPlaceDataError when the file is missing, is no regular file (a folder, a FIFO,
// a device, through a link or not), holds more than kMostLocationsBytes, cannot be read or held
// in memory, or holds no location data of libgweather's form (its message names the file, the
// line and the fault).
TPlaceDatabase LoadPlaceDatabase(const QString& path = LocationsPath(),
                                 const TPlaceReading& reading = {});

// The database of location data in memory. Throws TPlaceDataError with the fault (its line and
// column) but no file name.
TPlaceDatabase ReadPlaceDatabase(const QByteArray& xml, const TPlaceReading& reading = {});

// The text Find takes for exactly this place: a city's "name, state, country" (or "name,
// country" without a state), a station's ICAO code. "Springfield, Illinois, United States",
// "EDDT"
QString PlaceQueryText(const TPlace& place);

// A place as a list shows it: a city as its query text, a station as its code and then its
// name, state and country. "Berlin, Berlin, Germany", "EDDT Berlin-Tegel, Berlin, Germany"
QString PlaceLabel(const TPlace& place);

// The coordinates as --place takes them: LAT,LON in decimal degrees with up to six decimals,
// no trailing zeros, "." as the decimal point whatever the locale. "52.516667,13.4"
std::string PlaceCoordinatesText(const TPlace& place);

}  // namespace zenthra
