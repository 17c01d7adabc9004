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
#include <cctype>
#include <cstring>
#include <limits>
#include <map>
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
  explicit TKeep(const TPlaceReading& reading) : Stop_(reading.Stop) {
    if (!reading.PlacesFitting) return;
    // The text's whole fold, and its fold before each comma: the names Find compares; the whole
    // fold is also the code it compares, and its first word the code of a station's label.
    Text_ = FoldPlaceText(*reading.PlacesFitting);
    Names_.emplace({Text_});
    for (qsizetype comma = Text_.indexOf(u','); comma >= 0;
         comma = Text_.indexOf(u',', comma + 1)) {
      Names_->push_back(Text_.left(comma));
    }
    FirstWord_ = Text_.section(u' ', 0, 0);
  }

  bool Filters() const { return Names_.has_value(); }

  // Ends the reading when its owner has asked it to stop (a window closed meanwhile).
  void ThrowIfStopped() const {
    if (Stop_ != nullptr && Stop_->load(std::memory_order_relaxed)) {
      throw TPlaceDataError("the reading was stopped");
    }
  }

  bool City(const QString& name) const {
    if (!Names_) return true;
    const QString folded = FoldPlaceText(name);
    return std::find(Names_->begin(), Names_->end(), folded) != Names_->end();
  }

  // A station: by its code, its label ("EDDT Berlin-Tegel, Berlin, Germany"), its name, or the
  // first words of its name ("La Palma" of "La Palma Airport").
  bool Station(const QString& code, const QString& name) const {
    if (!Names_) return true;
    const QString foldedCode = FoldPlaceText(code);
    if (foldedCode == Text_ || foldedCode == FirstWord_) return true;
    const QString folded = FoldPlaceText(name);
    if (std::find(Names_->begin(), Names_->end(), folded) != Names_->end()) return true;
    return folded.startsWith(Text_) &&
           (folded.size() == Text_.size() || folded[Text_.size()] == u' ' ||
            folded[Text_.size()] == u',');
  }

 private:
  const std::atomic<bool>* Stop_ = nullptr;
  std::optional<std::vector<QString>> Names_;
  QString Text_;
  QString FirstWord_;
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

// A fault's text on one line: the reader quotes the character it met, which may be a control
// character (a NUL, a line break): each is written as U+XXXX.
QString PrintableFault(const QString& fault) {
  QString printable;
  for (const QChar c : fault) {
    if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator) {
      printable += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    } else {
      printable += c;
    }
  }
  return printable;
}

