// SPDX-License-Identifier: MIT
// The place search beside "Compute Sunrise/Sunset": the places the data completes for what is
// typed (city, state, country, a station's code; case and accents not counting), and the place
// taken from the list or named on Enter setting the coordinates in decimal degrees, the
// hemispheres, the place's zone by its name and the place's name, with one output. A text that
// names several places or none is answered with a message and changes nothing. Without its data
// the field says why and everything else works. The data is the small file of the tests, or the
// installed one where a test says so (skipped where it is missing).
#include "FormFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "places/PlaceDatabase.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kLoadWaitMs = 10000;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTHRA_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZENTHRA_TEST_SANITIZED)
constexpr bool kSanitized = true;  // AddressSanitizer: every step a few times slower
#else
constexpr bool kSanitized = false;
#endif
constexpr qint64 kKeystrokeBudgetNs = 20'000'000;  // 20 ms
constexpr double kDegreeTolerance = 1e-6;

class PlaceSearchTest : public FormTest {
 protected:
  void WaitForPlaces() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->PlacesLoaded(); }, kLoadWaitMs));
  }

  QCompleter* Completer() const { return Form->findChild<QCompleter*>(QStringLiteral("PlaceCompleter")); }

  // The labels the list shows, in order; none while it is hidden.
  QStringList Offered() const {
    QStringList labels;
    QAbstractItemView* list = Completer()->popup();
    if (!list->isVisible()) return labels;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      labels << list->model()->index(row, 0).data().toString();
    }
    return labels;
  }

  void TypePlace(const QString& text) {
    WaitForPlaces();
    Retype(Form->PlaceEdt, text);
  }

  // The text typed into the search, then Enter in the field (the list left as it is).
  void EnterPlace(const QString& text) {
    TypePlace(text);
    QWidget* list = Completer()->popup();
    if (list->isVisible()) QTest::keyClick(list, Qt::Key_Escape);
    QTest::keyClick(Form->PlaceEdt, Qt::Key_Return);
  }

  double Degrees(const QLineEdit* field) const { return field->text().toDouble(); }
};

TEST_F(PlaceSearchTest, TypingOffersThePlacesAndTakingOneSetsThePlaceItsZoneAndOneReport) {
  EXPECT_EQ(Form->PlaceEdt->placeholderText(), QStringLiteral("Find a place..."));
  EXPECT_TRUE(Form->PlaceEdt->text().isEmpty());
  Click(Form->ShowBtn);
  const int reports = ReportCount();
  TypePlace(QStringLiteral("Berl"));
  const QStringList offered = Offered();
  ASSERT_GE(offered.size(), 2);
  EXPECT_EQ(offered[0], QStringLiteral("Berlin, Berlin, Germany"));
  EXPECT_TRUE(offered.contains(QStringLiteral("Berlin, New Hampshire, United States")));
  // Typing only offers: nothing else changed yet.
  EXPECT_EQ(ReportCount(), reports);
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("32 45 22"));

  // The first place of the list, taken with the keyboard.
  QWidget* list = Completer()->popup();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_NEAR(Degrees(Form->LatEdt), 52.516667, kDegreeTolerance);
  EXPECT_NEAR(Degrees(Form->LongEdt), 13.4, kDegreeTolerance);
  EXPECT_EQ(Form->LongEdt->text(), QStringLiteral("13.4"));
  EXPECT_EQ(Form->NSRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->EWRGrp->ItemIndex(), 0);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  EXPECT_EQ(Form->PlaceName(), QStringLiteral("Berlin, Berlin, Germany"));
  EXPECT_EQ(Form->PlaceEdt->text(), QStringLiteral("Berlin, Berlin, Germany"));
  // One output, the sun report repeated, and its first line names the zone.
  EXPECT_EQ(ReportCount(), reports + 1);
  EXPECT_NE(LastReportPlaceLine().find("Europe/Berlin (UTC+02:00)"), std::string::npos)
      << LastReportPlaceLine();
  EXPECT_TRUE(Messages.empty()) << Messages.front();

  // A longitude typed afterwards is the user's own place, but guesses no entry over the zone.
  Paste(Form->LongEdt, QStringLiteral("100"));
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  EXPECT_TRUE(Form->PlaceName().isEmpty());
  EXPECT_TRUE(Form->PlaceEdt->text().isEmpty());
}

