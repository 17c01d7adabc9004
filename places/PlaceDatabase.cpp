// SPDX-License-Identifier: MIT
#include "places/PlaceDatabase.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "core/NumberText.h"
#include "places/LocationsXml.h"

namespace zenthra {

namespace {

const QString kCommaBlank = QStringLiteral(", ");

// What a search compares of a place: its folded name, state and country, and a station's
// folded code.
struct TFoldedPlace {
  QString Name;
  QString State;
  QString Country;
  QString Code;
};

// A text the completion compares with what has been typed, and the place it stands for.
struct TCompletionKey {
  QString Text;
  uint32_t Place = 0;
};

bool TextBefore(const TCompletionKey& a, const TCompletionKey& b) { return a.Text < b.Text; }

// Whether the city `folded` fits the folded text `wanted`: its name alone, or after ", " its
// state, its country, or its state and country.
bool Fits(QStringView wanted, const TFoldedPlace& folded) {
  if (folded.Name.isEmpty() || !wanted.startsWith(folded.Name)) return false;
  QStringView rest = wanted.sliced(folded.Name.size());
  if (rest.isEmpty()) return true;
  if (!rest.startsWith(u", ")) return false;
  rest = rest.sliced(2);
  if (rest == folded.Country) return true;
  if (folded.State.isEmpty()) return false;
  if (rest == folded.State) return true;
  return rest.size() == folded.State.size() + 2 + folded.Country.size() &&
         rest.startsWith(folded.State) && rest.sliced(folded.State.size()).startsWith(u", ") &&
         rest.endsWith(folded.Country);
}

// Whether a city's time zone is named after it (Paris in Europe/Paris, New York in
// America/New_York): the zone's last part, '_' read as a blank, folded as the name is.
bool NamesItsZone(const TPlace& place, const QString& foldedName) {
  QString last = place.Zone.section(QLatin1Char('/'), -1);
  last.replace(QLatin1Char('_'), QLatin1Char(' '));
  return !last.isEmpty() && FoldPlaceText(last) == foldedName;
}

// Degrees in fixed decimals, up to six, without trailing zeros; "." whatever the locale.
std::string DegreesText(double degrees) {
  char buffer[32];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 6);
  return FewestDecimals(std::string(buffer, written.ec == std::errc{} ? written.ptr : buffer), ".");
}

// What a file that is not a regular one is, for a message.
const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

// The bytes of the location file, copied into memory: a file changed while it is read gives
// the bytes read, never a signal, as a mapping of its pages would on a file cut short. Only a
// regular file is read (a FIFO would block, a device give bytes without end), opened without
// blocking, and at most kMostLocationsBytes of it; `stop`, when set and true, ends the reading.
QByteArray ReadLocationsFile(const QString& path, const std::atomic<bool>* stop) {
  const std::string name = path.toStdString();
  const QByteArray encoded = QFile::encodeName(path);
  const auto failed = [&](const std::string& why) {
    return TPlaceDataError("place search cannot read " + name + ": " + why);
  };
  struct stat info {};
  if (::stat(encoded.constData(), &info) != 0) {
    if (errno == ENOENT) {
      throw TPlaceDataError("place search needs libgweather-4-common: " + name + " is missing");
    }
    throw failed(std::strerror(errno));
  }
  const auto refuseUnlessRegular = [&] {
    if (!S_ISREG(info.st_mode)) {
      throw failed(std::string(KindOfFile(info.st_mode)) + ", not a regular file");
    }
  };
  refuseUnlessRegular();
  const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw failed(std::strerror(errno));
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } closer{fd};
  // The file opened may not be the one looked at: a link changed between the two.
  if (::fstat(fd, &info) != 0) throw failed(std::strerror(errno));
  refuseUnlessRegular();
  const std::string tooLarge = name + " is larger than " +
                               std::to_string(kMostLocationsBytes >> 20) +
                               " MB: not libgweather's location data";
  if (info.st_size > kMostLocationsBytes) throw TPlaceDataError(tooLarge);
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(info.st_size) + 1);
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw failed(std::strerror(errno));
    }
    if (got == 0) break;
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      throw TPlaceDataError("the reading was stopped");
    }
    // A file that grows while it is read is bounded as well.
    if (bytes.size() + got > kMostLocationsBytes) throw TPlaceDataError(tooLarge);
    bytes.append(chunk, static_cast<qsizetype>(got));
  }
  return bytes;
}

}  // namespace

struct TPlaceDatabase::TIndex {
  std::vector<TFoldedPlace> Folded;  // by the place's index
  // The completion's texts, sorted: each city's "name, state, country" (or "name, country"),
  // and "name, country" of a city in a state; each station's code.
  std::vector<TCompletionKey> Names;
  std::vector<TCompletionKey> Codes;
  std::vector<TCompletionKey> StationNames;  // as the cities' names, of the stations

