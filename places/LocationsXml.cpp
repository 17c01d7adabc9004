// SPDX-License-Identifier: MIT
#include "places/LocationsXml.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "core/Units.h"

namespace zenthra {

namespace {

// Reading on more threads than this gains nothing on the data's few hundred pieces.
constexpr int kMostReadingThreads = 8;
constexpr double kMostLatitudeDeg = 90;
constexpr double kMostLongitudeDeg = 180;

// What a reading keeps: every place, or those a search for one text can find.
class TKeep {
 public:
  explicit TKeep(const TPlaceReading& reading) {
    if (!reading.PlacesFitting) return;
    // The text's whole fold, and its fold before each comma: the names Find compares; the whole
    // fold is also the code it compares.
    Code_ = FoldPlaceText(*reading.PlacesFitting);
    CityNames_.emplace({Code_});
    for (qsizetype comma = Code_.indexOf(u','); comma >= 0;
         comma = Code_.indexOf(u',', comma + 1)) {
      CityNames_->push_back(Code_.left(comma));
    }
  }

  bool Filters() const { return CityNames_.has_value(); }

  bool City(const QString& name) const {
    if (!CityNames_) return true;
    const QString folded = FoldPlaceText(name);
    return std::find(CityNames_->begin(), CityNames_->end(), folded) != CityNames_->end();
  }

  bool Code(const QString& code) const { return !CityNames_ || FoldPlaceText(code) == Code_; }

  // Whether a name element's raw text may be a kept city's name: certainly when it folds to one
  // of them, and whenever markup or a reference in it leaves the bytes short of the text.
  bool MayBeCity(QByteArrayView text) const {
    if (HoldsMarkup(text)) return true;
    return City(QString::fromUtf8(text));
  }

  static bool HoldsMarkup(QByteArrayView text) {
    return text.contains('<') || text.contains('&');
  }