QString FaultText(const QXmlStreamReader& xml, const QString& fault) {
  return QStringLiteral("line %1, column %2: %3")
      .arg(xml.lineNumber())
      .arg(xml.columnNumber())
      .arg(PrintableFault(fault));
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
// readable coordinates.
void ReadPlace(QXmlStreamReader& xml, TPlaceKind kind, std::vector<TPlace>& places) {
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
  const bool kept = kind == TPlaceKind::City ? !place.Name.isEmpty() : !place.Code.isEmpty();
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
               std::vector<TReadOwner>* states) {
  while (xml.readNextStartElement()) {
    keep.ThrowIfStopped();
    const QStringView name = xml.name();
    if (name == u"_name" || name == u"name") {
      OfferName(xml, owner.Name, owner.NameRank);
    } else if (name == u"tz-hint") {
      owner.Hint = xml.readElementText().trimmed();
    } else if (name == u"timezones" && states != nullptr) {
      ReadZones(xml, owner.Zones);
    } else if (name == u"state" && states != nullptr) {
      TReadOwner state;
      ReadOwner(xml, keep, state, nullptr);
      states->push_back(std::move(state));
    } else if (name == u"city") {
      ReadPlace(xml, TPlaceKind::City, owner.Places);
    } else if (name == u"location") {
      ReadPlace(xml, TPlaceKind::Station, owner.Places);
    } else {
      xml.skipCurrentElement();
    }
  }
}

// The central angle between two places, in radians.
double AngleBetween(const TPlace& a, const TPlace& b) {
  const double lat1 = a.Latitude * kDegToRadDouble, lat2 = b.Latitude * kDegToRadDouble;
  const double dLat = lat2 - lat1, dLon = (b.Longitude - a.Longitude) * kDegToRadDouble;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * std::asin(std::sqrt(std::min(1.0, h)));
}

// A station the data gives no zone of its own (its country's or state's hint names one zone of
// several: Spain's is Europe/Madrid, also for the Canary Islands) takes the zone of the nearest
// city of its state that has one, else of its country; without such a city, its state's or
// country's zone. `pending` holds those stations, each with the index of its state (0 none) and
// that zone; `cities` the cities by the index of their state.
struct TZonelessStation {
  TPlace* Station = nullptr;
  size_t State = 0;
  QString Fallback;
};

// The cities that have a zone, in a tree of their points on the unit sphere (a k-d tree, split
// by x, y and z in turn at the median): the nearest to a station in about log n steps, where
// comparing it with every city took n. The nearest is the one of the least central angle, of
// several at that angle the first in the data's order.
class TNearestCities {
 public:
  explicit TNearestCities(const std::vector<const TPlace*>& cities) {
    Points_.reserve(cities.size());
    for (size_t i = 0; i < cities.size(); ++i) {
      const TPlace* city = cities[i];
      if (city->Zone.isEmpty()) continue;
      const double lat = city->Latitude * kDegToRadDouble, lon = city->Longitude * kDegToRadDouble;
      Points_.push_back({{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                          std::sin(lat)},
                         city,
                         i});
    }
    Build(0, Points_.size(), 0);
  }

  const TPlace* Nearest(const TPlace& station) const {
    if (Points_.empty()) return nullptr;
    // Stations at one point (a hostile file's thousands, equally far from every city of a
    // circle) are looked up once.
    const std::pair<double, double> at{station.Latitude, station.Longitude};
    if (const auto found = Found_.find(at); found != Found_.end()) return found->second;
    const double lat = station.Latitude * kDegToRadDouble;
    const double lon = station.Longitude * kDegToRadDouble;
    TSearch search{&station,
                   {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)}};
    Search(0, Points_.size(), 0, search);
    Found_.emplace(at, search.Best);
    return search.Best;
  }

 private:
  struct TPoint {
    double At[3];
    const TPlace* City;
    size_t Order;  // in the data
  };
  struct TSearch {
    const TPlace* Station;
    double At[3];
    const TPlace* Best = nullptr;
    double BestAngle = std::numeric_limits<double>::infinity();
    size_t BestOrder = 0;
  };

  void Build(size_t begin, size_t end, int axis) {
    if (end - begin < 2) return;
    const size_t middle = begin + (end - begin) / 2;
    std::nth_element(Points_.begin() + static_cast<std::ptrdiff_t>(begin),
                     Points_.begin() + static_cast<std::ptrdiff_t>(middle),
                     Points_.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const TPoint& a, const TPoint& b) { return a.At[axis] < b.At[axis]; });
    Build(begin, middle, (axis + 1) % 3);
    Build(middle + 1, end, (axis + 1) % 3);
  }

  void Search(size_t begin, size_t end, int axis, TSearch& search) const {
    if (begin >= end) return;
    const size_t middle = begin + (end - begin) / 2;
    const TPoint& point = Points_[middle];
    const double angle = AngleBetween(*search.Station, *point.City);
    if (angle < search.BestAngle || (angle == search.BestAngle && point.Order < search.BestOrder)) {
      search.Best = point.City;
      search.BestAngle = angle;
      search.BestOrder = point.Order;
    }
    const double offset = search.At[axis] - point.At[axis];
    const int next = (axis + 1) % 3;
    const bool lower = offset < 0;
    Search(lower ? begin : middle + 1, lower ? middle : end, next, search);
    // The points beyond the plane are a chord of at least |offset| away: an angle of at least
    // 2 asin(|offset| / 2), less a margin for the rounding of either formula.
    constexpr double kMargin = 1e-9;
    if (2 * std::asin(std::min(1.0, std::fabs(offset) / 2)) <= search.BestAngle + kMargin) {
      Search(lower ? middle + 1 : begin, lower ? end : middle, next, search);
    }
  }

  std::vector<TPoint> Points_;
  mutable std::map<std::pair<double, double>, const TPlace*> Found_;
};

