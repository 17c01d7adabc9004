// SPDX-License-Identifier: MIT
// A window that remembers: the place, the zone (an entry or a named one), the daylight-saving
// choice, the "Precise model" box, the elevation, the analemma view and the window's place on the
// screen, written to its settings file as it closes and read back as it starts; with nothing
// stored, or with values no control can take, the start-up values. The settings are a file in
// a temporary folder of the test's own.
#include "FormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace zenthra::ui::testing {
namespace {

constexpr int kEntryCount = 30;

// What a user sees in the controls that the window remembers, and its place.
struct TShownControls {
  QString latitude, longitude, zone, shadow;
  int northSouth, eastWest, zoneIndex, daylight, analemma;
  bool daylightEnabled, precise, elevationEnabled;
  double elevation;
  QPoint position;
  friend bool operator==(const TShownControls&, const TShownControls&) = default;
};

TShownControls ShownControls(const TForm1& form) {
  return {form.LatEdt->text(),          form.LongEdt->text(),
          form.TzBox->currentText(),    form.ShadowEdt->text(),
          form.NSRGrp->ItemIndex(),
          form.EWRGrp->ItemIndex(),     form.TzBox->currentIndex(),
          form.DLSRGrp->ItemIndex(),    form.AnTypegrp->ItemIndex(),
          form.DLSRGrp->isEnabled(),    form.PreciseBox->isChecked(),
          form.ElevationEdt->isEnabled(), form.ElevationEdt->value(),
          form.pos()};
}

void PrintTo(const TShownControls& c, std::ostream* out) {
  *out << "lat '" << c.latitude.toStdString() << "' " << c.northSouth << ", lon '"
       << c.longitude.toStdString() << "' " << c.eastWest << ", zone " << c.zoneIndex << " '"
       << c.zone.toStdString() << "', daylight " << c.daylight << (c.daylightEnabled ? "" : " (zone)")
       << ", precise " << c.precise << " at " << c.elevation << " m, shadow '"
       << c.shadow.toStdString() << "', analemma " << c.analemma
       << ", at " << c.position.x() << "," << c.position.y();
}

class RememberTest : public FormTest {
 protected:
  std::unique_ptr<TWindowSettings> MakeMemory() override {
    return std::make_unique<TWindowSettings>(SettingsFile());
  }

  QString SettingsFile() const { return m_folder.filePath(QStringLiteral("zenthra.conf")); }

  // The window closed by the user, and the program started again.
  void Restart() {
    Form->close();
    Form.reset();
    StartForm();
  }

  // The window as it starts with no memory at all, for comparison.
  TShownControls StartUpControls() {
    auto clock = std::make_unique<TFakeClock>();
    TForm1 fresh(TRegionalSettings{}, std::move(clock), TestSettings());
    fresh.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    return ShownControls(fresh);
  }

  // The window closed, its settings file replaced by `text` (of `size` bytes), and the program
  // started again.
  void RestartWith(const char* text, qint64 size) {
    Form->close();
    Form.reset();
    {
      QFile file(SettingsFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(file.write(text, size), size);
    }
    StartForm();
  }

 private:
  QTemporaryDir m_folder;
};

TEST_F(RememberTest, TheFirstStartHasTheStartUpValuesAndStoresNothingUntilTheWindowCloses) {
  EXPECT_EQ(ShownControls(*Form), StartUpControls());
  EXPECT_EQ(Form->TzBox->currentIndex(), 7);
  EXPECT_FALSE(QFile::exists(SettingsFile()));
  Paste(Form->LatEdt, QStringLiteral("10"));
  EXPECT_FALSE(QFile::exists(SettingsFile()));
  Form->close();
  EXPECT_TRUE(QFile::exists(SettingsFile()));
}

TEST_F(RememberTest, ARestartShowsTheControlsAsTheyWereAndGivesTheSameReport) {
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  ClickRadio(Form->NSRGrp, 1);
  Paste(Form->LongEdt, QStringLiteral("13 24"));
  ClickRadio(Form->EWRGrp, 0);
  ClickRadio(Form->DLSRGrp, 2);  // the user's own, kept under the named zone
  TypeZone(QStringLiteral("Europe/Berlin"));
  Click(Form->PreciseBox);
  Form->ElevationEdt->setValue(34.5);
  Retype(Form->ShadowEdt, QStringLiteral("2.5"));
  ClickRadio(Form->AnTypegrp, 2);
  Form->move(40, 50);
  Click(Form->ShowBtn);
  const TShownControls before = ShownControls(*Form);
  const std::vector<std::string> report = FromLastReport();
  ASSERT_FALSE(report.empty());

  Restart();
  EXPECT_EQ(ShownControls(*Form), before);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("Europe/Berlin"));
  EXPECT_EQ(Form->TzBox->currentIndex(), kEntryCount);
  EXPECT_EQ(Form->State().Model, TSunModel::Precise);
  EXPECT_EQ(Form->State().Observer.ElevationMetres, 34.5);
  EXPECT_EQ(Form->State().ShadowHeight, std::optional<double>(2.5));
  EXPECT_EQ(MemoLines(), kVersionNoteLines);  // the report area is not remembered
  Click(Form->ShowBtn);
  EXPECT_EQ(FromLastReport(), report);
  // The user's daylight-saving choice came back with the zone's over it.
  ChooseZone(14);
  EXPECT_EQ(Form->DLSRGrp->ItemIndex(), 2);