 private:
  std::optional<std::vector<QString>> CityNames_;
  QString Code_;
};

// ---- The elements, as one pass and every piece read them

// A country or a state as read: its name, its zone hint, the zones its <timezones> lists (a
// country's), and its own places with their own zone hints.
struct TReadOwner {
  QString Name;
  int NameRank = 0;
  QString Hint;
  QStringList Zones;
  std::vector<TPlace> Places;
};

QString FaultText(const QXmlStreamReader& xml, const QString& fault) {
  return QStringLiteral("line %1, column %2: %3")
      .arg(xml.lineNumber())
      .arg(xml.columnNumber())
      .arg(fault);
}

// A <_name> or <name> element's text, kept when it ranks above the name chosen so far: the
// translatable <_name> first, then an untranslated <name>, then a <name> in another language.
void OfferName(QXmlStreamReader& xml, QString& chosen, int& chosenRank) {
  int rank = 3;
  if (xml.name() == u"name") {
    rank = xml.attributes().hasAttribute(QStringLiteral("http://www.w3.org/XML/1998/namespace"),
                                         QStringLiteral("lang"))
               ? 1
               : 2;
  }
  const QString text = xml.readElementText().simplified();
  if (rank > chosenRank) {
    chosen = text;
    chosenRank = rank;
  }
}

// "lat lon" in decimal degrees, north and east positive; false for anything else or a value out
// of range.
bool ReadCoordinates(const QString& text, TPlace& place) {
  const QStringList parts = text.simplified().split(QLatin1Char(' '));
  if (parts.size() != 2) return false;
  bool latOk = false, lonOk = false;
  const double lat = parts[0].toDouble(&latOk);
  const double lon = parts[1].toDouble(&lonOk);
  if (!latOk || !lonOk || !(std::fabs(lat) <= kMostLatitudeDeg) ||
      !(std::fabs(lon) <= kMostLongitudeDeg)) {
    return false;
  }
  // Adding 0 turns -0 into 0.
  place.Latitude = lat + 0.0;
  place.Longitude = lon + 0.0;
  return true;
}

// A <city> or <location> element: kept when it has a name (a city) or a code (a station) and
// readable coordinates, and a station only when `keep` keeps its code; `codeKept` is set for a
// station whose code it keeps, readable or not (the cities of its country are kept then).
void ReadPlace(QXmlStreamReader& xml, TPlaceKind kind, const TKeep& keep,
               std::vector<TPlace>& places, bool& codeKept) {
  TPlace place;
  place.Kind = kind;
  int nameRank = 0;
  bool located = false;
  while (xml.readNextStartElement()) {
    const QStringView name = xml.name();
    if (name == u"_name" || name == u"name") {
      OfferName(xml, place.Name, nameRank);
    } else if (name == u"coordinates") {
      located = ReadCoordinates(xml.readElementText(), place);
    } else if (name == u"code" && kind == TPlaceKind::Station) {
      place.Code = xml.readElementText().trimmed();
    } else if (name == u"tz-hint") {
      place.Zone = xml.readElementText().trimmed();
    } else {
      xml.skipCurrentElement();
    }
  }
  bool kept = kind == TPlaceKind::City ? !place.Name.isEmpty() : !place.Code.isEmpty();
  if (kind == TPlaceKind::Station && kept && keep.Filters()) {
    kept = keep.Code(place.Code);
    codeKept = codeKept || kept;
  }
  if (located && kept) places.push_back(std::move(place));
}

// The zones of a country's <timezones>.
void ReadZones(QXmlStreamReader& xml, QStringList& zones) {
  while (xml.readNextStartElement()) {
    if (xml.name() == u"timezone") {
      const QString id = xml.attributes().value(QStringLiteral("id")).trimmed().toString();
      if (!id.isEmpty()) zones << id;
    }
    xml.skipCurrentElement();
  }
}

// The children of a <country> (`states` receives its states) or of a <state> (`states` null),
// up to the element's end.
void ReadOwner(QXmlStreamReader& xml, const TKeep& keep, TReadOwner& owner,
               std::vector<TReadOwner>* states, bool& codeKept) {
  while (xml.readNextStartElement()) {
    const QStringView name = xml.name();
    if (name == u"_name" || name == u"name") {
      OfferName(xml, owner.Name, owner.NameRank);
    } else if (name == u"tz-hint") {
      owner.Hint = xml.readElementText().trimmed();
    } else if (name == u"timezones" && states != nullptr) {
      ReadZones(xml, owner.Zones);
    } else if (name == u"state" && states != nullptr) {
      TReadOwner state;
      ReadOwner(xml, keep, state, nullptr, codeKept);
      states->push_back(std::move(state));
    } else if (name == u"city") {
      ReadPlace(xml, TPlaceKind::City, keep, owner.Places, codeKept);
    } else if (name == u"location") {
      ReadPlace(xml, TPlaceKind::Station, keep, owner.Places, codeKept);
    } else {
      xml.skipCurrentElement();
    }
  }
}

// A <country> element: its places outside its states, then each state's, named after their state
// and country, a place without a zone hint of its own taking its state's, its country's or the
// country's one zone. Where `keep` keeps only some places, a city is kept when it keeps its name,
// or when the country holds a station of the code it keeps (`stationCountry` says so for a
// piece, which may not hold that station): its zone may be the station's.
void ReadCountry(QXmlStreamReader& xml, const TKeep& keep, bool stationCountry,
                 std::vector<TPlace>& out) {
  TReadOwner country;
  std::vector<TReadOwner> states;
  bool codeKept = false;
  ReadOwner(xml, keep, country, &states, codeKept);
  const bool allCities = !keep.Filters() || stationCountry || codeKept;
  const QString countryZone = !country.Hint.isEmpty()       ? country.Hint
                              : country.Zones.size() == 1 ? country.Zones.front()
                                                          : QString();
  const auto take = [&](TReadOwner& owner, const QString& state, const QString& ownerZone) {
    for (TPlace& place : owner.Places) {
      if (place.Kind == TPlaceKind::City && !allCities && !keep.City(place.Name)) continue;
      place.State = state;
      place.Country = country.Name;
      if (place.Zone.isEmpty()) place.Zone = ownerZone;
      out.push_back(std::move(place));
    }
  };
  take(country, QString(), countryZone);
  for (TReadOwner& state : states) {
    take(state, state.Name, state.Hint.isEmpty() ? countryZone : state.Hint);
  }
}

// What is left of the document after its root element: only its end, or a fault.
void ReadToEnd(QXmlStreamReader& xml) {
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) throw TPlaceDataError(FaultText(xml, xml.errorString()).toStdString());
}

// The whole document in one pass: <gweather>, its <region>s, their <country>s.
std::vector<TPlace> ReadWhole(const QByteArray& document, const TKeep& keep) {
  QXmlStreamReader xml(document);
  std::vector<TPlace> places;
  if (!xml.readNextStartElement()) {
    ReadToEnd(xml);
    throw TPlaceDataError("no elements: not libgweather's location data");
  }
  if (xml.name() != u"gweather") {
    throw TPlaceDataError(
        FaultText(xml, QStringLiteral("the root element is <%1>, where libgweather's location data "
                                      "has <gweather>")
                           .arg(xml.name()))
            .toStdString());
  }
  while (xml.readNextStartElement()) {
    if (xml.name() != u"region") {
      xml.skipCurrentElement();
      continue;
    }
    while (xml.readNextStartElement()) {
      if (xml.name() == u"country") {
        ReadCountry(xml, keep, false, places);
      } else {
        xml.skipCurrentElement();
      }
    }
  }
  ReadToEnd(xml);
  return places;
}

// One piece: a <country> with its own elements and some of its places.
struct TPiece {
  QByteArray Xml;
  bool StationCountry = false;  // the country holds a station of the code the reading keeps
};

std::vector<TPlace> ReadPiece(const TPiece& piece, const TKeep& keep) {
  QXmlStreamReader xml(piece.Xml);
  std::vector<TPlace> places;
  if (xml.readNextStartElement() && xml.name() == u"country") {
    ReadCountry(xml, keep, piece.StationCountry, places);
  }
  ReadToEnd(xml);
  return places;
}

// ---- The pieces

// A range of the document's bytes, [Begin, End).
struct TSpan {
  qsizetype Begin = 0;
  qsizetype End = 0;
};

// A city or station element.
struct TPlaceSpan {
  TSpan Element;
  bool Spare = false;  // a city the reading keeps only in a country of the station it keeps
};

// A country or a state as its pieces hold it: the start tag, the children the readers take
// besides places and states (names and zones), the places the reading may keep, the end tag.
struct TOwnerSpans {
  TSpan StartTag;
  std::vector<TSpan> Own;
  std::vector<TPlaceSpan> Places;
  TSpan EndTag;
};

struct TCountrySpans {
  TOwnerSpans Country;
  std::vector<TOwnerSpans> States;
  bool StationCountry = false;  // it holds a station of the code the reading keeps
};

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the pieces, which carry no XML declaration, read the document's characters as it does:
// no UTF-16 byte-order mark, and a declaration that names no encoding or UTF-8.
bool IsUtf8Document(QByteArrayView document) {
  if (document.startsWith("\xFF\xFE") || document.startsWith("\xFE\xFF")) return false;
  if (document.startsWith("\xEF\xBB\xBF")) document = document.sliced(3);
  if (!document.startsWith("<?xml")) return true;
  const qsizetype end = document.indexOf("?>");
  if (end < 0) return false;
  const QByteArrayView declaration = document.first(end);
  const qsizetype key = declaration.indexOf("encoding");
  if (key < 0) return true;
  qsizetype quote = key + 8;
  while (quote < declaration.size() && declaration[quote] != '"' && declaration[quote] != '\'') {
    ++quote;
  }
  if (quote >= declaration.size()) return false;
  const qsizetype close = declaration.indexOf(declaration[quote], quote + 1);
  if (close < 0) return false;
  const QByteArray encoding = declaration.sliced(quote + 1, close - quote - 1).toByteArray().toLower();
  return encoding == "utf-8" || encoding == "utf8";
}

// Finds the countries of the document and, in each, the spans its pieces are made of, by the
// document's tags alone: comments, processing instructions and character data are stepped over,
// quoted attribute values read through. None when the document leaves the form the pieces follow
// (a tag left open or closed out of turn, a document type with declarations of its own, a root
// other than <gweather>): the reading in one pass then reads it, or names its fault. Where the
// reading keeps only the places of one search, a station is left out unless its code is the
// one (a code written with a reference or markup leaves the pieces to the reading in one pass),
// and a city unless one of its name elements may be the name or the country holds that station.
class TCountryScan {
 public:
  TCountryScan(QByteArrayView document, const TKeep& keep) : Document_(document), Keep_(keep) {}