void ZonesFromNearestCities(const std::vector<std::vector<const TPlace*>>& cities,
                            std::vector<TZonelessStation>& pending) {
  if (pending.empty()) return;
  std::vector<const TPlace*> all;
  for (const std::vector<const TPlace*>& some : cities) {
    all.insert(all.end(), some.begin(), some.end());
  }
  const TNearestCities ofCountry(all);
  std::vector<std::optional<TNearestCities>> ofState(cities.size());
  for (TZonelessStation& zoneless : pending) {
    const TPlace* nearest = nullptr;
    if (zoneless.State != 0) {
      std::optional<TNearestCities>& state = ofState[zoneless.State];
      if (!state) state.emplace(cities[zoneless.State]);
      nearest = state->Nearest(*zoneless.Station);
    }
    if (nearest == nullptr) nearest = ofCountry.Nearest(*zoneless.Station);
    zoneless.Station->Zone = nearest != nullptr ? nearest->Zone : std::move(zoneless.Fallback);
  }
}

// A <country> element: its places outside its states, then each state's, named after their state
// and country, a place without a zone hint of its own taking its state's, its country's or the
// country's one zone, a station the nearest city's; then those `keep` keeps.
void ReadCountry(QXmlStreamReader& xml, const TKeep& keep, std::vector<TPlace>& out) {
  TReadOwner country;
  std::vector<TReadOwner> states;
  ReadOwner(xml, keep, country, &states);
  const QString countryZone = !country.Hint.isEmpty()       ? country.Hint
                              : country.Zones.size() == 1 ? country.Zones.front()
                                                          : QString();
  // The cities by their state's index, those under no state at 0.
  std::vector<std::vector<const TPlace*>> cities(states.size() + 1);
  std::vector<TZonelessStation> pending;
  const auto zone = [&](TReadOwner& owner, size_t index, const QString& state,
                        const QString& ownerZone) {
    for (TPlace& place : owner.Places) {
      place.State = state;
      place.Country = country.Name;
      if (place.Kind == TPlaceKind::City) {
        if (place.Zone.isEmpty()) place.Zone = ownerZone;
        cities[index].push_back(&place);
      } else if (place.Zone.isEmpty()) {
        pending.push_back({&place, index, ownerZone});
      }
    }
  };
  zone(country, 0, QString(), countryZone);
  for (size_t i = 0; i < states.size(); ++i) {
    TReadOwner& state = states[i];
    zone(state, i + 1, state.Name, state.Hint.isEmpty() ? countryZone : state.Hint);
  }
  ZonesFromNearestCities(cities, pending);
  const auto take = [&](TReadOwner& owner) {
    for (TPlace& place : owner.Places) {
      const bool kept = place.Kind == TPlaceKind::City ? keep.City(place.Name)
                                                       : keep.Station(place.Code, place.Name);
      if (kept) out.push_back(std::move(place));
    }
  };
  take(country);
  for (TReadOwner& state : states) take(state);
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
        ReadCountry(xml, keep, places);
      } else {
        xml.skipCurrentElement();
      }
    }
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

// One <country> element, its bytes as the document has them.
std::vector<TPlace> ReadPiece(const QByteArray& piece, const TKeep& keep) {
  QXmlStreamReader xml(piece);
  std::vector<TPlace> places;
  if (xml.readNextStartElement() && xml.name() == u"country") ReadCountry(xml, keep, places);
  ReadToEnd(xml);
  return places;
}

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

// Finds the <country> elements of the document's regions by its tags alone: comments,
// processing instructions and character data are stepped over, quoted attribute values read
// through. None when the document leaves the form the pieces follow (a tag left open or closed
// out of turn, a document type with declarations of its own, a root other than <gweather>): the
// reading in one pass then reads it, or names its fault.
class TCountryScan {
 public:
  explicit TCountryScan(QByteArrayView document) : Document_(document) {}

