// SPDX-License-Identifier: MIT
// A window that remembers: the place, the zone (an entry or a named one), the daylight-saving
// choice, the "Precise model" box, the elevation, the analemma view and the window's place on the
// screen, written to its settings file as it closes and read back as it starts; with nothing
// stored, or with values no control can take, the start-up values. What stands at the
// settings' path is used only as a regular file: anything else (a FIFO, a folder, a device, a
// link that leads nowhere or to a file that holds no settings) is neither read nor written, and
// said; a settings file that cannot be written is said as the window closes. A remembered place
// that leaves the window partly off the screen brings it back onto it. The settings are a file
// in a temporary folder of the test's own.
#include "FormFixture.h"
#include "FileStates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/TableWindow.h"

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

// How many lines of `text` name `path`.
int LinesNaming(const std::string& text, const QString& path) {
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    count += line.find(path.toStdString()) != std::string::npos ? 1 : 0;
  }
  return count;
}

class RememberTest : public FormTest {
 protected:
  std::unique_ptr<TWindowSettings> MakeMemory() override {
    return std::make_unique<TWindowSettings>(m_memoryPath.isEmpty() ? SettingsFile()
                                                                    : m_memoryPath);
  }

  QString SettingsFile() const { return m_folder.filePath(QStringLiteral("zenthra.conf")); }
  QString Folder() const { return m_folder.path(); }

  // The window closed, and the program started again with its settings at `path`; what it
  // said on stderr as it started.
  std::string RestartAt(const QString& path) {
    Form->close();
    Form.reset();
    m_memoryPath = path;
    ::testing::internal::CaptureStderr();
    StartForm();
    return ::testing::internal::GetCapturedStderr();
  }

  // The window closed by the user; what it said on stderr as it closed.
  std::string CloseSaying() {
    ::testing::internal::CaptureStderr();
    Form->close();
    return ::testing::internal::GetCapturedStderr();
  }