  template <class Stop>
  void BuildCompletion(const std::vector<TPlace>& places, const Stop& stopIfAsked) {
    for (size_t i = 0; i < places.size(); ++i) {
      const TFoldedPlace& folded = Folded[i];
      const auto place = static_cast<uint32_t>(i);
      std::vector<TCompletionKey>* names = &Names;
      if (places[i].Kind == TPlaceKind::Station) {
        Codes.push_back({folded.Code, place});
        if (folded.Name.isEmpty()) continue;
        names = &StationNames;
      }
      const QString nameAndCountry = folded.Name + kCommaBlank + folded.Country;
      if (folded.State.isEmpty()) {
        names->push_back({nameAndCountry, place});
      } else {
        names->push_back(
            {folded.Name + kCommaBlank + folded.State + kCommaBlank + folded.Country, place});
        names->push_back({nameAndCountry, place});
      }
    }
    // Stable: the places of one text stay in the data's order.
    stopIfAsked();
    std::stable_sort(Names.begin(), Names.end(), TextBefore);
    stopIfAsked();
    std::stable_sort(Codes.begin(), Codes.end(), TextBefore);
    std::stable_sort(StationNames.begin(), StationNames.end(), TextBefore);
  }
};

QString LocationsPath() {
  const QByteArray named = qgetenv(kLocationsFileVariable);
  return named.isEmpty() ? QString::fromLatin1(kDebianLocationsPath) : QFile::decodeName(named);
}

TPlaceDatabase::TPlaceDatabase() : Index_(std::make_unique<TIndex>()) {}

TPlaceDatabase::TPlaceDatabase(std::vector<TPlace> places)
    : TPlaceDatabase(std::move(places), nullptr) {}

TPlaceDatabase::TPlaceDatabase(std::vector<TPlace> places, const std::atomic<bool>* stop)
    : TPlaceDatabase() {
  const auto stopIfAsked = [stop] {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
      throw TPlaceDataError("the reading was stopped");
    }
  };
  // The cities read so far by their folded name, and the stations' folded codes.
  QHash<QString, std::vector<uint32_t>> cities;
  QSet<QString> codes;
  cities.reserve(static_cast<qsizetype>(places.size()));
  // The places come state by state: a state's and a country's fold is formed once for all.
  QString state, country, foldedState, foldedCountry;
  Places_.reserve(places.size());
  Index_->Folded.reserve(places.size());
  for (TPlace& place : places) {
    if ((Places_.size() & 4095) == 0) stopIfAsked();
    if (place.State != state || foldedState.isNull()) {
      state = place.State;
      foldedState = FoldPlaceText(state);
    }
    if (place.Country != country || foldedCountry.isNull()) {
      country = place.Country;
      foldedCountry = FoldPlaceText(country);
    }
    TFoldedPlace folded{FoldPlaceText(place.Name), foldedState, foldedCountry, QString()};
    if (place.Kind == TPlaceKind::Station) {
      folded.Code = FoldPlaceText(place.Code);
      if (codes.contains(folded.Code)) continue;  // a station listed under two countries
      codes.insert(folded.Code);
    } else {
      std::vector<uint32_t>& named = cities[folded.Name];
      const std::vector<TFoldedPlace>& kept = Index_->Folded;
      if (std::any_of(named.begin(), named.end(), [&](uint32_t i) {
            return kept[i].State == folded.State && kept[i].Country == folded.Country;
          })) {
        continue;  // the same city listed twice
      }
      named.push_back(static_cast<uint32_t>(Places_.size()));
    }
    Places_.push_back(std::move(place));
    Index_->Folded.push_back(std::move(folded));
  }
  stopIfAsked();
  Index_->BuildCompletion(Places_, stopIfAsked);
}

TPlaceDatabase::TPlaceDatabase(TPlaceDatabase&&) noexcept = default;
TPlaceDatabase& TPlaceDatabase::operator=(TPlaceDatabase&&) noexcept = default;
TPlaceDatabase::~TPlaceDatabase() = default;

const std::vector<TPlace>& TPlaceDatabase::Places() const { return Places_; }

