// SPDX-License-Identifier: MIT
// One place of GNOME's location data, how the data is read and what refuses it, and the folded
// text a search compares: what the reading of the file (LocationsXml) and the database
// (PlaceDatabase) both stand on.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace zenthra {

enum class TPlaceKind : uint8_t { City, Station };

// One place of the data.
struct TPlace {
  TPlaceKind Kind = TPlaceKind::City;
  QString Name;     // as the data writes it: "Zürich", "Berlin-Tegel" (a station's own name)
  QString State;    // its state, province or territory; empty when the data gives none
  QString Country;  // "Germany", "Congo, Democratic Republic of the"
  QString Code;     // a station's ICAO code, "EDDT"; empty for a city
  double Latitude = 0;   // decimal degrees, north positive, -90 to 90
  double Longitude = 0;  // decimal degrees, east positive, -180 to 180
  // The IANA time zone ("Europe/Berlin"): a city's own, else its state's, else its country's
  // (its only zone when the country names no other); a station's own, else that of the nearest
  // city of its state that has one, else of its country (the data's hint for a country or state
  // is one of its zones: Spain's Europe/Madrid is not the Canary Islands'), else its state's or
  // country's. Empty when even that is missing.
  QString Zone;
};

// Location data that is missing or cannot be read; what() says which file and why, in words for
// the user: "place search needs libgweather-4-common: /usr/share/libgweather-4/Locations.xml is
// missing".
class TPlaceDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the location data is read: which places are kept, and on how many threads.
struct TPlaceReading {
  // Only the places Find(*PlacesFitting) can find: the cities whose name is the text or the text
  // before one of its commas (case and accents not counting), and the stations whose code is
  // the text or its first word, whose name is one of those or begins with the text's words. The
  // zones are those of the whole data, and a fault anywhere in the file refuses it as a reading
  // of every place does. None: every place.
  std::optional<QString> PlacesFitting;
  // How many threads read the data's pieces at once: 0 for as many as the processor has (up to
  // 8), 1 to read it in one pass.
  int Threads = 0;
  // When set and true, the reading ends soon with TPlaceDataError: its owner needs it no more
  // (a window closed while its worker reads a large file).
  const std::atomic<bool>* Stop = nullptr;
};

// The text a search compares: decomposed (NFD), without its combining marks, case-folded, the
// letters NFD leaves whole written as their base letters (ø o, ł l, đ and ð d, ß ss, æ ae, œ oe,
// þ th, ı i), typographic apostrophes as ', every run of blanks one blank, none at either end
// or before a comma, one after it. FoldPlaceText(" São  Paulo ,BRAZIL") == "sao paulo, brazil"
QString FoldPlaceText(const QString& text);

}  // namespace zenthra