TEST_F(PlaceSearchTest, EnterOnATextThatNamesOnePlaceChoosesIt) {
  const struct {
    const char* typed;
    const char* label;
    double latitude, longitude;  // signed, as the data has them
    int northSouth, eastWest;
    const char* zone;
  } cases[] = {
      {"Berlin", "Berlin, Berlin, Germany", 52.516667, 13.4, 0, 0, "Europe/Berlin"},
      {"sao paulo", "São Paulo, São Paulo, Brazil", -23.533333, -46.616667, 1, 1,
       "America/Sao_Paulo"},
      {"  springfield ,illinois", "Springfield, Illinois, United States", 39.801717, -89.643711,
       0, 1, "America/Chicago"},
      {"eddt", "EDDT Berlin-Tegel, Berlin, Germany", 52.566667, 13.316667, 0, 0,
       "Europe/Berlin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int reports = ReportCount();
    EnterPlace(QString::fromUtf8(c.typed));
    EXPECT_NEAR(Degrees(Form->LatEdt), std::abs(c.latitude), kDegreeTolerance);
    EXPECT_NEAR(Degrees(Form->LongEdt), std::abs(c.longitude), kDegreeTolerance);
    EXPECT_EQ(Form->NSRGrp->ItemIndex(), c.northSouth);
    EXPECT_EQ(Form->EWRGrp->ItemIndex(), c.eastWest);
    EXPECT_EQ(Form->NamedZoneId(), QByteArray(c.zone));
    EXPECT_EQ(Form->PlaceName(), QString::fromUtf8(c.label));
    EXPECT_EQ(Form->PlaceEdt->text(), QString::fromUtf8(c.label));
    ASSERT_EQ(ReportCount(), reports + 1);
    EXPECT_NE(LastReportPlaceLine().find(c.zone), std::string::npos) << LastReportPlaceLine();
    // The report reads the texts as the place's coordinates, on its side of the equator and of
    // Greenwich.
    EXPECT_NEAR(static_cast<double>(Form->State().Input.Latitude), c.latitude, kDegreeTolerance);
    EXPECT_NEAR(static_cast<double>(Form->State().Input.Longitude), c.longitude, kDegreeTolerance);
  }
  EXPECT_TRUE(Messages.empty());
}

TEST_F(PlaceSearchTest, ATextThatNamesSeveralPlacesOrNoneIsAnsweredAndChangesNothing) {
  EnterPlace(QStringLiteral("Berlin"));
  const int reports = ReportCount();
  const std::vector<std::string> memo = MemoLines();
  const QString latitude = Form->LatEdt->text();
  const QString longitude = Form->LongEdt->text();

  EnterPlace(QStringLiteral("Springfield"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind("'Springfield' names 2 places", 0), 0u) << Messages[0];
  EXPECT_NE(Messages[0].find("\nSpringfield, Illinois, United States (39.801717,-89.643711, "
                             "America/Chicago)"),
            std::string::npos)
      << Messages[0];
  EXPECT_NE(Messages[0].find("\nSpringfield, Massachusetts, United States"), std::string::npos)
      << Messages[0];

  EnterPlace(QStringLiteral("Atlantis"));
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], UnknownPlaceMessage(QStringLiteral("Atlantis")));

  EXPECT_EQ(Form->LatEdt->text(), latitude);
  EXPECT_EQ(Form->LongEdt->text(), longitude);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  EXPECT_EQ(Form->PlaceName(), QStringLiteral("Berlin, Berlin, Germany"));
  EXPECT_EQ(ReportCount(), reports);
  EXPECT_EQ(MemoLines(), memo);
}