  std::optional<std::vector<TSpan>> Run() {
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
    if (!RootSeen_ || !Open_.empty()) return std::nullopt;
    return std::move(Countries_);
  }

 private:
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
    const QByteArrayView name = Document_.sliced(nameBegin, nameEnd - nameBegin);
    const bool empty = !endTag && data[close - 1] == '/';
    if (endTag) {
      if (Open_.empty() || Open_.back() != name) return -1;
      Open_.pop_back();
    } else if (Open_.empty()) {
      if (RootSeen_) return -1;  // a second root: the reading in one pass names the fault
      RootSeen_ = true;
      if (name != "gweather") return -1;
    }
    // A country at depth 2, in a region of the root.
    if (!endTag && Open_.size() == 2 && Open_[1] == "region" && name == "country") {
      CountryBegin_ = at;
    }
    if ((endTag || empty) && Open_.size() == 2 && Open_[1] == "region" && name == "country") {
      Countries_.push_back({CountryBegin_, close + 1});
    }
    if (!endTag && !empty) Open_.push_back(name);
    return close + 1;
  }

  QByteArrayView Document_;
  std::vector<QByteArrayView> Open_;  // the names of the open elements, the root first
  std::vector<TSpan> Countries_;
  bool RootSeen_ = false;
  qsizetype CountryBegin_ = 0;
};

// The document without its countries' contents, each country an empty <country/>: what the
// pieces leave out, read in one pass for its faults.
QByteArray SkeletonOf(QByteArrayView document, const std::vector<TSpan>& countries) {
  QByteArray skeleton;
  qsizetype from = 0;
  for (const TSpan& country : countries) {
    skeleton.append(document.sliced(from, country.Begin - from));
    skeleton.append("<country/>");
    from = country.End;
  }
  skeleton.append(document.sliced(from));
  return skeleton;
}

// ---- A country the search keeps nothing or little of

// Checks a <country> element's bytes for the well-formedness QXmlStreamReader would find, within
// a plain form: elements and attributes of plain names (xml:lang the one prefixed), quoted
// values and text without '<' and with only the predefined entities and character references,
// comments; anything else (a character data section, a processing instruction, a namespace, a
// name beyond ASCII) leaves it unsure, and the XML reader reads the piece. Where it is sure, it
// gives the spans a piece of the places a search keeps is made of, as the piece holds them: the
// country's start tag, its own children the readers take (names, zone hint, zones), each of its
// states with its own, and the places whose name or code the search may keep; and whether a
// station is among them (its zone may then be any city's of the country).
class TPieceScan {
 public:
  TPieceScan(QByteArrayView piece, const TKeep& keep) : Piece_(piece), Keep_(keep) {}

  struct TOwner {
    TSpan StartTag, EndTag;
    std::vector<TSpan> Own, Places;
  };

  // Whether the piece is surely well-formed; the spans then.
  bool Run() {
    const char* const data = Piece_.data();
    const qsizetype size = Piece_.size();
    qsizetype pos = 0;
    while (pos < size) {
      const void* found = std::memchr(data + pos, '<', static_cast<size_t>(size - pos));
      const qsizetype at = found == nullptr ? size : static_cast<const char*>(found) - data;
      if (!PlainText(pos, at)) return false;
      if (at == size) break;
      if (Open_.empty() && at != 0) return false;  // after the root: not one element
      if (Piece_.sliced(at).startsWith("<!--")) {
        const qsizetype end = Piece_.indexOf("-->", at + 4);
        if (end < 0 || Piece_.sliced(at + 4, end - at - 4).contains("--")) return false;
        pos = end + 3;
      } else if (at + 1 < size && data[at + 1] == '/') {
        pos = EndTag(at);
      } else {
        pos = StartTag(at);
      }
      if (pos < 0) return false;
      if (Open_.empty()) return pos == size;
    }
    return false;
  }

  TOwner Country;
  std::vector<TOwner> States;
  bool StationKept = false;

