// SPDX-License-Identifier: MIT
// The reading of GNOME's location data (libgweather's Locations.xml, format 1.0): regions of
// countries, countries of states, and in each country or state its cities (<city>) and weather
// stations (<location>) with their names, coordinates ("lat lon" in decimal degrees, north and
// east positive), ICAO codes and time-zone hints.
#pragma once

#include <QByteArray>

#include <vector>

#include "places/Place.h"

namespace zenthra {

// The places of the data that `reading` keeps, in the order TPlaceDatabase::Places describes,
// each with its zone: a city's own <tz-hint>, else its state's, else its country's, else the
// country's one zone when its <timezones> lists one; a station's own, else that of the nearest
// city of its state that has one, else of its country, else its state's or country's.
//
// QXmlStreamReader reads the document in pieces, each a <country> element as the document has
// it, and the rest of the document (each country an empty element there) for its faults;
// several threads read them at once. Every byte is read by one of them, so that a fault
// anywhere refuses the document whatever is kept and on any number of threads. Where only the
// places of one search are kept, a scan checks each country's bytes for well-formedness within
// a plain form; of a country it is sure of, only the places the search may keep are read (the
// whole country when a station is among them, for its nearest city), and any other country is
// read whole. A document whose form the pieces cannot follow (an encoding other than UTF-8, a
// document type with declarations of its own, tags out of turn) is read in one pass, and so is
// one with a fault, so that the fault's line and column are the file's.
//
// Before either reading, a document read as UTF-8 with a byte of no UTF-8 character or a
// control character XML does not allow (a NUL) is refused with its line, and so is an element
// of more than 64 attributes (the XML reader's check of their names takes time that grows as
// their square). Throws TPlaceDataError naming the fault: "line 12, column 5: Opening and ending
// tag mismatch.", "line 27: a control character XML does not allow (0x00)"; a character the
// reader's message quotes is written U+XXXX when it is a control character.
std::vector<TPlace> ReadLocationsXml(const QByteArray& xml, const TPlaceReading& reading);

}  // namespace zenthra
