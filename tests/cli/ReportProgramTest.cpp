// SPDX-License-Identifier: MIT
// zenthra-report run as its own process, in the environment of a server without a display:
// no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"

namespace zenthra {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch directory of its own for each test, removed afterwards.
class ReportProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zenthra-report-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Dir = name;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the program with `args` in an environment made of `env` alone.
  Outcome Start(const std::vector<std::string>& args, std::vector<std::string> env = {"LC_ALL=C"}) {
    env.push_back("PATH=/usr/bin:/bin");
    env.push_back("HOME=" + Dir.string());
    const fs::path outPath = Dir / "stdout", errPath = Dir / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argStore = {ZENTHRA_REPORT_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ZENTHRA_REPORT_PROGRAM, &files, nullptr, argv.data(),
                                    envp.data());
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0) << ZENTHRA_REPORT_PROGRAM;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, ReadWhole(outPath), ReadWhole(errPath)};
  }

  fs::path Dir;
};

std::string RunLibrary(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunZenthraReport(args, out, err, TRegionalSettings{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"},
                   37027);
  return out.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ReportProgram, PrintsTheDefaultReportInTheCLocale) {
  const Outcome run = Start({"--date", "2001-05-16"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(LinesOf(run.out).size(), 12U) << run.out;
  EXPECT_EQ(LinesOf(run.out)[1],
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001");
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_EQ(run.out, RunLibrary({"--date", "2001-05-16"}));
}

TEST_F(ReportProgram, TakesItsRegionalSettingsFromTheSystemLocale) {
  struct Case {
    std::vector<std::string> env;
    const char* line2;
  };
  const Case cases[] = {
      {{"LC_ALL=C"}, "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001"},
      {{"LC_ALL=POSIX"}, "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001"},
      {{"LC_ALL=de_DE.UTF-8"}, "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,00  16.05.01"},
      {{"LANG=de_DE.UTF-8"}, "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,00  16.05.01"},
      {{"LANG=de_DE.UTF-8", "LC_ALL=C"},
       "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001"},
  };
  for (const Case& c : cases) {
    const Outcome run = Start({"--date", "2001-05-16"}, c.env);
    EXPECT_EQ(run.status, 0) << c.env.front();
    ASSERT_GE(LinesOf(run.out).size(), 2U) << c.env.front();
    EXPECT_EQ(LinesOf(run.out)[1], c.line2) << c.env.front();
  }
}

TEST_F(ReportProgram, ExitStatusByOutcome) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"--lon", "seventy", "--lat", "32 45 22 10"}, 2,
       "Invalid longitude, must be 1 to 3 numbers separated by spaces\n"
       "Invalid latitude, must be 1 to 3 numbers separated by spaces\n"},
      {{"--time", "25:00"}, 2,
       "zenthra-report: invalid time '25:00', expected HH:MM or HH:MM:SS (see zenthra-report "
       "--help)\n"},
      {{"--lon", "2147483647 60"}, 1, "Range check error\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = Start(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.front();
    EXPECT_EQ(run.out, "") << c.args.front();
    EXPECT_EQ(run.err, c.err) << c.args.front();
  }
  const Outcome version = Start({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zenthra-report 2.0.0\n");
  const Outcome help = Start({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zenthra-report [OPTION]...\n", 0), 0U);
}

TEST_F(ReportProgram, WithoutADateItReportsTheLocalDate) {
  std::vector<std::string> env = {"LC_ALL=C"};
  if (const char* tz = std::getenv("TZ")) env.push_back(std::string("TZ=") + tz);
  const QDate before = QDate::currentDate();
  const Outcome run = Start({}, env);
  const QDate after = QDate::currentDate();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line2 = LinesOf(run.out).at(1);
  const std::string date = line2.substr(line2.rfind("  ") + 2);
  // Midnight may pass while the program runs.
  EXPECT_TRUE(date == before.toString(QStringLiteral("M/d/yyyy")).toStdString() ||
              date == after.toString(QStringLiteral("M/d/yyyy")).toStdString())
      << line2;
}

// A pixel's colour as red, green, blue.
std::string ColourAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

TEST_F(ReportProgram, WritesTheSunPathAsAPngWithoutADisplay) {
  const fs::path png = Dir / "sun.png";
  const Outcome run = Start({"--date", "2001-05-16", "--png", png.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, RunLibrary({"--date", "2001-05-16"}));  // the report is printed as well
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png.string()), "PNG"));
  EXPECT_EQ(image.size(), QSize(265, 265));
  // Black box, the earth disc around the black centre dot, the equator's arc below the centre.
  EXPECT_EQ(ColourAt(image, 1, 1), "0,0,0");
  EXPECT_EQ(ColourAt(image, 263, 263), "0,0,0");
  EXPECT_EQ(ColourAt(image, 132, 132), "0,0,0");
  EXPECT_EQ(ColourAt(image, 132, 50), "87,194,226");
  EXPECT_EQ(ColourAt(image, 132, 220), "87,194,226");
  int yellow = 0, white = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::string c = ColourAt(image, x, y);
      yellow += c == "255,255,0";
      white += c == "255,255,255";
    }
  }
  EXPECT_GT(yellow, 13 * 9) << "a yellow dot for each of the 14 whole hours of daylight";
  EXPECT_GT(white, 40) << "the letters N, S, W and E";
}

TEST_F(ReportProgram, WritesTheAnalemmaItsDataDescribes) {
  const fs::path png = Dir / "analemma.png";
  const std::vector<std::string> args = {"--analemma", "shadow", "--date", "2001-05-16"};
  std::vector<std::string> csvArgs = args, pngArgs = args;
  csvArgs.push_back("--csv");
  pngArgs.insert(pngArgs.end(), {"--png", png.string()});
  const Outcome data = Start(csvArgs);
  const Outcome painted = Start(pngArgs);
  ASSERT_EQ(data.status, 0) << data.err;
  ASSERT_EQ(painted.status, 0) << painted.err;
  EXPECT_EQ(painted.err, "");
  EXPECT_EQ(LinesOf(painted.out).size(), 15U);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png.string()), "PNG"));
  EXPECT_EQ(ColourAt(image, 200, 5), "0,0,255");

  const std::vector<std::string> rows = LinesOf(data.out);
  ASSERT_EQ(rows.size(), 76U);
  // Every sample is a corner of the closed yellow outline; the red ring marks the entered day.
  int yellowCorners = 0;
  for (size_t i = 1; i + 1 < rows.size(); ++i) {
    std::istringstream row(rows[i]);
    std::string day, az, alt, x, y;
    std::getline(row, day, ',');
    std::getline(row, az, ',');
    std::getline(row, alt, ',');
    std::getline(row, x, ',');
    std::getline(row, y, ',');
    yellowCorners += ColourAt(image, std::stoi(x), std::stoi(y)) == "255,255,0";
  }
  EXPECT_GE(yellowCorners, 70) << "a few corners may lie under the red mark";
  std::istringstream mark(rows.back());
  std::string name, az, alt, x, y;
  std::getline(mark, name, ',');
  std::getline(mark, az, ',');
  std::getline(mark, alt, ',');
  std::getline(mark, x, ',');
  std::getline(mark, y, ',');
  ASSERT_EQ(name, "mark");
  EXPECT_EQ(ColourAt(image, std::stoi(x), std::stoi(y) - 2), "255,0,0");
}

TEST_F(ReportProgram, FallsBackToOffscreenWhenTheDisplayCannotBeReached) {
  const fs::path png = Dir / "fallback.png";
  const Outcome run = Start({"--date", "2001-05-16", "--png", png.string()},
                        {"LC_ALL=C", "DISPLAY=:9973"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(png));
}

TEST_F(ReportProgram, WritesNoImageWhenTheRunFails) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"--lon", "x"}, 2},
      {{"--lon", "2147483647 60"}, 1},
  };
  for (const Case& c : cases) {
    const fs::path png = Dir / "failed.png";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--png", png.string()});
    const Outcome run = Start(args);
    EXPECT_EQ(run.status, c.status) << c.args.at(1);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(png)) << c.args.at(1);
  }
  const Outcome unwritable = Start({"--png", (Dir / "no-such-dir" / "x.png").string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace zenthra