  // An entry again, and the box cleared: the named zone is not remembered any more.
  Click(Form->PreciseBox);
  const TShownControls entry = ShownControls(*Form);
  Restart();
  EXPECT_EQ(ShownControls(*Form), entry);
  EXPECT_EQ(Form->TzBox->currentIndex(), 14);
  EXPECT_EQ(Form->TzBox->count(), kEntryCount);
  EXPECT_FALSE(Form->ElevationEdt->isEnabled());
  EXPECT_EQ(Form->ElevationEdt->value(), 34.5);  // kept for the next tick
  EXPECT_EQ(Form->ShadowEdt->text(), QStringLiteral("2.5"));

  // The shadow's field emptied: nothing of it is remembered.
  Click(Form->PreciseBox);
  Retype(Form->ShadowEdt, QString());
  Restart();
  EXPECT_TRUE(Form->ShadowEdt->text().isEmpty());
  EXPECT_FALSE(Form->State().ShadowHeight.has_value());
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, ValuesNoControlTakesLeaveTheirStartUpValues) {
  // A file edited by hand or damaged: only the longitude and the view can be taken.
  const char kText[] =
      "[place]\n"
      "latitude=52 31, 13 24\n"  // a list, no text
      "northSouth=7\n"
      "longitude=13 24\n"
      "eastWest=East\n"
      "[zone]\n"
      "name=Europe/Nowhere\n"
      "entry=99\n"
      "[daylight]\n"
      "index=-1\n"
      "[model]\n"
      "precise=maybe\n"
      "elevationMetres=20000\n"
      "shadowHeightMetres=-3\n"
      "[analemma]\n"
      "view=1\n"
      "[window]\n"
      "position=@Point(-30000 -30000)\n";
  RestartWith(kText, sizeof kText - 1);
  TShownControls want = StartUpControls();
  want.longitude = QStringLiteral("13 24");
  want.analemma = 1;
  EXPECT_EQ(ShownControls(*Form), want);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, AFileThatIsNoSettingsFileLeavesTheStartUpValues) {
  const char kText[] = "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0";
  RestartWith(kText, sizeof kText - 1);
  EXPECT_EQ(ShownControls(*Form), StartUpControls());
}

TEST_F(RememberTest, ThePlaceNameIsRememberedUntilTheUserChangesThePlace) {
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  Form->SetPlaceName(QStringLiteral("Berlin, Germany"));
  Restart();
  EXPECT_EQ(Form->PlaceName(), QStringLiteral("Berlin, Germany"));
  // The place search shows it, until the place is the user's own.
  EXPECT_EQ(Form->PlaceEdt->text(), QStringLiteral("Berlin, Germany"));
  const struct {
    const char* what;
    std::function<void(RememberTest&)> change;
  } changes[] = {
      {"latitude", [](RememberTest& t) { t.Paste(t.Form->LatEdt, QStringLiteral("52 30")); }},
      {"longitude", [](RememberTest& t) { t.Paste(t.Form->LongEdt, QStringLiteral("13")); }},
      {"north/south", [](RememberTest& t) { t.ClickRadio(t.Form->NSRGrp, 1); }},
      {"east/west", [](RememberTest& t) { t.ClickRadio(t.Form->EWRGrp, 0); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    Form->SetPlaceName(QStringLiteral("Berlin, Germany"));
    c.change(*this);
    EXPECT_TRUE(Form->PlaceName().isEmpty());
    EXPECT_TRUE(Form->PlaceEdt->text().isEmpty());
  }
  Restart();
  EXPECT_TRUE(Form->PlaceName().isEmpty());
}

TEST_F(RememberTest, APlaceChosenByTheSearchComesBackWithItsZoneAndItsName) {
  ASSERT_TRUE(QTest::qWaitFor([this] { return Form->PlacesLoaded(); }, 10000));
  Retype(Form->PlaceEdt, QStringLiteral("sao paulo"));
  QTest::keyClick(Form->PlaceEdt, Qt::Key_Return);
  ASSERT_EQ(Form->PlaceName(), QString::fromUtf8("São Paulo, São Paulo, Brazil"));
  const TShownControls before = ShownControls(*Form);
  Restart();
  EXPECT_EQ(ShownControls(*Form), before);
  EXPECT_EQ(Form->NamedZoneId(), QByteArray("America/Sao_Paulo"));
  EXPECT_EQ(Form->PlaceName(), QString::fromUtf8("São Paulo, São Paulo, Brazil"));
  EXPECT_EQ(Form->PlaceEdt->text(), QString::fromUtf8("São Paulo, São Paulo, Brazil"));
}

}  // namespace
}  // namespace zenthra::ui::testing