TPlaceMatch TPlaceDatabase::Find(const QString& text) const {
  TPlaceMatch match;
  const QString wanted = FoldPlaceText(text);
  if (wanted.isEmpty() || !Index_) return match;
  const std::vector<TFoldedPlace>& folded = Index_->Folded;
  // The places of a kind that `fits` takes, in the data's order, when none was found before;
  // the first alone when `firstOnly`.
  const auto addWhenNone = [&](TPlaceKind kind, bool firstOnly, const auto& fits) {
    if (!match.Candidates.empty()) return;
    for (size_t i = 0; i < Places_.size(); ++i) {
      if (Places_[i].Kind != kind || !fits(folded[i])) continue;
      match.Candidates.push_back(&Places_[i]);
      if (firstOnly) return;
    }
  };
  const auto fitsWanted = [&](const TFoldedPlace& place) { return Fits(wanted, place); };
  addWhenNone(TPlaceKind::City, false, fitsWanted);
  // Then a station: by its code or its label, the code before its name ("EDDT Berlin-Tegel,
  // Berlin, Germany"); by its name as a city's; by the first words of its name ("La Palma" of
  // "La Palma Airport").
  addWhenNone(TPlaceKind::Station, true, [&](const TFoldedPlace& station) {
    if (station.Code == wanted) return true;
    const QStringView view(wanted);
    return view.size() > station.Code.size() + 1 && view.startsWith(station.Code) &&
           view[station.Code.size()] == u' ' &&
           Fits(view.sliced(station.Code.size() + 1), station);
  });
  addWhenNone(TPlaceKind::Station, false, fitsWanted);
  addWhenNone(TPlaceKind::Station, false, [&](const TFoldedPlace& station) {
    const QString& name = station.Name;
    return name.size() > wanted.size() && name.startsWith(wanted) &&
           (name[wanted.size()] == u' ' || name[wanted.size()] == u',');
  });
  if (match.Candidates.size() == 1) {
    match.Place = match.Candidates.front();
    return match;
  }
  const TPlace* namesItsZone = nullptr;
  for (const TPlace* candidate : match.Candidates) {
    const auto i = static_cast<size_t>(candidate - Places_.data());
    if (!NamesItsZone(*candidate, folded[i].Name)) continue;
    if (namesItsZone != nullptr) return match;  // two of them: no choice
    namesItsZone = candidate;
  }
  match.Place = namesItsZone;
  return match;
}

std::vector<const TPlace*> TPlaceDatabase::Complete(const QString& typed, size_t most) const {
  std::vector<const TPlace*> offered;
  if (!Index_ || most == 0) return offered;
  const TIndex& index = *Index_;
  const QString wanted = FoldPlaceText(typed);
  std::vector<bool> taken(Places_.size());
  const auto offer = [&](const std::vector<TCompletionKey>& keys) {
    auto key = std::lower_bound(keys.begin(), keys.end(), wanted,
                                [](const TCompletionKey& k, const QString& w) { return k.Text < w; });
    for (; key != keys.end() && offered.size() < most && key->Text.startsWith(wanted); ++key) {
      if (taken[key->Place]) continue;
      taken[key->Place] = true;
      offered.push_back(&Places_[key->Place]);
    }
  };
  offer(index.Names);
  offer(index.Codes);
  offer(index.StationNames);
  return offered;
}

TPlaceDatabase ReadPlaceDatabase(const QByteArray& xml, const TPlaceReading& reading) {
  return TPlaceDatabase(ReadLocationsXml(xml, reading), reading.Stop);
}

TPlaceDatabase LoadPlaceDatabase(const QString& path, const TPlaceReading& reading) {
  const std::string name = path.toStdString();
  QByteArray xml;
  try {
    xml = ReadLocationsFile(path, reading.Stop);
  } catch (const std::bad_alloc&) {
    throw TPlaceDataError("place search cannot read " + name + ": not enough memory");
  }
  try {
    return ReadPlaceDatabase(xml, reading);
  } catch (const TPlaceDataError& error) {
    if (reading.Stop != nullptr && reading.Stop->load()) throw;
    throw TPlaceDataError(name + " is not libgweather's location data: " + error.what());
  } catch (const std::bad_alloc&) {
    throw TPlaceDataError("place search cannot read " + name + ": not enough memory");
  }
}

QString PlaceQueryText(const TPlace& place) {
  if (place.Kind == TPlaceKind::Station) return place.Code;
  QString text = place.Name;
  if (!place.State.isEmpty()) text += kCommaBlank + place.State;
  if (!place.Country.isEmpty()) text += kCommaBlank + place.Country;
  return text;
}

QString PlaceLabel(const TPlace& place) {
  if (place.Kind == TPlaceKind::City) return PlaceQueryText(place);
  TPlace named = place;
  named.Kind = TPlaceKind::City;
  return place.Code + u' ' + PlaceQueryText(named);
}

std::string PlaceCoordinatesText(const TPlace& place) {
  return DegreesText(place.Latitude) + "," + DegreesText(place.Longitude);
}

}  // namespace zenthra
