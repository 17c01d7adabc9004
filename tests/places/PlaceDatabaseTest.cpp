// SPDX-License-Identifier: MIT
// The place database over a small file in the form of libgweather's Locations.xml
// (tests/places/Locations.xml), and over the installed file where there is one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <cmath>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "places/PlaceDatabase.h"

#ifndef ZENTHRA_SOURCE_DIR
#error "ZENTHRA_SOURCE_DIR must name the source folder"
#endif

namespace zenthra {
namespace {

// Runs the place database over a small fixture document: reading it on one or several threads,
// whole or cut down to one search, then finding, completing and labelling places. The tests
// compare places mostly as text, Label for the name a place is shown by and Records for all its
// fields, so a failure prints something readable. Many of them share the one database that
// Fixture() keeps, while those that compare readings parse the XML again. The InstalledLocations
// tests repeat some of the checks on the system's own file and are skipped where it is absent.
const QString kFixturePath = QStringLiteral(ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml");

// A file that cannot be opened fails the running test, but the function still returns, with an
// empty array: ASSERT_TRUE cannot stand in a function that returns a value.
QByteArray FixtureXml() {
  QFile file(kFixturePath);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kFixturePath.toStdString();
  return file.readAll();
}

// A reading on `threads` threads, of the cities `fitting` can find or of every place.
TPlaceReading Reading(int threads, std::optional<QString> fitting = std::nullopt) {
  TPlaceReading reading;
  reading.Threads = threads;
  reading.PlacesFitting = std::move(fitting);
  return reading;
}

// The fixture read in pieces on several threads, as a front end reads the data.
const TPlaceDatabase& Fixture() {
  // Built on the first call and then shared. A function-local static lasts until the program ends,
  // so the pointers that Find gives into it can be compared by address in any test.
  static const TPlaceDatabase database = ReadPlaceDatabase(FixtureXml(), Reading(4));
  return database;
}

// A null pointer, which Find gives when it settles on no one place, becomes "(none)", so that a
// table of cases can state this outcome as text like the others.
std::string Label(const TPlace* place) {
  return place == nullptr ? "(none)" : PlaceLabel(*place).toStdString();
}

// Keeps the order given, so a comparison with a written list also checks the order of candidates
// and completions.
std::vector<std::string> Labels(const std::vector<const TPlace*>& places) {
  std::vector<std::string> labels;
  for (const TPlace* place : places) labels.push_back(Label(place));
  return labels;
}

std::vector<std::string> Labels(const TPlaceDatabase& database) {
  std::vector<std::string> labels;
  for (const TPlace& place : database.Places()) labels.push_back(Label(&place));
  return labels;
}

// Every field of every place, for comparing two readings.
std::vector<std::string> Records(const TPlaceDatabase& database) {
  std::vector<std::string> records;
  for (const TPlace& p : database.Places()) {
    // With 17 significant digits any two different doubles get different texts, so a coordinate
    // that is off in its last bit already makes two records differ.
    records.push_back((QString::number(static_cast<int>(p.Kind)) + u'|' + p.Name + u'|' + p.State +
                       u'|' + p.Country + u'|' + p.Code + u'|' +
                       QString::number(p.Latitude, 'g', 17) + u'|' +
                       QString::number(p.Longitude, 'g', 17) + u'|' + p.Zone)
                          .toStdString());
  }
  return records;
}

// Returns a reference into the database's own vector, so the database must outlive it. The label
// has to match whole, accents and case included. An unknown label throws, which GoogleTest reports
// as a failure of the running test, instead of reading past the end of the vector.
const TPlace& PlaceLabelled(const TPlaceDatabase& database, const std::string& label) {
  const std::vector<TPlace>& places = database.Places();
  const auto found = std::find_if(places.begin(), places.end(),
                                  [&](const TPlace& p) { return Label(&p) == label; });
  if (found == places.end()) throw std::runtime_error("no place " + label);
  return *found;
}

// Folding brings different spellings to one form in which they can be compared. Blanks at the ends
// go, a run of them becomes one, and a comma loses the blank before it and gets one after it if
// text follows: " São  Paulo ,BRAZIL" becomes "sao paulo, brazil", while "Berlin ," ends as
// "berlin," with nothing behind the comma.
TEST(FoldPlaceText, IgnoresCaseAccentsAndBlanks) {
  struct Case {
    const char16_t* text;
    const char16_t* folded;
  };
  const Case cases[] = {
      {u" São  Paulo ,BRAZIL", u"sao paulo, brazil"},
      {u"Zürich", u"zurich"},
      {u"ZÜRICH", u"zurich"},                   // the capital's mark goes too
      {u"Zu\u0308rich", u"zurich"},             // a decomposed ü as a composed one
      {u"Eirunepé", u"eirunepe"},
      {u"Tromsø", u"tromso"},                   // letters NFD keeps whole
      {u"ŁÓDŹ", u"lodz"},
      {u"Großenhain", u"grossenhain"},
      {u"Ærøskøbing", u"aeroskobing"},
      {u"Þórshöfn", u"thorshofn"},
      {u"Waiki\u2018i", u"waiki'i"},            // the ʻokina's stand-in as the keyboard's '
      {u"Berlin,Germany", u"berlin, germany"},
      {u"Berlin ,", u"berlin,"},
      {u"\t", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldPlaceText(QString::fromUtf16(c.text)), QString::fromUtf16(c.folded))
        << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(PlaceDatabase, ReadsThePlacesInTheDatasOrder) {
  // A second Évreux in France and Switzerland's listing of France's LFSB are left out, and so is
  // São Bernardo do Campo with its longitude of -565 degrees.
  const std::vector<std::string> want = {
      "LFSB Bale-Mulhouse, France",
      "Évreux, France",
      "Paris, France",
      "EDDM Munich, Bavaria, Germany",
      "Munich, Bavaria, Germany",
      "EDDT Berlin-Tegel, Berlin, Germany",
      "Berlin, Berlin, Germany",
      "Enna, Italy",
      "ENNA Banak, Norway",
      "Tromsø, Norway",
      "Bern, Switzerland",
      "Zürich, Switzerland",
      "GCLA La Palma Airport, Spain",
      "LEVS Madrid Airport, Cuatro Vientos, Spain",
      "Las Palmas, Spain",
      "Madrid, Spain",
      "Kathmandu, Nepal",
      "KPHX Phoenix, Phoenix Sky Harbor International Airport, Arizona, United States",
      "Phoenix, Arizona, United States",
      "Tucson, Arizona, United States",
      "KSPI Springfield, Abraham Lincoln Capital Airport, Illinois, United States",
      "Paris, Illinois, United States",
      "Springfield, Illinois, United States",
      "Springfield, Massachusetts, United States",
      "Berlin, New Hampshire, United States",
      "Eirunepé, Amazonas, Brazil",
      "Manaus, Amazonas, Brazil",
      "São Paulo, São Paulo, Brazil",
  };
  EXPECT_EQ(Labels(Fixture()), want);
  const TPlace& berlin = PlaceLabelled(Fixture(), "Berlin, Berlin, Germany");
  EXPECT_EQ(berlin.Kind, TPlaceKind::City);
  EXPECT_EQ(berlin.Latitude, 52.516667);
  EXPECT_EQ(berlin.Longitude, 13.4);
  const TPlace& tegel = PlaceLabelled(Fixture(), "EDDT Berlin-Tegel, Berlin, Germany");
  EXPECT_EQ(tegel.Kind, TPlaceKind::Station);
  EXPECT_EQ(tegel.Code, "EDDT");
  EXPECT_EQ(tegel.Name, "Berlin-Tegel");
  EXPECT_EQ(tegel.State, "Berlin");
  EXPECT_EQ(tegel.Country, "Germany");
  const TPlace& saoPaulo = PlaceLabelled(Fixture(), "São Paulo, São Paulo, Brazil");
  EXPECT_EQ(saoPaulo.Latitude, -23.533333);  // south and west negative, as the data has them
  EXPECT_EQ(saoPaulo.Longitude, -46.616667);
}

TEST(PlaceDatabase, EachPlaceTakesTheNearestZoneTheDataGives) {
  struct Case {
    const char* label;
    const char* zone;
    const char* why;
  };
  const Case cases[] = {
      {"Eirunepé, Amazonas, Brazil", "America/Eirunepe", "its own before its state's"},
      {"Manaus, Amazonas, Brazil", "America/Manaus", "its state's before its country's"},
      {"Berlin, Berlin, Germany", "Europe/Berlin", "a state without one: its country's"},
      {"Paris, France", "Europe/Paris", "a city under its country"},
      {"EDDT Berlin-Tegel, Berlin, Germany", "Europe/Berlin", "a station as a city"},
      {"KSPI Springfield, Abraham Lincoln Capital Airport, Illinois, United States",
       "America/Chicago", "a station in its state's zone"},
      {"Kathmandu, Nepal", "Asia/Kathmandu", "no hint: the country's one zone"},
      {"Phoenix, Arizona, United States", "America/Phoenix", "its own in a state of none"},
      {"KPHX Phoenix, Phoenix Sky Harbor International Airport, Arizona, United States",
       "America/Phoenix", "a station without any: the nearest city's of its country"},
      {"Tucson, Arizona, United States", "", "a city without any keeps none"},
      {"GCLA La Palma Airport, Spain", "Atlantic/Canary",
       "a station on an island: its nearest city's, not its country's hint"},
      {"LEVS Madrid Airport, Cuatro Vientos, Spain", "Europe/Madrid",
       "a station on the mainland: its nearest city's, the country's hint"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceLabelled(Fixture(), c.label).Zone.toStdString(), c.zone) << c.why;
  }
}

TEST(PlaceDatabase, FindsAPlaceByItsNameStateCountryOrCode) {
  struct Case {
    const char16_t* text;
    const char* found;  // "(none)": no one place
    size_t candidates;
    const char* why;
  };
  const Case cases[] = {
      {u"Munich", "Munich, Bavaria, Germany", 1, "a name"},
      {u"munich", "Munich, Bavaria, Germany", 1, "case does not count"},
      {u"Berlin, Germany", "Berlin, Berlin, Germany", 1, "with the country"},
      {u"Springfield, Illinois", "Springfield, Illinois, United States", 1, "with the state"},
      {u" springfield ,  ILLINOIS,united states ", "Springfield, Illinois, United States", 1,
       "with both, blanks not counting"},
      {u"Springfield", "(none)", 2, "two cities of one name, neither in a zone of its name"},
      {u"Springfield, United States", "(none)", 2, "still two"},
      {u"Springfield, IL", "(none)", 0, "the data has no abbreviations of states"},
      {u"Springfield, Ohio", "(none)", 0, "no such state"},
      {u"Berlin", "Berlin, Berlin, Germany", 2, "of two, the one its zone is named after"},
      {u"Paris", "Paris, France", 2, "the same in a country without states"},
      {u"Berlin, New Hampshire", "Berlin, New Hampshire, United States", 1, "the other Berlin"},
      {u"Zurich", "Zürich, Switzerland", 1, "accents do not count"},
      {u"sao paulo", "São Paulo, São Paulo, Brazil", 1, "nor their case"},
      {u"TROMSO", "Tromsø, Norway", 1, "a letter without a decomposition"},
      {u"Évreux", "Évreux, France", 1, "a city listed twice is one"},
      {u"EDDT", "EDDT Berlin-Tegel, Berlin, Germany", 1, "a station's ICAO code"},
      {u"eddt", "EDDT Berlin-Tegel, Berlin, Germany", 1, "in any case"},
      {u"LFSB", "LFSB Bale-Mulhouse, France", 1, "a code two countries list: the first"},
      {u"Enna", "Enna, Italy", 1, "cities first: the city Enna hides the station ENNA"},
      {u"Berlin-Tegel", "EDDT Berlin-Tegel, Berlin, Germany", 1, "a station's name"},
      {u"berlin-tegel, germany", "EDDT Berlin-Tegel, Berlin, Germany", 1, "with its country"},
      {u"La Palma", "GCLA La Palma Airport, Spain", 1, "the first words of a station's name"},
      {u"La Palma Airport, Spain", "GCLA La Palma Airport, Spain", 1, "all of them"},
      {u"Madrid Airport", "LEVS Madrid Airport, Cuatro Vientos, Spain", 1,
       "a station's name before its comma"},
      {u"La Pal", "(none)", 0, "but not part of a word"},
      {u"Tucson", "Tucson, Arizona, United States", 1, "a city without a zone"},
      {u"Xyz", "(none)", 0, "an unknown name"},
      {u"Germany", "(none)", 0, "a country is no place"},
      {u"", "(none)", 0, "nothing"},
      {u" , ", "(none)", 0, "a comma alone"},
  };
  for (const Case& c : cases) {
    const TPlaceMatch match = Fixture().Find(QString::fromUtf16(c.text));
    EXPECT_EQ(Label(match.Place), c.found) << c.why;
    EXPECT_EQ(match.Candidates.size(), c.candidates) << c.why;
    if (match.Place != nullptr) {
      EXPECT_NE(std::find(match.Candidates.begin(), match.Candidates.end(), match.Place),
                match.Candidates.end())
          << c.why;
    }
  }
  // The candidates of a name, in the data's order.
  EXPECT_EQ(Labels(Fixture().Find(QStringLiteral("Springfield")).Candidates),
            (std::vector<std::string>{"Springfield, Illinois, United States",
                                      "Springfield, Massachusetts, United States"}));
}

TEST(PlaceDatabase, EachPlacesQueryTextFindsIt) {
  for (const TPlace& place : Fixture().Places()) {
    const TPlaceMatch match = Fixture().Find(PlaceQueryText(place));
    if (place.Code == "ENNA") {
      EXPECT_EQ(Label(match.Place), "Enna, Italy");  // the one code a city's name hides
    } else {
      EXPECT_EQ(match.Place, &place) << PlaceQueryText(place).toStdString();
    }
    // The label a list shows names the place too, a station's as well as a city's.
    EXPECT_EQ(Fixture().Find(PlaceLabel(place)).Place, &place) << Label(&place);
  }
  EXPECT_EQ(Label(Fixture().Find(QStringLiteral(" enna  banak ,NORWAY")).Place),
            "ENNA Banak, Norway");
  EXPECT_EQ(Fixture().Find(QStringLiteral("EDDT Berlin-Tegel, Bavaria")).Place, nullptr)
      << "a label with another state";
}

TEST(PlaceDatabase, CompletesTheFirstLettersTyped) {
  struct Case {
    const char16_t* typed;
    size_t most;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {u"ber", 10,
       {"Berlin, Berlin, Germany", "Berlin, New Hampshire, United States", "Bern, Switzerland",
        "EDDT Berlin-Tegel, Berlin, Germany"}},
      {u"ber", 2, {"Berlin, Berlin, Germany", "Berlin, New Hampshire, United States"}},
      {u"Berlin, G", 10, {"Berlin, Berlin, Germany"}},
      {u"Springfield, M", 10, {"Springfield, Massachusetts, United States"}},
      {u"zu", 10, {"Zürich, Switzerland"}},
      {u"SÃO", 10, {"São Paulo, São Paulo, Brazil"}},
      {u"ED", 10, {"EDDM Munich, Bavaria, Germany", "EDDT Berlin-Tegel, Berlin, Germany"}},
      {u"la p", 10, {"GCLA La Palma Airport, Spain"}},  // a station's name, as a city's
      {u"mad", 10, {"Madrid, Spain", "LEVS Madrid Airport, Cuatro Vientos, Spain"}},
      {u"e", 4,
       {"Eirunepé, Amazonas, Brazil", "Enna, Italy", "Évreux, France",
        "EDDM Munich, Bavaria, Germany"}},
      {u"xyz", 10, {}},
      {u"ber", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Labels(Fixture().Complete(QString::fromUtf16(c.typed), c.most)), c.offered)
        << QString::fromUtf16(c.typed).toStdString() << ", at most " << c.most;
  }
  EXPECT_EQ(Fixture().Complete(QString()).size(), Fixture().Places().size())
      << "nothing typed begins every text";
}

// The number of threads must not show in the result. Whole records are compared, since a zone or a
// coordinate could differ while the labels still agree.
TEST(PlaceDatabase, ReadingInPiecesGivesWhatOnePassGives) {
  const QByteArray xml = FixtureXml();
  for (const int threads : {2, 3, 8}) {
    EXPECT_EQ(Records(ReadPlaceDatabase(xml, Reading(threads))),
              Records(ReadPlaceDatabase(xml, Reading(1))))
        << threads << " threads";
  }
  // A document the pieces cannot follow is read in one pass, to the same places.
  QByteArray declaring = xml;
  // These replacements build a document that declares an entity of its own and uses it in Tromsø's
  // name. A piece parsed apart from the declaration could not resolve it. The encoding is dropped
  // from the first line too, which leaves UTF-8, XML's default. QByteArray::replace leaves the
  // text as it is where a pattern does not occur, so the patterns must follow the fixture's
  // wording whenever that changes.
  declaring.replace("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version=\"1.0\"?>");
  declaring.replace("<!DOCTYPE gweather SYSTEM \"locations.dtd\">",
                        "<!DOCTYPE gweather [ <!ENTITY oslash \"&#248;\"> ]>");
  declaring.replace("Troms&#248;", "Troms&oslash;");
  // The declared entity stands for the same character as the reference it replaces, so the records
  // must equal those of the unchanged document.
  EXPECT_EQ(Records(ReadPlaceDatabase(declaring, Reading(4))),
            Records(ReadPlaceDatabase(xml, Reading(1))))
      << "an entity the document declares";
}

TEST(PlaceDatabase, ReadsOnlyThePlacesASearchCanFind) {
  struct Case {
    const char16_t* text;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {u"Springfield, Illinois",
       {"Springfield, Illinois, United States", "Springfield, Massachusetts, United States"}},
      {u"berlin", {"Berlin, Berlin, Germany", "Berlin, New Hampshire, United States"}},
      {u"Zurich", {"Zürich, Switzerland"}},
      {u"tromso", {"Tromsø, Norway"}},  // written with a reference in the file
      // A station with the zone of the nearest city of its country, which is not kept.
      {u"EDDT", {"EDDT Berlin-Tegel, Berlin, Germany"}},
      {u"kphx", {"KPHX Phoenix, Phoenix Sky Harbor International Airport, Arizona, United States"}},
      {u"GCLA", {"GCLA La Palma Airport, Spain"}},
      {u"Enna", {"Enna, Italy", "ENNA Banak, Norway"}},
      {u"la palma", {"GCLA La Palma Airport, Spain"}},
      {u"Xyz", {}},
  };
  const QByteArray xml = FixtureXml();
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    for (const int threads : {1, 4}) {
      const TPlaceDatabase kept = ReadPlaceDatabase(xml, Reading(threads, text));
      EXPECT_EQ(Labels(kept), c.kept) << text.toStdString() << ", " << threads << " threads";
      // What the search finds among them is what it finds among every place, with its zone.
      const TPlaceMatch among = kept.Find(text);
      const TPlaceMatch all = Fixture().Find(text);
      EXPECT_EQ(Label(among.Place), Label(all.Place)) << text.toStdString();
      EXPECT_EQ(Labels(among.Candidates), Labels(all.Candidates)) << text.toStdString();
      if (among.Place != nullptr && all.Place != nullptr) {
        EXPECT_EQ(among.Place->Zone, all.Place->Zone) << text.toStdString();
      }
    }
  }
}

TEST(PlaceDatabase, ALocationFileThatCannotBeReadIsAnErrorNamingIt) {
  // Turns the outcome of a load into text: the message of a TPlaceDataError, or "(no error)" if
  // nothing is thrown, which then shows up in the failed comparison. An exception of another type
  // passes through and fails the test. The parameter is generic so that every lambda below fits.
  const auto messageOf = [](const auto& load) -> std::string {
    try {
      load();
    } catch (const TPlaceDataError& error) {
      return error.what();
    }
    return "(no error)";
  };
  // A missing file has a message of its own that names the package which brings it, unlike a file
  // that is there but cannot be read.
  EXPECT_EQ(messageOf([] { LoadPlaceDatabase(QStringLiteral("/nonexistent/Locations.xml")); }),
            "place search needs libgweather-4-common: /nonexistent/Locations.xml is missing");
  // A folder exists but cannot be opened as a file. This gives a read failure without changing
  // permissions, which would not stop a test run as root.
  const std::string folder = std::filesystem::temp_directory_path().string();
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // that the message begins with this text. What follows the colon is not compared.
  EXPECT_EQ(messageOf([&] { LoadPlaceDatabase(QString::fromStdString(folder)); })
                .rfind("place search cannot read " + folder + ": ", 0),
            0U);

  struct Case {
    const char* xml;
    const char* fault;
  };
  const Case cases[] = {
      {"", "line 1, column 0: Premature end of document."},
      {"<gweather><region><country><_name>A</_name></region></gweather>",
       "line 1, column 52: Opening and ending tag mismatch."},
      {"<gweather>\n<region>\n", "line 3, column 0: Premature end of document."},
      {"<locations/>", "line 1, column 12: the root element is <locations>, where libgweather's "
                       "location data has <gweather>"},
  };
  for (const Case& c : cases) {
    // The message must be the same on four threads as on one: positions count from the start of
    // the whole document, not from the start of a piece.
    for (const int threads : {1, 4}) {
      EXPECT_EQ(messageOf([&] { ReadPlaceDatabase(c.xml, Reading(threads)); }), c.fault)
          << c.xml << ", " << threads << " threads";
    }
  }
  // Through the file, the message names it.
  const std::string path = folder + "/zenthra-broken-locations.xml";
  {
    // The block ends the life of the QFile, which closes it and writes out what it still buffers.
    // Without it the load below could find the file empty.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<gweather>\n<region>\n");
  }
  // The third document of the table again, with the same fault, now behind the path.
  EXPECT_EQ(messageOf([&] { LoadPlaceDatabase(QString::fromStdString(path)); }),
            path + " is not libgweather's location data: line 3, column 0: Premature end of "
                   "document.");
  std::filesystem::remove(path);
}

// A scratch folder of the test's own, removed after it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zenthra-places-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    Path_ = pattern;
  }
  ~ScratchFolder() { std::filesystem::remove_all(Path_); }
  std::string operator/(const char* name) const { return (Path_ / name).string(); }

 private:
  std::filesystem::path Path_;
};

std::string LoadMessage(const std::string& path) {
  try {
    LoadPlaceDatabase(QString::fromStdString(path));
  } catch (const TPlaceDataError& error) {
    return error.what();
  }
  return "(no error)";
}

// Only a regular file is read, without blocking and up to 64 MB; a link to one is followed.
TEST(PlaceDatabase, OnlyARegularFileOfBoundedSizeIsRead) {
  const ScratchFolder folder;
  const std::string fifo = folder / "fifo.xml", zero = folder / "zero.xml",
                    dangling = folder / "dangling.xml", large = folder / "large.xml",
                    linked = folder / "linked.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", zero);
  std::filesystem::create_symlink(folder / "none.xml", dangling);
  std::filesystem::create_symlink(kFixturePath.toStdString(), linked);
  {
    // Sparse: 64 MB and one byte, of which nothing is written.
    std::ofstream file(large);
    file.seekp((64 << 20));
    file.put('<');
  }
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {fifo, "place search cannot read " + fifo + ": a FIFO, not a regular file"},
      {zero, "place search cannot read " + zero + ": a device, not a regular file"},
      {"/dev/urandom", "place search cannot read /dev/urandom: a device, not a regular file"},
      {dangling, "place search needs libgweather-4-common: " + dangling + " is missing"},
      {large, large + " is larger than 64 MB: not libgweather's location data"},
      {linked, "(no error)"},
  };
  for (const Case& c : cases) {
    // A reading that blocks is set free by a writer that comes and goes, so that it fails.
    auto load = std::async(std::launch::async, [&] { return LoadMessage(c.path); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " blocks";
      const int writer = open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    EXPECT_EQ(load.get(), c.message);
  }
}

// A file cut short and written again while it is read gives its places or a fault, never a
// signal (as a mapping of its pages gives, SIGBUS).
TEST(PlaceDatabase, AFileChangedWhileItIsReadGivesItsPlacesOrAFault) {
  const ScratchFolder folder;
  const std::string path = folder / "changing.xml";
  // The fixture's countries many times over: a file that takes a while to read.
  QByteArray xml = FixtureXml();
  const qsizetype first = xml.indexOf("<region>"), last = xml.lastIndexOf("</region>") + 9;
  const QByteArray regions = xml.mid(first, last - first);
  QByteArray many = xml.left(first);
  for (int i = 0; i < 400; ++i) many += regions;
  many += xml.mid(last);
  const auto write = [&](qsizetype size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(many.constData(), size);
  };
  write(many.size());
  std::atomic<bool> done{false};
  std::thread changer([&] {
    for (int round = 0; !done; ++round) {
      std::filesystem::resize_file(path, round % 2 == 0 ? 0 : many.size() / 3);
      write(many.size());
    }
  });
  int read = 0, faults = 0;
  for (int i = 0; i < 30; ++i) {
    try {
      EXPECT_GT(LoadPlaceDatabase(QString::fromStdString(path)).Places().size(), 0U);
      ++read;
    } catch (const TPlaceDataError& error) {
      ++faults;
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
  done = true;
  changer.join();
  EXPECT_EQ(read + faults, 30);
  RecordProperty("read", read);
  RecordProperty("faults", faults);
}

// A country of many cities, each in a zone of its own, and as many stations without one, at
// points of a fixed pseudo-random sequence: each station takes its nearest city's zone, in a
// time that grows as n log n (comparing each station with each city took minutes).
TEST(PlaceDatabase, EachStationOfALargeCountryTakesItsNearestCitysZoneAtOnce) {
  constexpr int kCities = 20000, kStations = 20000;
  uint64_t state = 12345;
  const auto next = [&](double low, double high) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  QByteArray xml = "<gweather format=\"1.0\"><region><country><_name>Testland</_name>\n";
  std::vector<std::pair<double, double>> cities, stations;
  for (int i = 0; i < kCities; ++i) {
    // Every tenth city at the point of another: the first in the data's order gives the zone.
    const auto at = i % 10 == 9 ? cities[static_cast<size_t>(i / 2)]
                                : std::pair{next(-89, 89), next(-180, 180)};
    cities.push_back(at);
    xml += QStringLiteral("<city><name>C%1</name><coordinates>%2 %3</coordinates>"
                          "<tz-hint>Test/C%1</tz-hint></city>\n")
               .arg(i)
               .arg(at.first, 0, 'f', 6)
               .arg(at.second, 0, 'f', 6)
               .toUtf8();
  }
  for (int i = 0; i < kStations; ++i) {
    const std::pair at{next(-90, 90), next(-180, 180)};
    stations.push_back(at);
    xml += QStringLiteral("<location><code>S%1</code><coordinates>%2 %3</coordinates></location>\n")
               .arg(i)
               .arg(at.first, 0, 'f', 6)
               .arg(at.second, 0, 'f', 6)
               .toUtf8();
  }
  xml += "</country></region></gweather>\n";
  QElapsedTimer timer;
  timer.start();
  const TPlaceDatabase database = ReadPlaceDatabase(xml, Reading(1));
  RecordProperty("read_ms", std::to_string(timer.elapsed()));
  EXPECT_LT(timer.elapsed(), 5000);
  // The coordinates as the file writes them, to six decimals.
  std::vector<const TPlace*> cityPlaces, stationPlaces;
  for (const TPlace& place : database.Places()) {
    (place.Kind == TPlaceKind::City ? cityPlaces : stationPlaces).push_back(&place);
  }
  ASSERT_EQ(stationPlaces.size(), static_cast<size_t>(kStations));
  const auto angle = [](const TPlace& a, const TPlace& b) {
    const double rad = M_PI / 180, lat1 = a.Latitude * rad, lat2 = b.Latitude * rad;
    const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                     std::cos(lat1) * std::cos(lat2) *
                         std::pow(std::sin((b.Longitude - a.Longitude) * rad / 2), 2);
    return 2 * std::asin(std::sqrt(std::min(1.0, h)));
  };
  for (size_t s = 0; s < stationPlaces.size(); s += 97) {
    const TPlace& station = *stationPlaces[s];
    const TPlace* nearest = nullptr;
    for (const TPlace* city : cityPlaces) {
      if (nearest == nullptr || angle(station, *city) < angle(station, *nearest)) nearest = city;
    }
    // Within the formulas' rounding, the nearest city's zone.
    const TPlace& taken = **std::find_if(cityPlaces.begin(), cityPlaces.end(),
                                         [&](const TPlace* c) { return c->Zone == station.Zone; });
    EXPECT_NEAR(angle(station, taken), angle(station, *nearest), 1e-12)
        << station.Code.toStdString();
    if (taken.Latitude == nearest->Latitude && taken.Longitude == nearest->Longitude) {
      EXPECT_EQ(&taken, nearest) << "of cities at one point, the first";
    }
  }
}

// An element of 200,000 attributes is refused with its line, at once by either reading (the
// XML reader's own check of their names took a minute).
TEST(PlaceDatabase, AnElementOfTooManyAttributesIsRefusedWithItsLine) {
  QByteArray xml = "<gweather format=\"1.0\">\n<region><country><_name>A</_name>\n<city";
  for (int i = 0; i < 200000; ++i) xml += " a" + QByteArray::number(i) + "=\"\"";
  xml += "><name>B</name><coordinates>1 2</coordinates></city></country></region></gweather>";
  for (const int threads : {1, 4}) {
    QElapsedTimer timer;
    timer.start();
    try {
      ReadPlaceDatabase(xml, Reading(threads));
      ADD_FAILURE() << "read";
    } catch (const TPlaceDataError& error) {
      EXPECT_STREQ(error.what(), "line 3: an element <city> with more than 64 attributes");
    }
    EXPECT_LT(timer.elapsed(), 2000) << threads << " threads";
  }
  // 64 of them are read.
  QByteArray some = "<gweather><region><country><_name>A</_name><city";
  for (int i = 0; i < 64; ++i) some += " a" + QByteArray::number(i) + "='='";
  some += "><name>B</name><coordinates>1 2</coordinates></city></country></region></gweather>";
  EXPECT_EQ(ReadPlaceDatabase(some, Reading(1)).Places().size(), 1U);
}

// The tests' location file with one fault (tests/places/Locations-*.xml): refused with the same
// message, or read to the same places, by every reading: in one pass or in pieces on any number
// of threads, of every place or of those one search finds, wherever the fault lies.
TEST(PlaceDatabase, AFaultyFileIsRefusedOrReadAlikeByEveryReading) {
  struct Case {
    const char* file;
    const char* fault;  // "": read
  };
  const Case cases[] = {
      {"Locations-invalid-utf8.xml", "line 288: a byte of no UTF-8 character (0xC3)"},
      {"Locations-control-byte.xml", "line 189: a control character XML does not allow (0x01)"},
      {"Locations-nul-between-children.xml",
       "line 27: a control character XML does not allow (0x00)"},
      {"Locations-tag-mismatch.xml", "line 135, column 53: Opening and ending tag mismatch."},
      {"Locations-undeclared-entity.xml", ""},
      {"Locations-bad-coordinates.xml", ""},
  };
  const std::optional<QString> searches[] = {std::nullopt,
                                             QStringLiteral("Berlin"),
                                             QStringLiteral("EDDT"),
                                             QStringLiteral("Zurich"),
                                             QStringLiteral("Manaus"),
                                             QStringLiteral("Xyz")};
  for (const Case& c : cases) {
    QFile file(QStringLiteral(ZENTHRA_SOURCE_DIR "/tests/places/") + QLatin1String(c.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
    const QByteArray xml = file.readAll();
    std::optional<TPlaceDatabase> all;
    for (const std::optional<QString>& search : searches) {
      for (const int threads : {1, 2, 4, 8}) {
        const std::string what = std::string(c.file) + ", " +
                                 (search ? search->toStdString() : "every place") + ", " +
                                 std::to_string(threads) + " threads";
        try {
          TPlaceDatabase read = ReadPlaceDatabase(xml, Reading(threads, search));
          EXPECT_STREQ(c.fault, "") << what << ": read";
          if (!search) {
            if (!all) {
              all = std::move(read);
            } else {
              EXPECT_EQ(Records(read), Records(*all)) << what;
            }
            continue;
          }
          ASSERT_TRUE(all.has_value());
          const TPlaceMatch among = read.Find(*search), found = all->Find(*search);
          EXPECT_EQ(Labels(among.Candidates), Labels(found.Candidates)) << what;
          if (among.Place != nullptr && found.Place != nullptr) {
            EXPECT_EQ(among.Place->Zone, found.Place->Zone) << what;
          }
        } catch (const TPlaceDataError& error) {
          EXPECT_STREQ(error.what(), c.fault) << what;
        }
      }
    }
  }
}

// Latitude comes first, then a comma with no blank. At most six decimals are written, rounded,
// with no trailing zeros: 47.123456789 becomes 47.123457 and 90 stays "90". A value that rounds to
// zero loses its sign, so -0.0000001 is written as "0".
TEST(PlaceCoordinatesText, WritesDegreesAsPlaceTakesThem) {
  struct Case {
    double latitude, longitude;
    const char* text;
  };
  const Case cases[] = {
      {52.516667, 13.4, "52.516667,13.4"},
      {-23.533333, -46.616667, "-23.533333,-46.616667"},
      {-0.0000001, 10, "0,10"},  // no negative zero
      {90, -180, "90,-180"},
      {47.123456789, 0.5, "47.123457,0.5"},
  };
  for (const Case& c : cases) {
    TPlace place;
    place.Latitude = c.latitude;
    place.Longitude = c.longitude;
    EXPECT_EQ(PlaceCoordinatesText(place), c.text);
  }
}

TEST(LocationsPath, ZenthraLocationsFileNamesAnotherFile) {
  const char* before = std::getenv(kLocationsFileVariable);
  // Copied before the first setenv, because getenv returns a pointer into the environment, which a
  // later change of the variable may overwrite or free.
  const std::string kept = before != nullptr ? before : "";
  setenv(kLocationsFileVariable, "/tmp/other.xml", 1);
  EXPECT_EQ(LocationsPath(), "/tmp/other.xml");
  // An empty value counts like an unset one: both lead to the default path.
  setenv(kLocationsFileVariable, "", 1);
  EXPECT_EQ(LocationsPath(), kDebianLocationsPath);
  unsetenv(kLocationsFileVariable);
  EXPECT_EQ(LocationsPath(), kDebianLocationsPath);
  // Puts the variable back for whatever runs later in the same process. Where it was unset at the
  // start, the unsetenv above has already restored that. Here `before` is merely tested for null;
  // the text comes from the copy.
  if (before != nullptr) setenv(kLocationsFileVariable, kept.c_str(), 1);
}

// ---- The installed file (Debian's libgweather-4-common), where there is one

class InstalledLocations : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test's body from running, so the tests of this class may take
  // the file as present.
  void SetUp() override {
    if (!QFile::exists(QString::fromLatin1(kDebianLocationsPath))) {
      GTEST_SKIP() << kDebianLocationsPath << " is not installed (libgweather-4-common)";
    }
  }
};

TEST_F(InstalledLocations, FindsBerlinInGermany) {
  QElapsedTimer timer;
  timer.start();
  const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
  // Written to the test's report as a property; no limit is set on the loading time here.
  RecordProperty("load_ms", std::to_string(timer.nsecsElapsed() / 1e6));
  // Lower bounds and tolerances instead of exact numbers, since the installed data can change with
  // the package.
  EXPECT_GT(places.Places().size(), 8000U);
  const TPlaceMatch berlin = places.Find(QStringLiteral("Berlin, Germany"));
  ASSERT_NE(berlin.Place, nullptr);
  EXPECT_NEAR(berlin.Place->Latitude, 52.5, 0.1);
  EXPECT_NEAR(berlin.Place->Longitude, 13.4, 0.1);
  EXPECT_EQ(berlin.Place->Zone, "Europe/Berlin");
  // The name alone must choose the very object that the name with its country finds.
  EXPECT_EQ(places.Find(QStringLiteral("Berlin")).Place, berlin.Place);
  EXPECT_EQ(PlaceLabel(*places.Find(QStringLiteral("EDDT")).Place),
            "EDDT Berlin-Tegel, Berlin, Germany");
  // The name is known but undecided: no place is chosen, yet there are several candidates to
  // offer.
  EXPECT_EQ(places.Find(QStringLiteral("Springfield")).Place, nullptr);
  EXPECT_GE(places.Find(QStringLiteral("Springfield")).Candidates.size(), 5U);
}

// Holds the installed file to the same rule as the fixture: first the whole reading on four
// threads against one, then readings limited to a single search, which are also measured against
// the whole one.
TEST_F(InstalledLocations, ReadingInPiecesGivesWhatOnePassGives) {
  QFile file(QString::fromLatin1(kDebianLocationsPath));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray xml = file.readAll();
  const TPlaceDatabase all = ReadPlaceDatabase(xml, Reading(1));
  EXPECT_EQ(Records(ReadPlaceDatabase(xml, Reading(4))), Records(all));
  // The places of one search, among them a station of Russia, whose zone is its nearest city's.
  for (const char* text : {"Paris", "Springfield, Illinois", "sao paulo", "EDDT", "UHMA"}) {
    const QString search = QString::fromLatin1(text);
    const TPlaceDatabase kept = ReadPlaceDatabase(xml, Reading(4, search));
    EXPECT_EQ(Records(kept), Records(ReadPlaceDatabase(xml, Reading(1, search)))) << text;
    const TPlaceMatch found = kept.Find(search);
    ASSERT_NE(found.Place, nullptr) << text;
    // A station can owe its zone to a nearby city, so the limited reading must have kept that
    // city; the reading of all places supplies the zone to expect.
    EXPECT_EQ(found.Place->Zone, all.Find(search).Place->Zone) << text;
    // Two empty zones would be equal as well, so the check above needs this one beside it.
    EXPECT_FALSE(found.Place->Zone.isEmpty()) << text;
  }
}

TEST_F(InstalledLocations, EachPlacesQueryTextFindsIt) {
  const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
  for (const TPlace& place : places.Places()) {
    EXPECT_EQ(places.Find(PlaceLabel(place)).Place, &place) << PlaceLabel(place).toStdString();
    const TPlaceMatch match = places.Find(PlaceQueryText(place));
    if (match.Place == &place) continue;
    // Only a station whose code is a city's name is hidden by it.
    EXPECT_EQ(place.Kind, TPlaceKind::Station) << PlaceQueryText(place).toStdString();
    ASSERT_NE(match.Place, nullptr) << PlaceQueryText(place).toStdString();
    EXPECT_EQ(FoldPlaceText(match.Place->Name), FoldPlaceText(place.Code));
  }
}

// A place's zone lies within 3 hours of its mean solar time (its longitude's), unless some city
// whose zone it is lies as far: zones such as Asia/Urumqi or Pacific/Kiritimati stand farther
// from the sun on purpose, a station given its country's capital's zone by mistake does not.
TEST_F(InstalledLocations, EachPlacesZoneFitsItsLongitude) {
  constexpr double kMostHoursFromTheSun = 3;
  const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
  const QDateTime january(QDate(2026, 1, 15), QTime(12, 0), QTimeZone::utc());
  const auto hoursFromTheSun = [&](const TPlace& place) {
    const double zoneHours = QTimeZone(place.Zone.toUtf8()).standardTimeOffset(january) / 3600.0;
    return std::fabs(std::remainder(zoneHours - place.Longitude / 15, 24));
  };
  std::map<QString, double> farthestCity;  // by zone
  for (const TPlace& place : places.Places()) {
    if (place.Kind != TPlaceKind::City || !QTimeZone(place.Zone.toUtf8()).isValid()) continue;
    double& farthest = farthestCity[place.Zone];
    farthest = std::max(farthest, hoursFromTheSun(place));
  }
  int checked = 0;
  for (const TPlace& place : places.Places()) {
    if (!QTimeZone(place.Zone.toUtf8()).isValid()) continue;
    ++checked;
    const double hours = hoursFromTheSun(place);
    if (hours <= kMostHoursFromTheSun || farthestCity[place.Zone] > kMostHoursFromTheSun) continue;
    ADD_FAILURE() << PlaceLabel(place).toStdString() << " at " << PlaceCoordinatesText(place)
                  << ": " << place.Zone.toStdString() << " is " << hours
                  << " h from its mean solar time";
  }
  EXPECT_GT(checked, 8000);
  const TPlaceMatch laPalma = places.Find(QStringLiteral("La Palma"));
  ASSERT_NE(laPalma.Place, nullptr);
  EXPECT_EQ(laPalma.Place->Code, "GCLA");
  for (const char* code : {"GCLA", "GCFV", "GCTS", "GCXO", "GCLP", "GCRR"}) {
    EXPECT_EQ(places.Find(QString::fromLatin1(code)).Place->Zone, "Atlantic/Canary") << code;
  }
}

// Types a text letter by letter and times every Complete call by itself, so that one slow step is
// not hidden in an average. Loading the file lies outside the measurement.
TEST_F(InstalledLocations, EachKeystrokeCompletesWithinAFrame) {
  // In milliseconds, and for the slowest single call, not for the whole text.
  constexpr double kMostKeystrokeMs = 20;
  const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
  const QString typed = QStringLiteral("Springfield, Illinois");
  double slowest = 0;
  // Starts at one letter, since nothing typed would fit every place, and runs up to the full text.
  // On the way come "Springfield," at 12 characters and the same with a blank at 13, which must
  // offer places too.
  for (qsizetype n = 1; n <= typed.size(); ++n) {
    QElapsedTimer timer;
    timer.start();
    const std::vector<const TPlace*> offered = places.Complete(typed.left(n), 10);
    // The time is taken before the check that follows, so neither that check nor the text for its
    // message is counted.
    slowest = std::max(slowest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    EXPECT_FALSE(offered.empty()) << typed.left(n).toStdString();
  }
  RecordProperty("slowest_keystroke_ms", std::to_string(slowest));
  EXPECT_LT(slowest, kMostKeystrokeMs);
  // Once the text is complete, the city it names must stand first among the offers.
  EXPECT_EQ(Label(places.Complete(typed, 10).front()), "Springfield, Illinois, United States");
}

}  // namespace
}  // namespace zenthra