  std::optional<std::vector<TCountrySpans>> Run() {
    if (!IsUtf8Document(Document_)) return std::nullopt;
    const char* const data = Document_.data();
    const qsizetype size = Document_.size();
    qsizetype pos = 0;
    while (pos < size) {
      const void* found = std::memchr(data + pos, '<', static_cast<size_t>(size - pos));
      if (found == nullptr) break;
      const qsizetype at = static_cast<const char*>(found) - data;
      const char next = at + 1 < size ? data[at + 1] : '\0';
      if (next != '!' && next != '?') {
        pos = Tag(at);
      } else if (next == '?') {
        pos = After("?>", at + 2);
      } else if (Document_.sliced(at).startsWith("<!--")) {
        pos = After("-->", at + 4);
      } else if (Document_.sliced(at).startsWith("<![CDATA[")) {
        pos = After("]]>", at + 9);
      } else {
        // The document type: a name and an outside file, no declarations of its own.
        const qsizetype close = Document_.indexOf('>', at);
        if (close < 0 || Document_.sliced(at, close - at).contains('[')) return std::nullopt;
        pos = close + 1;
      }
      if (pos < 0) return std::nullopt;
    }
    if (!RootSeen_ || !Open_.empty() || UnsureCode_) return std::nullopt;
    return std::move(Countries_);
  }

