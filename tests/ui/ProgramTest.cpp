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

#include "FileStates.h"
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
  std::vector<std::string> messages;  // the window's message boxes, answered at once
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
    dynamic_cast<TForm1&>(window).SetMessageSink(
        [&](const std::string& text) { seen.messages.push_back(text); });
    QTimer::singleShot(0, &window, [&] {
      auto& form = dynamic_cast<TForm1&>(window);
      seen.latitude = form.LatEdt->text().toStdString();
      seen.zone = form.TzBox->currentText().toStdString();
      seen.analemma = form.AnTypegrp->ItemIndex();
      seen.precise = form.PreciseBox->isChecked();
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
QString SettingsFileIn(const ::zenthra::testing::TScratchSettings& scratch) {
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
  const ::zenthra::testing::TScratchSettings scratch;
  const TSeen first = RunOnce({}, true);
  EXPECT_EQ(first.latitude, "32 45 22");
  EXPECT_EQ(first.zone, kEastern);
  EXPECT_FALSE(first.precise);
  // Where QSettings keeps the user's settings of the application.
  EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zenthra"),
                      QStringLiteral("Zenthra"))
                .fileName(),
            SettingsFileIn(scratch));
  EXPECT_TRUE(first.messages.empty());
  const QSettings stored(SettingsFileIn(scratch), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("place/latitude")).toString(), QStringLiteral("32 45 22"));
  EXPECT_EQ(stored.value(QStringLiteral("zone/entry")).toInt(), 7);
}

TEST(Program, TheNextStartShowsWhatWasRemembered) {
  const ::zenthra::testing::TScratchSettings scratch;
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
  const ::zenthra::testing::TScratchSettings scratch;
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

TEST(Program, AFifoAsTheSettingsFileIsLeftAsItIsAndTheWindowShowsItsStartUpValues) {
  const ::zenthra::testing::TScratchSettings scratch;
  const QString path = SettingsFileIn(scratch);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  const ui::testing::TFifoWatch fifo(path);
  ASSERT_TRUE(fifo.Made());
  ::testing::internal::CaptureStderr();
  const TSeen seen = RunOnce({}, true);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fifo.WasOpened()) << "the FIFO was opened for reading";
  EXPECT_EQ(seen.latitude, "32 45 22");
  EXPECT_EQ(seen.zone, kEastern);
  // Said as the program started, on stderr, and as the window closed, in the window.
  EXPECT_NE(said.find(path.toStdString() + " is a FIFO, not a regular file"), std::string::npos)
      << said;
  ASSERT_EQ(seen.messages.size(), 1U);
  EXPECT_NE(seen.messages[0].find(path.toStdString()), std::string::npos) << seen.messages[0];
  const ui::testing::TFileState state = ui::testing::FileStateAt(path);
  EXPECT_EQ(state.EntryType, S_IFIFO);
}

}  // namespace
}  // namespace zenthra::ui
