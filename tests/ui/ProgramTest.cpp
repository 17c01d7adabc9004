// SPDX-License-Identifier: MIT
// The window's program as zenthra starts it: its memory in the desktop's standard place of the
// application's settings (here the test's own folder, never the user's), restored at the next
// start, and forgotten with --reset. Each run shows the window, reads its controls once it is
// up and closes it as the user does (or ends the program, as the session's end does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>

#include <string>
#include <vector>

#include "places/PlaceDatabase.h"
#include "tests/support/ScratchSettings.h"
#include "ui/Controls.h"
#include "ui/Program.h"
#include "ui/U_Zenthra2.h"

namespace zenthra::ui {
namespace {

struct TSeen {
  std::string latitude, zone;
  int analemma = -1;
  bool precise = false;
  std::string settingsFile;  // where the program's QSettings keep the user's settings
};

// Runs the program with `arguments` after its name until the window is up, then reads the
// window and closes it, or ends the program, which closes it too.
TSeen RunOnce(std::vector<std::string> arguments, bool closeTheWindow) {
  // The place search reads the small location file of the tests once the window is up.
  setenv(kLocationsFileVariable, ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml", 1);
  std::vector<std::string> words = {"zenthra", "-platform", "offscreen"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  TSeen seen;
  const int status = RunZenthra(argc, argv.data(), [&](QWidget& window) {
    QTimer::singleShot(0, &window, [&] {
      auto& form = dynamic_cast<TForm1&>(window);
      seen.latitude = form.LatEdt->text().toStdString();
      seen.zone = form.TzBox->currentText().toStdString();
      seen.analemma = form.AnTypegrp->ItemIndex();
      seen.precise = form.PreciseBox->isChecked();
      seen.settingsFile = QSettings().fileName().toStdString();
      if (closeTheWindow) {
        window.close();  // the last window: the program ends with it
      } else {
        QApplication::quit();  // as the session's end: the window gets its close first
      }
    });
  });
  EXPECT_EQ(status, 0);
  return seen;
}

const std::string kEastern = "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ";

// The application's settings file in the test's folder of settings, as the organisation and
// application names place it.
QString SettingsFileIn(const testing::TScratchSettings& scratch) {
  return QDir(scratch.Folder()).filePath(QStringLiteral("Zenthra/Zenthra.conf"));
}

// An earlier session's values, as the window writes them.
void StoreAnEarlierSession(const QString& file) {
  QSettings stored(file, QSettings::IniFormat);
  stored.setValue(QStringLiteral("place/latitude"), QStringLiteral("52 31"));
  stored.setValue(QStringLiteral("zone/name"), QStringLiteral("Asia/Kathmandu"));
  stored.setValue(QStringLiteral("model/precise"), true);
  stored.setValue(QStringLiteral("analemma/view"), 2);
}

TEST(Program, TheFirstStartHasTheStartUpValuesAndStoresThemInTheApplicationsSettings) {
  const testing::TScratchSettings scratch;
  const TSeen first = RunOnce({}, true);
  EXPECT_EQ(first.latitude, "32 45 22");
  EXPECT_EQ(first.zone, kEastern);
  EXPECT_FALSE(first.precise);
  EXPECT_EQ(first.settingsFile, SettingsFileIn(scratch).toStdString());
  const QSettings stored(SettingsFileIn(scratch), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("place/latitude")).toString(), QStringLiteral("32 45 22"));
  EXPECT_EQ(stored.value(QStringLiteral("zone/entry")).toInt(), 7);
}

TEST(Program, TheNextStartShowsWhatWasRemembered) {
  const testing::TScratchSettings scratch;
  StoreAnEarlierSession(SettingsFileIn(scratch));
  // Ended as a session's end ends it: the window gets its close first.
  const TSeen remembered = RunOnce({}, false);
  EXPECT_EQ(remembered.latitude, "52 31");
  EXPECT_EQ(remembered.zone, "Asia/Kathmandu");
  EXPECT_TRUE(remembered.precise);
  EXPECT_EQ(remembered.analemma, 2);
  // And remembered it again as it closed.
  const QSettings stored(SettingsFileIn(scratch), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("zone/name")).toString(), QStringLiteral("Asia/Kathmandu"));
}

TEST(Program, ResetForgetsWhatWasRemembered) {
  const testing::TScratchSettings scratch;
  StoreAnEarlierSession(SettingsFileIn(scratch));
  const TSeen reset = RunOnce({"--reset"}, true);
  EXPECT_EQ(reset.latitude, "32 45 22");
  EXPECT_EQ(reset.zone, kEastern);
  EXPECT_FALSE(reset.precise);
  EXPECT_EQ(reset.analemma, 0);
  // The session that ended stored its own values, nothing of the one before.
  const QSettings stored(SettingsFileIn(scratch), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("place/latitude")).toString(), QStringLiteral("32 45 22"));
  EXPECT_FALSE(stored.contains(QStringLiteral("zone/name")));
  EXPECT_EQ(stored.value(QStringLiteral("model/precise")).toString(), QStringLiteral("false"));
}

}  // namespace
}  // namespace zenthra::ui
