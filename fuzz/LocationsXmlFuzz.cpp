// SPDX-License-Identifier: MIT
// The location data's reader on any document: read in one pass (one thread) and in pieces (2
// and 4 threads), of every place and of the places a few searches find, it is refused by all
// of these readings with one same one-line message, or read by all of them: the same places in
// the same order with the same fields, and each search's answer among the places it kept that
// of the whole reading, with the same zone.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "places/PlaceDatabase.h"

namespace {

using zenthra::TPlace;
using zenthra::TPlaceDatabase;
using zenthra::TPlaceDataError;
using zenthra::TPlaceMatch;
using zenthra::TPlaceReading;
using zenthra::fuzz::Fail;
using zenthra::fuzz::Require;

// A reading's outcome: its places' fields, or its fault.
struct TOutcome {
  std::optional<TPlaceDatabase> Places;
  std::string Fault;
};

TOutcome Read(const QByteArray& xml, int threads, const std::optional<QString>& search) {
  TPlaceReading reading;
  reading.Threads = threads;
  reading.PlacesFitting = search;
  TOutcome outcome;
  try {
    outcome.Places.emplace(zenthra::ReadPlaceDatabase(xml, reading));
  } catch (const TPlaceDataError& error) {
    outcome.Fault = error.what();
    Require(!outcome.Fault.empty(), "a fault without a message");
    Require(outcome.Fault.find('\n') == std::string::npos &&
                outcome.Fault.find('\r') == std::string::npos,
            "a fault of more than one line: " + zenthra::fuzz::Escaped(outcome.Fault));
  } catch (const std::exception& error) {
    Fail(std::string("exception other than TPlaceDataError: ") + error.what());
  }
  return outcome;
}

std::string Record(const TPlace& p) {
  return (QString::number(static_cast<int>(p.Kind)) + u'|' + p.Name + u'|' + p.State + u'|' +
          p.Country + u'|' + p.Code + u'|' + QString::number(p.Latitude, 'g', 17) + u'|' +
          QString::number(p.Longitude, 'g', 17) + u'|' + p.Zone)
      .toStdString();
}

std::vector<std::string> Records(const TPlaceDatabase& database) {
  std::vector<std::string> records;
  for (const TPlace& place : database.Places()) records.push_back(Record(place));
  return records;
}

std::vector<std::string> Records(const std::vector<const TPlace*>& places) {
  std::vector<std::string> records;
  for (const TPlace* place : places) records.push_back(Record(*place));
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TOutcome whole = Read(xml, 1, std::nullopt);
  for (const int threads : {2, 4}) {
    const TOutcome split = Read(xml, threads, std::nullopt);
    Require(split.Fault == whole.Fault,
            "in pieces on " + std::to_string(threads) + " threads: '" +
                zenthra::fuzz::Escaped(split.Fault) + "', in one pass: '" +
                zenthra::fuzz::Escaped(whole.Fault) + "'");
    if (whole.Places) {
      Require(Records(*split.Places) == Records(*whole.Places),
              "the pieces on " + std::to_string(threads) + " threads read other places");
    }
  }
  // The searches: fixed texts, and the first place's name and label.
  std::vector<QString> searches = {QStringLiteral("Berlin"), QStringLiteral("EDDT"),
                                   QStringLiteral("a")};
  if (whole.Places && !whole.Places->Places().empty()) {
    const TPlace& first = whole.Places->Places().front();
    searches.push_back(first.Name);
    searches.push_back(zenthra::PlaceLabel(first));
  }
  for (const QString& search : searches) {
    for (const int threads : {1, 4}) {
      const TOutcome kept = Read(xml, threads, search);
      Require(kept.Fault == whole.Fault,
              "a search for '" + search.toStdString() + "' on " + std::to_string(threads) +
                  " threads: '" + zenthra::fuzz::Escaped(kept.Fault) + "', every place: '" +
                  zenthra::fuzz::Escaped(whole.Fault) + "'");
      if (!whole.Places) continue;
      const TPlaceMatch among = kept.Places->Find(search);
      const TPlaceMatch all = whole.Places->Find(search);
      Require(Records(among.Candidates) == Records(all.Candidates),
              "a search for '" + search.toStdString() + "' finds other places among those kept");
      Require((among.Place == nullptr) == (all.Place == nullptr) &&
                  (among.Place == nullptr || Record(*among.Place) == Record(*all.Place)),
              "a search for '" + search.toStdString() + "' names another place among those kept");
    }
  }
  return 0;
}
