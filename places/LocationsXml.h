// SPDX-License-Identifier: MIT
// The reading of GNOME's location data (libgweather's Locations.xml, format 1.0): regions of
// countries, countries of states, and in each country or state its cities (<city>) and weather
// stations (<location>) with their names, coordinates ("lat lon" in decimal degrees, north and
// east positive), ICAO codes and time-zone hints.
#pragma once

#include <QByteArray>

#include <vector>

#include "places/PlaceDatabase.h"

namespace zenthra {

// The places of the data that `reading` keeps, in the order TPlaceDatabase::Places describes,
// each with its zone: its own <tz-hint>, else its state's, else its country's, else the
// country's one zone when its <timezones> lists one; for a station without any, the zone of the
// nearest city of its country that has one.
//
// QXmlStreamReader reads the document in pieces, each one country's places outside its states
// or one state's, each with the country's (and the state's) names and zones; several threads
// read them at once. Where only the places of one search are kept, the pieces hold only the
// cities whose name may fold to it (a name with a character reference or markup in it counts as
// one that may), the stations of its code and the other cities of their countries. A document
// whose form the pieces cannot follow (an encoding other than UTF-8,
// a document type with declarations of its own, tags out of turn) is read in one pass, and so
// is one with a fault, so that the fault's line and column are the file's. Throws
// TPlaceDataError naming the fault: "line 12, column 5: Opening and ending tag mismatch."
std::vector<TPlace> ReadLocationsXml(const QByteArray& xml, const TPlaceReading& reading);

}  // namespace zenthra