  // The latitude changed and the window closed with a settings file at `path` it cannot write:
  // said on stderr and in the window, and what stands at the path is left as it was.
  void ExpectNotSavedAndSaid(const QString& path) {
    const TFileState before = FileStateAt(path);
    Paste(Form->LatEdt, QStringLiteral("10"));
    const size_t messagesBefore = Messages.size();
    const std::string closed = CloseSaying();
    EXPECT_EQ(LinesNaming(closed, path), 1) << closed;
    ASSERT_EQ(Messages.size(), messagesBefore + 1);
    EXPECT_EQ(LinesNaming(Messages.back(), path), 1) << Messages.back();
    EXPECT_EQ(FileStateAt(path), before);
  }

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
  QString m_memoryPath;  // SettingsFile() when empty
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
  // At the left edge: the window lies wholly on the screen there, and on the offscreen
  // platform's 800 px, narrower than the window, covers it.
  Form->move(0, 50);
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

// The table window's clock comes back with the next start; without a choice nothing is stored.
TEST_F(RememberTest, TheTableWindowsClockIsRemembered) {
  Click(Form->TableBtn);
  ASSERT_NE(Form->TableWindow(), nullptr);
  EXPECT_EQ(Form->TableWindow()->Clock(), TClockFace::Regional);
  Restart();
  EXPECT_FALSE(QSettings(SettingsFile(), QSettings::IniFormat).contains("table/clock"));
  Click(Form->TableBtn);
  emit Form->TableWindow()->ClockBox->activated(2);
  Restart();
  EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("table/clock").toInt(), 2);
  Click(Form->TableBtn);
  ASSERT_NE(Form->TableWindow(), nullptr);
  EXPECT_EQ(Form->TableWindow()->Clock(), TClockFace::Hours24);
  EXPECT_EQ(Form->TableWindow()->ClockBox->currentIndex(), 2);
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

// What stands at the settings' path in place of a regular file, directly or at the end of a
// link.
enum class TStanding { Fifo, Folder, CharacterDevice, Nothing, AnotherFile };

TEST_F(RememberTest, WhatIsNoSettingsFileIsNeitherReadNorWrittenAndTheWindowSaysSo) {
  const TShownControls startUp = StartUpControls();
  const struct {
    const char* what;
    TStanding standing;
    bool throughLink;
    const char* said;  // on stderr, after the path
  } cases[] = {
      {"a FIFO", TStanding::Fifo, false, " is a FIFO, not a regular file"},
      {"a link to a FIFO", TStanding::Fifo, true, " is a link to a FIFO, not to a regular file"},
      {"a folder", TStanding::Folder, false, " is a folder, not a regular file"},
      {"a link to a folder", TStanding::Folder, true,
       " is a link to a folder, not to a regular file"},
      {"a character device", TStanding::CharacterDevice, false,
       " is a character device, not a regular file"},
      {"a link to a character device", TStanding::CharacterDevice, true,
       " is a link to a character device, not to a regular file"},
      {"a link that leads nowhere", TStanding::Nothing, true, " is a link that leads to no file"},
      {"a link to another of the user's files", TStanding::AnotherFile, true,
       " is a link to "},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QDir folder(Folder() + QStringLiteral("/case%1").arg(++row));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString path = folder.filePath(QStringLiteral("zenthra.conf"));
    const QString target = c.throughLink ? folder.filePath(QStringLiteral("elsewhere")) : path;
    std::unique_ptr<TFifoWatch> fifo;
    switch (c.standing) {
      case TStanding::Fifo:
        fifo = std::make_unique<TFifoWatch>(target);
        ASSERT_TRUE(fifo->Made());
        break;
      case TStanding::Folder:
        ASSERT_TRUE(QDir().mkdir(target));
        break;
      case TStanding::CharacterDevice:
        if (!MakeNullDeviceNode(target)) continue;  // only root makes device nodes
        break;
      case TStanding::Nothing:
        break;
      case TStanding::AnotherFile: {
        QFile notes(target);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Shopping: bread, milk\nCall the dentist\n");
        break;
      }
    }
    if (c.throughLink) {
      ASSERT_TRUE(QFile::link(target, path));
    }
    const TFileState entryBefore = FileStateAt(path);
    const TFileState targetBefore = FileStateAt(target);

    const std::string started = RestartAt(path);
    EXPECT_EQ(LinesNaming(started, path), 1) << started;
    EXPECT_NE(started.find(path.toStdString() + c.said), std::string::npos) << started;
    EXPECT_EQ(ShownControls(*Form), startUp);
    Paste(Form->LatEdt, QStringLiteral("10"));
    const size_t messagesBefore = Messages.size();
    CloseSaying();
    // Not saved, and said so in the window as it closed.
    EXPECT_EQ(Messages.size(), messagesBefore + 1);
    if (Messages.size() > messagesBefore) {
      EXPECT_EQ(LinesNaming(Messages.back(), path), 1) << Messages.back();
    }

    EXPECT_EQ(FileStateAt(path), entryBefore);
    EXPECT_EQ(FileStateAt(target), targetBefore);
    if (fifo) {
      EXPECT_FALSE(fifo->WasOpened()) << "the FIFO was opened for reading";
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, ALinkToASettingsFileOrAnEmptyFileIsFollowedAndStaysALink) {
  // People keep their settings files elsewhere, in a folder of dotfiles, and link to them.
  const struct {
    const char* what;
    const char* stored;  // the file the link leads to holds this
    const char* latitude;  // and the window shows this latitude
  } cases[] = {
      {"an empty file", "", "32 45 22"},
      {"a settings file", "[place]\nlatitude=52 31\n", "52 31"},
      {"a settings file of the shadow's height alone", "[model]\nshadowHeightMetres=2\n",
       "32 45 22"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QDir folder(Folder() + QStringLiteral("/link%1").arg(++row));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("dotfiles")));
    const QString path = folder.filePath(QStringLiteral("zenthra.conf"));
    const QString target = folder.filePath(QStringLiteral("dotfiles/zenthra.conf"));
    {
      QFile file(target);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.stored);
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/zenthra.conf"), path));
    const std::string started = RestartAt(path);
    EXPECT_EQ(LinesNaming(started, path), 0) << started;
    EXPECT_EQ(Form->LatEdt->text(), QString::fromUtf8(c.latitude));
    Paste(Form->LatEdt, QStringLiteral("10"));
    const std::string closed = CloseSaying();
    EXPECT_EQ(LinesNaming(closed, path), 0) << closed;

    const TFileState link = FileStateAt(path);
    EXPECT_EQ(link.EntryType, S_IFLNK);
    EXPECT_EQ(link.LinkText, "dotfiles/zenthra.conf");
    EXPECT_EQ(link.Type, S_IFREG);
    const QSettings stored(target, QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("place/latitude")).toString(), QStringLiteral("10"));
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, AFolderThatCannotBeMadeIsSaidAsTheWindowCloses) {
  // The settings' folder would be where a regular file stands: no one can make it, root
  // neither.
  {
    QFile file(Folder() + QStringLiteral("/plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString path = Folder() + QStringLiteral("/plain/Zenthra/zenthra.conf");
  const std::string started = RestartAt(path);
  EXPECT_EQ(LinesNaming(started, path), 0) << started;
  ExpectNotSavedAndSaid(path);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, AReadOnlyFolderIsSaidAsTheWindowClosesAndKeepsItsFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  const QString path = SettingsFile();
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  Form->close();
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner));
  RestartAt(path);
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("52 31"));  // read, as before
  ExpectNotSavedAndSaid(path);
  ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, ALockFileThatIsNoRegularFileLeavesTheSettingsFileAsItWas) {
  // QSettings takes a lock file beside the settings file as it writes, and reads one it finds.
  Paste(Form->LatEdt, QStringLiteral("52 31"));
  Form->close();
  const QString lock = SettingsFile() + QStringLiteral(".lock");
  const TFifoWatch fifo(lock);
  ASSERT_TRUE(fifo.Made());
  RestartAt(SettingsFile());
  EXPECT_EQ(Form->LatEdt->text(), QStringLiteral("52 31"));  // read, as before
  ExpectNotSavedAndSaid(SettingsFile());
  EXPECT_FALSE(fifo.WasOpened()) << "the lock file was opened for reading";
  EXPECT_EQ(FileStateAt(lock).EntryType, S_IFIFO);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RememberTest, APlaceThatLeavesTheWindowPartlyOffTheScreenBringsItBackOntoIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size = Form->frameGeometry().size();
  // The remembered outer top left corner, from the screen's bottom right corner.
  const struct {
    const char* what;
    QPoint corner;
  } cases[] = {
      {"near the bottom right corner", screen.bottomRight() - QPoint(10, 10)},
      {"near the right edge", QPoint(screen.right() - 10, screen.top() + 20)},
      {"near the bottom edge", QPoint(screen.left() + 20, screen.bottom() - 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = QStringLiteral("[window]\nposition=@Point(%1 %2)\n")
                                 .arg(c.corner.x())
                                 .arg(c.corner.y())
                                 .toStdString();
    RestartWith(text.c_str(), static_cast<qint64>(text.size()));
    const QRect window = Form->frameGeometry();
    // As much of the window as the screen can show: all of it where it fits.
    const QRect shown = window.intersected(screen);
    EXPECT_EQ(shown.width(), std::min(size.width(), screen.width()))
        << window.x() << "," << window.y() << " on " << screen.width() << " x " << screen.height();
    EXPECT_EQ(shown.height(), std::min(size.height(), screen.height()))
        << window.x() << "," << window.y() << " on " << screen.width() << " x " << screen.height();
    EXPECT_TRUE(screen.contains(window.topLeft()));
  }
}

}  // namespace
}  // namespace zenthra::ui::testing

namespace zenthra::ui::testing {
namespace {

TEST_F(RememberTest, TheHorizonProfileIsRememberedAndLetGoOnceItNoLongerReads) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("garden.txt"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 3\n120 12\n240 6\n");
  }
  Click(Form->PreciseBox);
  Form->ApplyHorizonFile(path, true);
  ASSERT_NE(Form->State().Observer.Horizon, nullptr);
  Restart();
  ASSERT_NE(Form->State().Observer.Horizon, nullptr);
  EXPECT_EQ(Form->HorizonBtn->text().toStdString(), "garden.txt");
  EXPECT_TRUE(Form->HorizonClearBtn->isEnabled());
  // Gone from the disc: the window starts without it and says nothing.
  QFile::remove(path);
  Restart();
  EXPECT_EQ(Form->State().Observer.Horizon, nullptr);
  EXPECT_EQ(Form->HorizonBtn->text().toStdString(), "Hori&zon...");
  EXPECT_FALSE(Form->HorizonClearBtn->isEnabled());
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
}  // namespace zenthra::ui::testing