 private:
  static bool NameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  static bool NameChar(char c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  // A plain name at `at`: its end, or -1.
  qsizetype NameEnd(qsizetype at) const {
    const qsizetype size = Piece_.size();
    if (at >= size || !NameStart(Piece_[at])) return -1;
    qsizetype end = at + 1;
    while (end < size && NameChar(Piece_[end])) ++end;
    return end;
  }

  // Whether text or a value from `begin` to `end` holds only what the XML reader surely takes:
  // no '<', '&' only in the predefined entities or a reference to a character XML allows, no
  // "]]>" (for text). The control characters are refused before.
  bool PlainText(qsizetype begin, qsizetype end) const {
    const QByteArrayView text = Piece_.sliced(begin, end - begin);
    if (text.contains('<') || text.contains("]]>")) return false;
    for (qsizetype amp = text.indexOf('&'); amp >= 0; amp = text.indexOf('&', amp + 1)) {
      const qsizetype semicolon = text.indexOf(';', amp);
      if (semicolon < 0) return false;
      const QByteArrayView name = text.sliced(amp + 1, semicolon - amp - 1);
      if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
        continue;
      }
      if (!name.startsWith('#') || name.size() < 2 || name.size() > 8) return false;
      const bool hex = name[1] == 'x';
      const QByteArrayView digits = name.sliced(hex ? 2 : 1);
      if (digits.isEmpty()) return false;
      char32_t code = 0;
      for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      }
      const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                           (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                           (code >= 0x10000 && code <= 0x10FFFF);
      if (!allowed) return false;
    }
    return true;
  }