 private:
  enum class TChild : uint8_t { Own, Place, Skipped, State };

  // The position after the next `text` from `from`; -1 when there is none.
  qsizetype After(const char* text, qsizetype from) const {
    const qsizetype found = Document_.indexOf(QByteArrayView(text), from);
    return found < 0 ? -1 : found + static_cast<qsizetype>(std::strlen(text));
  }

  // A start, end or empty-element tag at `at`: the position after it, -1 when the form breaks.
  qsizetype Tag(qsizetype at) {
    const char* const data = Document_.data();
    const qsizetype size = Document_.size();
    const bool endTag = at + 1 < size && data[at + 1] == '/';
    const qsizetype nameBegin = at + (endTag ? 2 : 1);
    qsizetype nameEnd = nameBegin;
    while (nameEnd < size && !IsXmlBlank(data[nameEnd]) && data[nameEnd] != '>' &&
           data[nameEnd] != '/') {
      ++nameEnd;
    }
    // The tag's '>': the first one, unless a quoted attribute value comes before it.
    const void* found = std::memchr(data + nameEnd, '>', static_cast<size_t>(size - nameEnd));
    qsizetype close = found == nullptr ? size : static_cast<const char*>(found) - data;
    const auto quoted = [&](char quote) {
      return std::memchr(data + nameEnd, quote, static_cast<size_t>(close - nameEnd)) != nullptr;
    };
    if (close < size && (quoted('"') || quoted('\''))) {
      char quote = 0;
      for (close = nameEnd; close < size; ++close) {
        const char c = data[close];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
    }
    if (close >= size || nameEnd == nameBegin) return -1;
    const TSpan tag{at, close + 1};
    const QByteArrayView name = Document_.sliced(nameBegin, nameEnd - nameBegin);
    if (endTag) {
      if (Open_.empty() || Open_.back() != name) return -1;
      Open_.pop_back();
      return Closed(name, tag) ? tag.End : -1;
    }
    if (!Opened(name, tag)) return -1;
    if (data[close - 1] == '/') return Closed(name, tag) ? tag.End : -1;
    Open_.push_back(name);
    return tag.End;
  }

  // An element begins at depth Open_.size() (the root at 0, a region at 1, a country at 2).
  bool Opened(QByteArrayView name, TSpan tag) {
    const size_t depth = Open_.size();
    if (FilteredPlace_ != 0 && depth == FilteredPlace_ + 1 &&
        (ChildIsStation_ ? name == "code" : name == "_name" || name == "name")) {
      PlaceText_ = tag.End;
      return true;
    }
    if (depth == 0) {
      if (RootSeen_) return false;  // a second root: the reading in one pass names the fault
      RootSeen_ = true;
      return name == "gweather";
    }
    if (depth == 2 && Open_[1] == "region" && name == "country") {
      InCountry_ = true;
      Country_ = {};
      Country_.Country.StartTag = tag;
    } else if (depth == 3 && InCountry_) {
      ChildOpened(name, tag, depth, true);
      if (ChildKind_ == TChild::State) {
        InState_ = true;
        State_ = {};
        State_.StartTag = tag;
      }
    } else if (depth == 4 && InState_) {
      ChildOpened(name, tag, depth, false);
    }
    return true;
  }

  // A child of a country (or of a state) begins: its kind, and for a place the reading keeps
  // only by its name or code, the watch on its names or codes.
  void ChildOpened(QByteArrayView name, TSpan tag, size_t depth, bool ofCountry) {
    ChildBegin_ = tag.Begin;
    ChildKind_ = KindOf(name, ofCountry);
    if (ChildKind_ == TChild::Place && Keep_.Filters()) {
      FilteredPlace_ = depth;
      ChildIsStation_ = name == "location";
      PlaceFits_ = false;
      PlaceText_ = -1;
    }
  }

  // An element ends; Open_ no longer holds it, so it stood at depth Open_.size().
  bool Closed(QByteArrayView name, TSpan tag) {
    const size_t depth = Open_.size();
    if (FilteredPlace_ != 0 && depth == FilteredPlace_ + 1 && PlaceText_ >= 0) {
      const QByteArrayView text = Document_.sliced(PlaceText_, std::max<qsizetype>(
                                                                   0, tag.Begin - PlaceText_));
      if (!ChildIsStation_) {
        PlaceFits_ = PlaceFits_ || Keep_.MayBeCity(text);
      } else if (TKeep::HoldsMarkup(text)) {
        UnsureCode_ = true;
      } else {
        // The station's last code is the one it has, as the readers take it.
        PlaceFits_ = Keep_.Code(QString::fromUtf8(text));
      }
      PlaceText_ = -1;
      return true;
    }
    if (depth == 2 && InCountry_ && name == "country") {
      Country_.Country.EndTag = tag;
      if (!Country_.StationCountry) {
        DropSpareCities(Country_.Country);
        for (TOwnerSpans& state : Country_.States) DropSpareCities(state);
      }
      Countries_.push_back(std::move(Country_));
      InCountry_ = false;
    } else if (depth == 3 && InState_ && name == "state") {
      State_.EndTag = tag;
      Country_.States.push_back(std::move(State_));
      InState_ = false;
    } else if (depth == 3 && InCountry_ && !InState_) {
      Keep(Country_.Country, tag);
    } else if (depth == 4 && InState_) {
      Keep(State_, tag);
    }
    return true;
  }

  TChild KindOf(QByteArrayView name, bool ofCountry) const {
    if (name == "state" && ofCountry) return TChild::State;
    if (name == "city" || name == "location") return TChild::Place;
    // What the readers take of a country or a state besides its places: its names and zones.
    if (name == "_name" || name == "name" || name == "tz-hint" || name == "timezones") {
      return TChild::Own;
    }
    return TChild::Skipped;
  }

  // The child that ends with `tag`, from ChildBegin_.
  void Keep(TOwnerSpans& owner, TSpan tag) {
    const TSpan child{ChildBegin_, tag.End};
    const bool filtered = FilteredPlace_ != 0;
    FilteredPlace_ = 0;
    if (ChildKind_ == TChild::Own) owner.Own.push_back(child);
    if (ChildKind_ != TChild::Place) return;
    if (!filtered) {
      owner.Places.push_back({child, false});
    } else if (ChildIsStation_) {
      if (!PlaceFits_) return;
      owner.Places.push_back({child, false});
      Country_.StationCountry = true;
    } else {
      owner.Places.push_back({child, !PlaceFits_});
    }
  }

  static void DropSpareCities(TOwnerSpans& owner) {
    std::erase_if(owner.Places, [](const TPlaceSpan& place) { return place.Spare; });
  }

  QByteArrayView Document_;
  const TKeep& Keep_;
  std::vector<QByteArrayView> Open_;  // the names of the open elements, the root first
  std::vector<TCountrySpans> Countries_;
  bool RootSeen_ = false;
  bool InCountry_ = false;
  bool InState_ = false;
  TCountrySpans Country_;
  TOwnerSpans State_;
  qsizetype ChildBegin_ = 0;
  TChild ChildKind_ = TChild::Own;
  // The place the reading keeps only by its name or code: its depth (0 outside one), whether it
  // is a station, whether it may be kept, and where the text of its open name or code element
  // begins.
  size_t FilteredPlace_ = 0;
  bool ChildIsStation_ = false;
  bool PlaceFits_ = false;
  qsizetype PlaceText_ = -1;
  bool UnsureCode_ = false;  // a station's code written with a reference or markup
};

void Append(QByteArray& piece, QByteArrayView document, TSpan span) {
  piece.append(document.sliced(span.Begin, span.End - span.Begin));
}

void AppendHead(QByteArray& piece, QByteArrayView document, const TOwnerSpans& owner) {
  Append(piece, document, owner.StartTag);
  for (const TSpan& own : owner.Own) Append(piece, document, own);
}

// The pieces in the order of the places they hold: for each country its places outside its
// states, then each state's, each piece a <country> element with the country's own children (and
// the state's).
std::vector<TPiece> PiecesOf(QByteArrayView document, const std::vector<TCountrySpans>& countries) {
  std::vector<TPiece> pieces;
  const auto appendPlaces = [&](QByteArray& piece, const TOwnerSpans& owner) {
    for (const TPlaceSpan& place : owner.Places) Append(piece, document, place.Element);
  };
  for (const TCountrySpans& country : countries) {
    const TOwnerSpans& spans = country.Country;
    if (!spans.Places.empty()) {
      TPiece& piece = pieces.emplace_back();
      piece.StationCountry = country.StationCountry;
      AppendHead(piece.Xml, document, spans);
      appendPlaces(piece.Xml, spans);
      Append(piece.Xml, document, spans.EndTag);
    }
    for (const TOwnerSpans& state : country.States) {
      if (state.Places.empty()) continue;
      TPiece& piece = pieces.emplace_back();
      piece.StationCountry = country.StationCountry;
      AppendHead(piece.Xml, document, spans);
      AppendHead(piece.Xml, document, state);
      appendPlaces(piece.Xml, state);
      Append(piece.Xml, document, state.EndTag);
      Append(piece.Xml, document, spans.EndTag);
    }
  }
  return pieces;
}

// The pieces read on `threads` threads (this one among them), their places in the pieces'
// order; none when a piece does not read.
std::optional<std::vector<TPlace>> ReadPieces(const std::vector<TPiece>& pieces,
                                              const TKeep& keep, int threads) {
  std::vector<std::vector<TPlace>> read(pieces.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (size_t i; !failed && (i = next++) < pieces.size();) {
      try {
        read[i] = ReadPiece(pieces[i], keep);
      } catch (...) {
        failed = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  const int wanted = std::min(threads, static_cast<int>(pieces.size()));
  for (int t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the others read the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failed) return std::nullopt;
  size_t count = 0;
  for (const std::vector<TPlace>& places : read) count += places.size();
  std::vector<TPlace> places;
  places.reserve(count);
  for (std::vector<TPlace>& some : read) {
    std::move(some.begin(), some.end(), std::back_inserter(places));
  }
  return places;
}

// The central angle between two places, in radians.
double AngleBetween(const TPlace& a, const TPlace& b) {
  const double lat1 = a.Latitude * kDegToRadDouble, lat2 = b.Latitude * kDegToRadDouble;
  const double dLat = lat2 - lat1, dLon = (b.Longitude - a.Longitude) * kDegToRadDouble;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * std::asin(std::sqrt(std::min(1.0, h)));
}

// A station the data gives no zone takes the zone of the nearest city of its country that has
// one. The places of a country stand together, so each run of one country is searched alone.
void ZonesFromNearestCities(std::vector<TPlace>& places) {
  for (size_t begin = 0, end = 0; begin < places.size(); begin = end) {
    end = begin + 1;
    while (end < places.size() && places[end].Country == places[begin].Country) ++end;
    // The zones the data gives, not those found here, are the ones taken.
    std::vector<std::pair<size_t, QString>> found;
    for (size_t i = begin; i < end; ++i) {
      const TPlace& place = places[i];
      if (place.Kind != TPlaceKind::Station || !place.Zone.isEmpty()) continue;
      const TPlace* nearest = nullptr;
      double nearestAngle = std::numeric_limits<double>::infinity();
      for (size_t j = begin; j < end; ++j) {
        const TPlace& city = places[j];
        if (city.Kind != TPlaceKind::City || city.Zone.isEmpty()) continue;
        const double angle = AngleBetween(place, city);
        if (angle < nearestAngle) {
          nearest = &city;
          nearestAngle = angle;
        }
      }
      if (nearest != nullptr) found.emplace_back(i, nearest->Zone);
    }
    for (auto& [i, zone] : found) places[i].Zone = std::move(zone);
  }
}

int ReadingThreads(int threads) {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1U, static_cast<unsigned>(kMostReadingThreads)));
}

}  // namespace

std::vector<TPlace> ReadLocationsXml(const QByteArray& xml, const TPlaceReading& reading) {
  const TKeep keep(reading);
  const int threads = ReadingThreads(reading.Threads);
  std::optional<std::vector<TPlace>> places;
  if (threads > 1) {
    if (const std::optional<std::vector<TCountrySpans>> countries = TCountryScan(xml, keep).Run()) {
      places = ReadPieces(PiecesOf(xml, *countries), keep, threads);
    }
  }
  // A document the pieces cannot follow, or with a fault: its fault named at its own line.
  if (!places) places = ReadWhole(xml, keep);
  ZonesFromNearestCities(*places);
  return std::move(*places);
}

}  // namespace zenthra
