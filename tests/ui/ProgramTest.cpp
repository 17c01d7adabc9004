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

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileStates.h"
#include "places/PlaceDatabase.h"
#include "tests/support/ScratchSettings.h"
#include "ui/Controls.h"
#include "ui/Program.h"
#include "ui/ProgramOptions.h"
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

// The command line as the program reads it before the application: its own options, Qt's
// options of every program with their values, and the first fault.
TEST(ProgramArguments, ReadsTheProgramsOptionsAndQtsAndRefusesAnyOther) {
  using enum TProgramRequest;
  const struct {
    std::vector<std::string> args;
    TProgramRequest request;
    bool reset;
    const char* error;
  } cases[] = {
      {{}, OpenWindow, false, ""},
      {{"--reset"}, OpenWindow, true, ""},
      {{"--help"}, Help, false, ""},
      {{"-h"}, Help, false, ""},
      {{"--version"}, Version, false, ""},
      {{"-v"}, Version, false, ""},
      {{"--version", "--help"}, Help, false, ""},
      {{"-platform", "offscreen", "--reset"}, OpenWindow, true, ""},
      {{"--platform", "xcb", "-style", "Fusion", "-reverse"}, OpenWindow, false, ""},
      {{"-style=Fusion", "--stylesheet=a.qss", "-qwindowgeometry", "800x600+0+0"}, OpenWindow,
       false, ""},
      {{"-display", ":1", "-name", "sun", "-nograb"}, OpenWindow, false, ""},
      // A value option takes the next argument whatever it is, as Qt does.
      {{"-qwindowtitle", "--reset"}, OpenWindow, false, ""},
      {{"-qwindowtitle", "--bogus"}, OpenWindow, false, ""},
      {{"--"}, OpenWindow, false, ""},
      {{"--frobnicate"}, UsageError, false, "unknown option '--frobnicate'"},
      {{"-x", "--help"}, UsageError, false, "unknown option '-x'"},
      {{"--help", "-x"}, UsageError, false, "unknown option '-x'"},
      {{"-platform=offscreen"}, UsageError, false, "unknown option '-platform=offscreen'"},
      {{"--reset=1"}, UsageError, false, "unknown option '--reset=1'"},
      {{"-"}, UsageError, false, "unexpected argument '-'"},
      {{"file.txt"}, UsageError, false, "unexpected argument 'file.txt'"},
      {{"--", "--help"}, UsageError, false, "unexpected argument '--help'"},
      {{"-platform"}, UsageError, false, "option -platform needs a value"},
      {{"--\x1b[31m"}, UsageError, false, "unknown option '--\\x1B[31m'"},
  };
  for (const auto& c : cases) {
    const TProgramCommand command = ReadProgramArguments(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(command.Request, c.request) << what;
    EXPECT_EQ(command.Reset, c.reset) << what;
    EXPECT_EQ(command.Error, c.error) << what;
  }
}

struct TRun {
  int status;  // -1 when a signal ended it
  std::string out, err;
};

// Runs the program itself with `args` where no display can be reached: no DISPLAY, no
// WAYLAND_DISPLAY, and the X11 platform asked for, which cannot start.
TRun RunProgramWithoutADisplay(std::vector<std::string> args) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "zenthra-XXXXXX").string();
  EXPECT_NE(mkdtemp(dir.data()), nullptr);
  const fs::path outPath = fs::path(dir) / "out", errPath = fs::path(dir) / "err";
  args.insert(args.begin(), ZENTHRA_PROGRAM);
  std::vector<std::string> env = {"LC_ALL=C", "QT_QPA_PLATFORM=xcb", "HOME=" + dir,
                                  "XDG_CONFIG_HOME=" + dir};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    execve(ZENTHRA_PROGRAM, argv.data(), envp.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  const auto whole = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  TRun run{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, whole(outPath), whole(errPath)};
  fs::remove_all(dir);
  return run;
}

TEST(Program, TheHelpAndTheVersionAndAUsageErrorNeedNoDisplay) {
  const TRun help = RunProgramWithoutADisplay({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: zenthra [OPTION]... [QT-OPTION]...\n", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("--reset"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const TRun version = RunProgramWithoutADisplay({"-v"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, "zenthra 2.0.0\n");
  const TRun unknown = RunProgramWithoutADisplay({"--frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "zenthra: unknown option '--frobnicate' (see zenthra --help)\n");
}

// Every option of the help is on a bold line of the manual page, as roff writes it.
TEST(Program, TheManualPageDocumentsEveryOptionOfTheHelp) {
  std::ifstream in(ZENTHRA_SOURCE_DIR "/data/zenthra.1");
  std::vector<std::string> bold;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".B", 0) == 0) bold.push_back(line + " ");
  }
  ASSERT_FALSE(bold.empty());
  for (const char* option : {"--reset", "--help", "--version", "-h", "-v"}) {
    // The whole option: no letter follows it.
    const auto holds = [](const std::string& text, const std::string& name) {
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (!std::isalpha(static_cast<unsigned char>(text[at + name.size()]))) return true;
      }
      return false;
    };
    EXPECT_TRUE(holds(ProgramHelpText(), option)) << option;
    std::string roff;
    for (const char* c = option; *c != '\0'; ++c) roff += *c == '-' ? "\\-" : std::string(1, *c);
    EXPECT_TRUE(std::any_of(bold.begin(), bold.end(),
                            [&](const std::string& line) { return holds(line, roff); }))
        << option;
  }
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