  qsizetype StartTag(qsizetype at) {
    const qsizetype size = Piece_.size();
    const qsizetype nameEnd = NameEnd(at + 1);
    if (nameEnd < 0) return -1;
    const QByteArrayView name = Piece_.sliced(at + 1, nameEnd - at - 1);
    if (Open_.empty() && name != "country") return -1;
    std::vector<QByteArrayView> attributes;
    qsizetype pos = nameEnd;
    for (;;) {
      const qsizetype blanks = pos;
      while (pos < size && IsXmlBlank(Piece_[pos])) ++pos;
      if (pos >= size) return -1;
      if (Piece_[pos] == '>' || Piece_[pos] == '/') break;
      if (pos == blanks) return -1;  // attributes apart by blanks
      qsizetype attributeEnd = -1;
      if (Piece_.sliced(pos).startsWith("xml:lang")) {
        attributeEnd = pos + 8;
        if (attributeEnd < size && NameChar(Piece_[attributeEnd])) return -1;
      } else {
        attributeEnd = NameEnd(pos);
        if (attributeEnd < 0 || Piece_.sliced(pos).startsWith("xmlns")) return -1;
      }
      const QByteArrayView attribute = Piece_.sliced(pos, attributeEnd - pos);
      if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end()) return -1;
      attributes.push_back(attribute);
      pos = attributeEnd;
      while (pos < size && IsXmlBlank(Piece_[pos])) ++pos;
      if (pos >= size || Piece_[pos] != '=') return -1;
      ++pos;
      while (pos < size && IsXmlBlank(Piece_[pos])) ++pos;
      if (pos >= size || (Piece_[pos] != '"' && Piece_[pos] != '\'')) return -1;
      const qsizetype close = Piece_.indexOf(Piece_[pos], pos + 1);
      if (close < 0 || !PlainText(pos + 1, close)) return -1;
      pos = close + 1;
    }
    const bool empty = Piece_[pos] == '/';
    if (empty && (pos + 1 >= size || Piece_[pos + 1] != '>')) return -1;
    const TSpan tag{at, pos + (empty ? 2 : 1)};
    Opened(name, tag);
    if (empty) {
      Closed(tag);
    } else {
      Open_.push_back(name);
    }
    return tag.End;
  }

  qsizetype EndTag(qsizetype at) {
    const qsizetype size = Piece_.size();
    const qsizetype nameEnd = NameEnd(at + 2);
    if (nameEnd < 0 || Open_.empty() || Piece_.sliced(at + 2, nameEnd - at - 2) != Open_.back()) {
      return -1;
    }
    qsizetype pos = nameEnd;
    while (pos < size && IsXmlBlank(Piece_[pos])) ++pos;
    if (pos >= size || Piece_[pos] != '>') return -1;
    Open_.pop_back();
    Closed({at, pos + 1});
    return pos + 1;
  }

  // An element begins at depth Open_.size(): the country at 0, its children at 1, a state's at 2.
  void Opened(QByteArrayView name, TSpan tag) {
    const size_t depth = Open_.size();
    if (depth == 0) {
      Country.StartTag = tag;
    } else if (depth == 1 || (depth == 2 && InState_)) {
      ChildBegin_ = tag.Begin;
      ChildName_ = name;
      const bool ofCountry = depth == 1;
      Kind_ = name == "city" || name == "location"                      ? TKind::Place
              : ofCountry && name == "state"                             ? TKind::State
              : name == "_name" || name == "name" || name == "tz-hint" ||
                      (ofCountry && name == "timezones")               ? TKind::Own
                                                                         : TKind::Skipped;
      if (Kind_ == TKind::State) {
        InState_ = true;
        States.emplace_back().StartTag = tag;
      }
      if (Kind_ == TKind::Place) {
        PlaceDepth_ = depth;
        Names_.clear();
        Codes_.clear();
        Unsure_ = false;
      }
    } else if (PlaceDepth_ != 0 && depth == PlaceDepth_ + 1) {
      TextBegin_ = -1;
      if (name == "_name" || name == "name" || name == "code") {
        TextBegin_ = tag.End;
        TextName_ = name;
      }
    }
  }

  void Closed(TSpan tag) {
    const size_t depth = Open_.size();
    if (PlaceDepth_ != 0 && depth == PlaceDepth_ + 1) {
      if (TextBegin_ >= 0) {
        const QByteArrayView text =
            Piece_.sliced(TextBegin_, std::max<qsizetype>(0, tag.Begin - TextBegin_));
        if (text.contains('<') || text.contains('&')) Unsure_ = true;
        (TextName_ == "code" ? Codes_ : Names_).push_back(QString::fromUtf8(text));
      }
      TextBegin_ = -1;
      return;
    }
    if (depth == 0) {
      Country.EndTag = tag;
    } else if (depth == 1 && Kind_ == TKind::State) {
      States.back().EndTag = tag;
      InState_ = false;
    } else if (depth == 1 || (depth == 2 && InState_)) {
      TOwner& owner = depth == 2 ? States.back() : Country;
      const TSpan child{ChildBegin_, tag.End};
      if (Kind_ == TKind::Own) owner.Own.push_back(child);
      if (Kind_ == TKind::Place) {
        PlaceDepth_ = 0;
        if (MayKeep()) {
          owner.Places.push_back(child);
          StationKept = StationKept || ChildName_ == "location";
        }
      }
      if (depth == 2) Kind_ = TKind::State;  // back in the state
    }
  }

  // Whether the place that ends may be one the search keeps: any of its names or codes.
  bool MayKeep() const {
    if (Unsure_) return true;
    if (ChildName_ == "city") {
      return std::any_of(Names_.begin(), Names_.end(),
                         [&](const QString& name) { return Keep_.City(name); });
    }
    std::vector<QString> names = Names_;
    names.push_back(QString());
    for (const QString& code : Codes_) {
      for (const QString& name : names) {
        if (Keep_.Station(code.trimmed(), name)) return true;
      }
    }
    return false;
  }

  enum class TKind : uint8_t { Own, Place, State, Skipped };

  QByteArrayView Piece_;
  const TKeep& Keep_;
  std::vector<QByteArrayView> Open_;
  bool InState_ = false;
  qsizetype ChildBegin_ = 0;
  QByteArrayView ChildName_;
  TKind Kind_ = TKind::Skipped;
  size_t PlaceDepth_ = 0;
  qsizetype TextBegin_ = -1;
  QByteArrayView TextName_;
  std::vector<QString> Names_, Codes_;
  bool Unsure_ = false;
};