TEST_F(PlaceSearchTest, TheSearchCoversNoOtherControl) {
  const QRect window = Form->rect();
  std::vector<QWidget*> controls;
  for (QWidget* parent : {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(Form->Panel1)}) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->objectName().isEmpty() && child->isVisible()) controls.push_back(child);
    }
  }
  ASSERT_GT(controls.size(), 25u);
  for (QWidget* search : {static_cast<QWidget*>(Form->PlaceEdt), static_cast<QWidget*>(Form->Label6)}) {
    SCOPED_TRACE(search->objectName().toStdString());
    const QRect place(search->mapTo(Form.get(), QPoint(0, 0)), search->size());
    EXPECT_TRUE(window.contains(place));
    for (QWidget* other : controls) {
      if (other == Form->PlaceEdt || other == Form->Label6) continue;
      const QRect rect(other->mapTo(Form.get(), QPoint(0, 0)), other->size());
      EXPECT_FALSE(place.intersects(rect)) << other->objectName().toStdString();
    }
  }
  // In the tab order after the button it stands beside, before the report area below it.
  Form->ShowBtn->setFocus();
  QTest::keyClick(Form->ShowBtn, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Form->PlaceEdt);
  QTest::keyClick(Form->PlaceEdt, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Form->Memo1));
}

// The window's keystrokes in the search, the list opened for each; the slowest of them is timed.
// The slowest keystroke of `text` typed into an emptied field. The text is typed three times and
// each keystroke counts at its quickest: a search that is slow for a text is slow every time,
// while a pause of the machine's scheduler (other tests run beside this one) hits one typing.
qint64 SlowestKeystrokeNs(QLineEdit* field, const QString& text) {
  std::vector<qint64> quickest(static_cast<size_t>(text.size()), std::numeric_limits<qint64>::max());
  for (int typing = 0; typing < 3; ++typing) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (qsizetype i = 0; i < text.size(); ++i) {
      QElapsedTimer timer;
      timer.start();
      TypeKeys(field, QString(text[i]));
      quickest[static_cast<size_t>(i)] =
          std::min(quickest[static_cast<size_t>(i)], timer.nsecsElapsed());
    }
  }
  return quickest.empty() ? 0 : *std::max_element(quickest.begin(), quickest.end());
}

TEST_F(PlaceSearchTest, EachKeystrokeAnswersWithinTwentyMilliseconds) {
  WaitForPlaces();
  const qint64 slowest = SlowestKeystrokeNs(Form->PlaceEdt, QStringLiteral("Springfield, Il"));
  EXPECT_FALSE(Offered().isEmpty());
  EXPECT_LT(slowest, kKeystrokeBudgetNs);
  std::cout << "[ places   ] slowest keystroke over the tests' file: " << slowest / 1000 << " us\n";
}

// The installed data, about 8,000 places, where it is installed.
class InstalledPlaceSearchTest : public PlaceSearchTest {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromLatin1(kDebianLocationsPath))) {
      GTEST_SKIP() << kDebianLocationsPath << " is missing (libgweather-4-common)";
    }
    setenv(kLocationsFileVariable, kDebianLocationsPath, 1);
    PlaceSearchTest::SetUp();
  }
  void TearDown() override {
    PlaceSearchTest::TearDown();
    setenv(kLocationsFileVariable, kFixtureLocationsPath, 1);
  }
};

TEST_F(InstalledPlaceSearchTest, EachKeystrokeAnswersWithinTwentyMilliseconds) {
  WaitForPlaces();
  ASSERT_TRUE(Form->PlaceDataError().isEmpty()) << Form->PlaceDataError().toStdString();
  qint64 slowest = 0;
  for (const char* text : {"San Francisco", "Berlin, Germany", "New York", "Lond", "KJ"}) {
    slowest = std::max(slowest, SlowestKeystrokeNs(Form->PlaceEdt, QString::fromLatin1(text)));
    EXPECT_FALSE(Offered().isEmpty()) << text;
  }
  EXPECT_LT(slowest, kKeystrokeBudgetNs);
  std::cout << "[ places   ] slowest keystroke over the installed data: " << slowest / 1000
            << " us\n";
}

// No location data: the search says so, the rest of the window works.
class MissingPlaceDataTest : public PlaceSearchTest {
 protected:
  void SetUp() override {
    setenv(kLocationsFileVariable, "/nonexistent/Locations.xml", 1);
    PlaceSearchTest::SetUp();
  }
  void TearDown() override {
    PlaceSearchTest::TearDown();
    setenv(kLocationsFileVariable, kFixtureLocationsPath, 1);
  }
};