// The piece of the places a search keeps, from a country the scan was sure of: its start tag
// and own children, its places the search may keep, each state of such places with its own
// children, the end tags. Empty when it keeps none.
QByteArray KeptPiece(QByteArrayView piece, const TPieceScan& scan) {
  const auto append = [&](QByteArray& out, TSpan span) {
    out.append(piece.sliced(span.Begin, span.End - span.Begin));
  };
  const auto head = [&](QByteArray& out, const TPieceScan::TOwner& owner) {
    append(out, owner.StartTag);
    for (const TSpan& own : owner.Own) append(out, own);
  };
  bool any = !scan.Country.Places.empty();
  for (const TPieceScan::TOwner& state : scan.States) any = any || !state.Places.empty();
  if (!any) return {};
  QByteArray out;
  head(out, scan.Country);
  for (const TSpan& place : scan.Country.Places) append(out, place);
  for (const TPieceScan::TOwner& state : scan.States) {
    if (state.Places.empty()) continue;
    head(out, state);
    for (const TSpan& place : state.Places) append(out, place);
    append(out, state.EndTag);
  }
  append(out, scan.Country.EndTag);
  return out;
}

// The document's countries read on `threads` threads (this one among them), their places in the
// document's order, and what they leave of it read for its faults; none when a piece does not
// read, or the rest holds places the pieces missed.
std::optional<std::vector<TPlace>> ReadPieces(const QByteArray& document,
                                              const std::vector<TSpan>& countries,
                                              const TKeep& keep, int threads) {
  std::vector<std::vector<TPlace>> read(countries.size());
  const size_t jobs = countries.size() + 1;  // the countries, then the rest
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (size_t i; !failed && (i = next++) < jobs;) {
      try {
        if (i < countries.size()) {
          const TSpan span = countries[i];
          const QByteArray piece = QByteArray::fromRawData(document.constData() + span.Begin,
                                                           span.End - span.Begin);
          // Of a country surely well-formed, a search reads only the places it may keep,
          // unless they hold a station, whose zone may be any city's of the country.
          TPieceScan scan(piece, keep);
          if (keep.Filters() && scan.Run() && !scan.StationKept) {
            const QByteArray kept = KeptPiece(piece, scan);
            if (!kept.isEmpty()) read[i] = ReadPiece(kept, keep);
          } else {
            read[i] = ReadPiece(piece, keep);
          }
        } else if (!ReadWhole(SkeletonOf(document, countries), TKeep({})).empty()) {
          failed = true;
        }
      } catch (...) {
        failed = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  const int wanted = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), jobs));
  for (int t = 1; t < wanted; ++t) {
    // No more threads to be had (the system refuses one, or there is no memory for its state or
    // its place in the list): the others read the rest. Nothing may leave this loop by an
    // exception, which would destroy the helpers already started unjoined and end the program.
    try {
      helpers.emplace_back(work);
    } catch (...) {
      break;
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

// The most attributes one element may have: the data's have one or two. QXmlStreamReader
// compares each attribute with those before it, so that 200,000 on one element took a minute.
constexpr qsizetype kMostAttributes = 64;

// Refuses an element with more than kMostAttributes attributes, naming its line, before either
// reading reads it: a linear pass over the tags (comments, processing instructions, character
// data sections and declarations stepped over), counting each tag's '=' outside quoted values.
void RefuseCrowdedElements(QByteArrayView document) {
  const char* const data = document.data();
  const qsizetype size = document.size();
  const auto after = [&](QByteArrayView text, qsizetype from) {
    const qsizetype found = document.indexOf(text, from);
    return found < 0 ? size : found + text.size();
  };
  qsizetype pos = 0;
  while (pos < size) {
    const void* found = std::memchr(data + pos, '<', static_cast<size_t>(size - pos));
    if (found == nullptr) return;
    const qsizetype at = static_cast<const char*>(found) - data;
    const QByteArrayView rest = document.sliced(at);
    if (rest.startsWith("<!--")) {
      pos = after("-->", at + 4);
    } else if (rest.startsWith("<![CDATA[")) {
      pos = after("]]>", at + 9);
    } else if (rest.startsWith("<?")) {
      pos = after("?>", at + 2);
    } else if (rest.startsWith("<!") || rest.startsWith("</")) {
      pos = after(">", at + 2);
    } else {
      qsizetype attributes = 0;
      char quote = 0;
      qsizetype end = at + 1;
      for (; end < size; ++end) {
        const char c = data[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          ++attributes;
        } else if (c == '>' || c == '<') {
          break;
        }
      }
      if (attributes > kMostAttributes) {
        const qsizetype line = 1 + std::count(data, data + at, '\n');
        // Its name, as far as it is one of the data's (letters, digits, '_', '-', '.', ':').
        qsizetype nameEnd = at + 1;
        while (nameEnd < size && nameEnd - at <= 40 &&
               (std::isalnum(static_cast<unsigned char>(data[nameEnd])) != 0 ||
                std::strchr("_-.:", data[nameEnd]) != nullptr)) {
          ++nameEnd;
        }
        throw TPlaceDataError(
            QStringLiteral("line %1: an element <%2> with more than %3 attributes")
                .arg(line)
                .arg(QString::fromUtf8(document.sliced(at + 1, nameEnd - at - 1)))
                .arg(kMostAttributes)
                .toStdString());
      }
      pos = end;
    }
  }
}

// The length of the UTF-8 sequence at `at`, 0 when it is none (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
qsizetype Utf8SequenceAt(const unsigned char* data, qsizetype size, qsizetype at) {
  const unsigned char lead = data[at];
  if (lead < 0x80) return 1;
  qsizetype length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > size || data[at + 1] < low || data[at + 1] > high) return 0;
  for (qsizetype i = 2; i < length; ++i) {
    if (data[at + i] < 0x80 || data[at + i] > 0xBF) return 0;
  }
  return length;
}

// Refuses a document the reader would read as UTF-8 that holds bytes of no UTF-8 character, or
// a control character XML allows nowhere (all below U+0020 but tab, line feed and carriage
// return), naming its line: the reader names the line of the declaration for the one, and
// quotes the character unseen for the other.
void RefuseBytesOfNoCharacter(QByteArrayView document) {
  if (!IsUtf8Document(document)) return;
  // A document in UTF-16 without a byte-order mark is the reader's to tell.
  if (document.size() >= 2 && (document[0] == '\0' || document[1] == '\0')) return;
  const auto* data = reinterpret_cast<const unsigned char*>(document.data());
  const qsizetype size = document.size();
  const auto refuse = [&](qsizetype at, const char* what) {
    const qsizetype line = 1 + std::count(data, data + at, '\n');
    throw TPlaceDataError(QStringLiteral("line %1: %2 (0x%3)")
                              .arg(line)
                              .arg(QLatin1String(what))
                              .arg(QString::number(data[at], 16).rightJustified(2, u'0').toUpper())
                              .toStdString());
  };
  for (qsizetype at = 0; at < size;) {
    const unsigned char c = data[at];
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      refuse(at, "a control character XML does not allow");
    }
    // U+FFFE and U+FFFF, no characters either.
    if (c == 0xEF && at + 2 < size && data[at + 1] == 0xBF && data[at + 2] >= 0xBE) {
      refuse(at, "a character XML does not allow");
    }
    if (c < 0x80) {
      ++at;
      continue;
    }
    const qsizetype length = Utf8SequenceAt(data, size, at);
    if (length == 0) refuse(at, "a byte of no UTF-8 character");
    at += length;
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
  RefuseBytesOfNoCharacter(xml);
  keep.ThrowIfStopped();
  RefuseCrowdedElements(xml);
  keep.ThrowIfStopped();
  const int threads = ReadingThreads(reading.Threads);
  std::optional<std::vector<TPlace>> places;
  if (threads > 1) {
    if (const std::optional<std::vector<TSpan>> countries = TCountryScan(xml).Run()) {
      places = ReadPieces(xml, *countries, keep, threads);
    }
  }
  // A document the pieces cannot follow, or with a fault: its fault named at its own line.
  if (!places) places = ReadWhole(xml, keep);
  keep.ThrowIfStopped();
  return std::move(*places);
}

}  // namespace zenthra