TEST_F(MissingPlaceDataTest, TheSearchIsDisabledWithTheMessageAndTheRestWorks) {
  WaitForPlaces();
  const QString message = QStringLiteral(
      "place search needs libgweather-4-common: /nonexistent/Locations.xml is missing");
  EXPECT_EQ(Form->PlaceDataError(), message);
  EXPECT_FALSE(Form->PlaceEdt->isEnabled());
  EXPECT_EQ(Form->PlaceEdt->placeholderText(), message);
  EXPECT_EQ(Form->PlaceEdt->toolTip(), message);
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Messages.empty());
  Paste(Form->LatEdt, QStringLiteral("52.52"));
  Click(Form->ShowBtn);
  EXPECT_EQ(ReportCount(), 2);  // the latitude's change, then the button
  EXPECT_EQ(LastReportPlaceLine().rfind("ZENTHRA: Longitude:-70 11  0.00, Latitude: 52 31 12.00", 0),
            0u)
      << LastReportPlaceLine();
  EXPECT_TRUE(Messages.empty());
}

// A location file that takes a while to read (40 MB, one country, so one thread reads it):
// the window closed meanwhile stops its worker, and nothing waits for the reading's end.
class LargePlaceDataTest : public PlaceSearchTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    Path = Folder.filePath(QStringLiteral("Locations.xml"));
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray xml = "<gweather format=\"1.0\"><region><country><_name>Testland</_name>"
                     "<tz-hint>UTC</tz-hint>\n";
    for (int i = 0; xml.size() < 40'000'000; ++i) {
      xml += "<city><name>City " + QByteArray::number(i) + "</name><coordinates>" +
             QByteArray::number((i * 37) % 170 - 85) + " " + QByteArray::number((i * 53) % 350 - 175) +
             "</coordinates></city>\n";
    }
    xml += "</country></region></gweather>\n";
    ASSERT_EQ(file.write(xml), xml.size());
    file.close();
    setenv(kLocationsFileVariable, Path.toLocal8Bit().constData(), 1);
    PlaceSearchTest::SetUp();
  }
  void TearDown() override {
    PlaceSearchTest::TearDown();
    setenv(kLocationsFileVariable, kFixtureLocationsPath, 1);
  }
  QTemporaryDir Folder;
  QString Path;
};

TEST_F(LargePlaceDataTest, AWindowClosedWhileItsDataIsReadStopsTheReading) {
  // The reading begins 200 ms after the first frame, and takes seconds.
  QTest::qWait(600);
  ASSERT_FALSE(Form->PlacesLoaded()) << "read already: the file is too small to show the fault";
  Form.reset();
  QElapsedTimer timer;
  timer.start();
  EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
  // Reading on, it took 1.7 s more on an idle machine (several times that with the sanitizers);
  // a stop waits for one step at most (one sort of the completion's texts).
  EXPECT_LT(timer.elapsed(), kSanitized ? 3000 : 700)
      << "the worker read on after its window closed";
}

}  // namespace
// A place taken from the list is a user's choice as any other: the charts' window follows it.
TEST_F(PlaceSearchTest, TheChartsFollowAPlaceTakenFromTheList) {
  Click(Form->ChartsBtn);
  ASSERT_NE(Form->ChartWindow(), nullptr);
  TypePlace(QStringLiteral("Berl"));
  // The list's first place taken, as a click on it takes it (the charts' window holds the
  // focus here, so the list is not shown).
  ASSERT_GT(Completer()->model()->rowCount(), 0);
  const QString first = Completer()->model()->index(0, 0).data().toString();
  ASSERT_TRUE(first.startsWith(QStringLiteral("Berlin, Berlin"))) << first.toStdString();
  emit Completer()->activated(first);
  ASSERT_EQ(Form->NamedZoneId(), QByteArrayLiteral("Europe/Berlin"));
  const auto request = Form->ChartWindow()->Request();
  ASSERT_TRUE(request.has_value());
  EXPECT_NEAR(request->LatitudeDeg, Degrees(Form->LatEdt), kDegreeTolerance);
  EXPECT_NEAR(request->LongitudeDeg, Degrees(Form->LongEdt), kDegreeTolerance);
  EXPECT_EQ(request->ZoneName, "Europe/Berlin");
}

}  // namespace zenthra::ui::testing
