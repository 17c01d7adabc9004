// SPDX-License-Identifier: MIT
// zenthra-report run as its own process, in the environment of a server without a display:
// no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"

// GCC says so by __SANITIZE_ADDRESS__, clang by __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTHRA_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZENTHRA_HAS_ADDRESS_SANITIZER
#define ZENTHRA_HAS_ADDRESS_SANITIZER 0
#endif

namespace zenthra {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;  // -1 when a signal ended the program
  std::string out;
  std::string err;
  int signal = 0;  // the signal that ended it, 0 when it exited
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

  // Runs the program with `args` in an environment made of `env` alone, its output into files
  // of the scratch directory.
  Outcome Start(const std::vector<std::string>& args, std::vector<std::string> env = {"LC_ALL=C"}) {
    return StartWith(TSpawn{}, args, std::move(env));
  }

  // How a run's standard output is connected, and a limit on the size of the files it writes.
  struct TSpawn {
    std::string StdoutPath;        // empty: a file of the scratch directory
    // A pipe instead of a file: its reader takes this many lines and closes it, 0 before the
    // program writes; -1 for no pipe.
    int StdoutPipeLines = -1;
    bool SigpipeIgnored = false;   // started with SIGPIPE ignored, as some shells and services do
    bool StdoutClosed = false;     // no standard output at all (as `>&-` leaves it)
    rlim_t FileSizeLimit = RLIM_INFINITY;
    rlim_t AddressSpaceLimit = RLIM_INFINITY;  // bytes of memory the program may map
  };

  // Runs the program as Start does, connected as `how` says.
  Outcome StartWith(const TSpawn& how, const std::vector<std::string>& args,
                    std::vector<std::string> env = {"LC_ALL=C"}) {
    env.push_back("PATH=/usr/bin:/bin");
    env.push_back("HOME=" + Dir.string());
    const fs::path outPath = how.StdoutPath.empty() ? Dir / "stdout" : fs::path(how.StdoutPath);
    const fs::path errPath = Dir / "stderr";
    std::vector<std::string> argStore = {ZENTHRA_REPORT_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const bool piped = how.StdoutPipeLines >= 0;
    int pipeEnds[2] = {-1, -1};
    if (piped) {
      EXPECT_EQ(pipe(pipeEnds), 0);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      // Only what is safe between fork and exec: limits, descriptors, exec.
      const rlimit limit{how.FileSizeLimit, how.FileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      const rlimit memory{how.AddressSpaceLimit, how.AddressSpaceLimit};
      setrlimit(RLIMIT_AS, &memory);
      if (how.SigpipeIgnored) signal(SIGPIPE, SIG_IGN);
      const int out = piped ? pipeEnds[1]
                            : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (piped) close(pipeEnds[0]);
      dup2(out, STDOUT_FILENO);
      if (how.StdoutClosed) close(STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execve(ZENTHRA_REPORT_PROGRAM, argv.data(), envp.data());
      _exit(127);
    }
    std::string pipedOut;
    if (piped) {
      close(pipeEnds[1]);
      // The reader takes its lines, as `head -n` does, and goes; 0 lines: nobody reads, the
      // program's first write meets a closed pipe.
      for (int lines = 0; lines < how.StdoutPipeLines;) {
        char c = 0;
        if (read(pipeEnds[0], &c, 1) != 1) break;
        pipedOut += c;
        if (c == '\n') ++lines;
      }
      close(pipeEnds[0]);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (!piped) {
      EXPECT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
    }
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1,
            piped ? pipedOut
                  : how.StdoutPath.empty() && !how.StdoutClosed ? ReadWhole(outPath) : "",
            ReadWhole(errPath), WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0};
  }

  // The names in a directory, sorted.
  static std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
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

TEST_F(ReportProgram, TheObserversNumbersTakeTheLocalesDecimalsAsTheLatitudeDoes) {
  // Whichever decimal separators --lat takes in a locale, the observer's options take too, read
  // before the program's application starts: the comma in German, only the point in C.
  struct Case {
    std::vector<std::string> env;
    bool commaTaken;
  };
  const Case cases[] = {
      {{"LANG=de_DE.UTF-8"}, true},
      {{"LC_ALL=de_DE.UTF-8"}, true},
      {{"LC_NUMERIC=de_DE.UTF-8"}, false},  // the system locale's name is C's
      {{"LC_ALL=C"}, false},
  };
  const std::vector<std::string> at = {"--place", "46.5575,7.9056", "--tz", "Europe/Zurich",
                                       "--date", "2026-06-21", "--csv"};
  for (const Case& c : cases) {
    const std::string& what = c.env.front();
    EXPECT_EQ(Start({"--lat", "46,5575", "--date", "2026-06-21"}, c.env).status == 0, c.commaTaken)
        << what;
    std::vector<std::string> comma = at, point = at;
    comma.insert(comma.end(), {"--elevation", "3450,5", "--blue", "-6,5,-4"});
    point.insert(point.end(), {"--elevation", "3450.5", "--blue", "-6.5,-4"});
    const Outcome withComma = Start(comma, c.env);
    EXPECT_EQ(withComma.status, c.commaTaken ? 0 : 2) << what << ": " << withComma.err;
    if (c.commaTaken) {
      EXPECT_EQ(withComma.out, Start(point, c.env).out) << what;
    } else {
      EXPECT_NE(withComma.err.find("invalid elevation '3450,5'"), std::string::npos) << what;
    }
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
       "zenthra-report: invalid longitude 'seventy', must be 1 to 3 numbers separated by spaces "
       "(see zenthra-report --help)\n"
       "zenthra-report: invalid latitude '32 45 22 10', must be 1 to 3 numbers separated by "
       "spaces (see zenthra-report --help)\n"},
      {{"--lat", "95", "--year", "2026"}, 2,
       "zenthra-report: invalid latitude '95', must be 0 to 90 degrees (see zenthra-report "
       "--help)\n"},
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

// The program reads the present instant for a named zone's date: zones 26 hours apart never
// share a date, whatever the system's zone and whenever the test runs.
TEST_F(ReportProgram, WithoutADateANamedZoneTakesTodayOnItsOwnClock) {
  const auto dateIn = [&](const char* zone) {
    const Outcome run = Start({"--tz", zone, "--csv"}, {"LC_ALL=C", "TZ=UTC"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    return lines.size() == 2 ? lines[1].substr(0, lines[1].find(',')) : run.out;
  };
  const std::string east = dateIn("Etc/GMT-14");  // UTC+14:00
  const std::string west = dateIn("Etc/GMT+12");  // UTC-12:00
  EXPECT_EQ(east.size(), 10U) << east;
  EXPECT_GT(east, west);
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

namespace zenthra {
namespace {

constexpr const char* kOldPicture = "the picture of an earlier run";

TEST_F(ReportProgram, AFailedWriteToStandardOutputIsAnError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--year", "2026"}, {"--json"}, {"--help"}, {"--list-zones"}}) {
    const Outcome full = StartWith({"/dev/full"}, args);
    EXPECT_EQ(full.status, 1) << (args.empty() ? "report" : args[0]);
    EXPECT_EQ(full.err, "zenthra-report: cannot write the output: No space left on device\n");
  }
}

TEST_F(ReportProgram, APipeClosedEarlyEndsTheProgramQuietlyBySigpipe) {
  // As `zenthra-report ... | head -n`: the reader takes what it wants and goes; the program
  // ends by the signal, as the system's own tools do, and says nothing.
  const struct {
    std::vector<std::string> args;
    int linesRead;
  } cases[] = {
      {{"--from", "2000-01-01", "--to", "2030-12-31", "--csv"}, 1},
      {{"--from", "2000-01-01", "--to", "2030-12-31", "--json", "--tz", "Europe/Berlin"}, 3},
      {{"--from", "2000-01-01", "--to", "2030-12-31"}, 0},
      {{"--date", "2026-06-21"}, 0},
      {{"--help"}, 0},
  };
  for (const auto& c : cases) {
    for (const bool ignored : {false, true}) {
      TSpawn piped;
      piped.StdoutPipeLines = c.linesRead;
      piped.SigpipeIgnored = ignored;
      const Outcome run = StartWith(piped, c.args);
      EXPECT_EQ(run.signal, SIGPIPE) << c.args.front() << " " << c.args.back() << " " << ignored;
      EXPECT_EQ(run.err, "") << c.args.front() << " " << c.args.back() << " " << ignored;
      EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.linesRead)
          << c.args.front();
    }
  }
  // The first line the reader took is the table's heading.
  TSpawn head;
  head.StdoutPipeLines = 1;
  const Outcome run = StartWith(head, {"--from", "2000-01-01", "--to", "2030-12-31", "--csv"});
  EXPECT_EQ(run.out.rfind("date,sunrise,", 0), 0U) << run.out;
}

TEST_F(ReportProgram, AClosedStandardOutputIsAnErrorAndNothingElseIsWritten) {
  // Started as `zenthra-report >&-`: nothing may land in a file opened later on descriptor 1,
  // not the report and not the image's bytes.
  TSpawn closed;
  closed.StdoutClosed = true;
  const fs::path png = Dir / "sun.png";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--date", "2001-05-16"},
        std::vector<std::string>{"--date", "2001-05-16", "--png", png.string()},
        std::vector<std::string>{"--help"}}) {
    const Outcome run = StartWith(closed, args);
    EXPECT_EQ(run.status, 1) << args.back();
    EXPECT_EQ(run.err, "zenthra-report: cannot write the output: Bad file descriptor\n")
        << args.back();
  }
  EXPECT_FALSE(fs::exists(png));
}

TEST_F(ReportProgram, AZoneNameFromTheEnvironmentIsPrintedEscaped) {
  // A POSIX zone rule in TZ may hold any byte: the table's heading shows its control bytes
  // written out, as every message shows them, never a terminal's escape sequence.
  const Outcome run = Start({"--tz", "system", "--from", "2026-01-01", "--to", "2026-01-01"},
                            {"LC_ALL=C", "TZ=<\x1b[31m>-3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Time zone: <\\x1B[31m>-3\n"), std::string::npos) << run.out;
}

TEST_F(ReportProgram, ALongTableWithDaylightSavingStartsAtOnce) {
  // 8,000 years of Berlin's clock changes were once all worked out before the first row (11 s);
  // they are worked out as the rows reach them. The bound leaves room for a slow machine and the
  // sanitizers.
  const std::string command = std::string(ZENTHRA_REPORT_PROGRAM) +
                              " --from 0002-01-01 --to 8000-12-31 --tz Europe/Berlin --csv"
                              " 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  FILE* table = popen(command.c_str(), "r");
  ASSERT_NE(table, nullptr);
  char line[512];
  ASSERT_NE(std::fgets(line, sizeof line, table), nullptr);  // the heading
  ASSERT_NE(std::fgets(line, sizeof line, table), nullptr);  // the first row
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  pclose(table);  // the program meets the closed pipe at its next row and ends
  EXPECT_EQ(std::string(line).rfind("0002-01-01,", 0), 0U) << line;
  EXPECT_LT(seconds, 5.0);
}

TEST_F(ReportProgram, AnImageIsWrittenWholeOrNotAtAll) {
  // A device is refused, not renamed over (the temporary file would replace /dev/full).
  const Outcome device = Start({"--png", "/dev/full"});
  EXPECT_EQ(device.status, 1);
  EXPECT_EQ(device.out, "");
  EXPECT_EQ(device.err, "zenthra-report: cannot write '/dev/full': not a regular file\n");
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // A file size limit stops the write half way (as a quota would): the earlier picture stays.
  const fs::path png = Dir / "sun.png";
  std::ofstream(png) << kOldPicture;
  TSpawn limited;
  limited.FileSizeLimit = 1024;  // the sun path's image takes over 3 KB
  const Outcome cut = StartWith(limited, {"--date", "2001-05-16", "--png", png.string()});
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.out, "");
  EXPECT_EQ(cut.err.rfind("zenthra-report: cannot write '" + png.string() + "': ", 0), 0U) << cut.err;
  EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 1);
  EXPECT_EQ(ReadWhole(png), kOldPicture);
  EXPECT_EQ(Names(Dir), (std::vector<std::string>{"stderr", "stdout", "sun.png"}));

  // A directory that cannot be written to; root may write anywhere, so for root a path below a
  // regular file.
  fs::path target;
  if (geteuid() != 0) {
    const fs::path locked = Dir / "locked";
    fs::create_directory(locked);
    target = locked / "sun.png";
    std::ofstream(target) << kOldPicture;
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    std::ofstream(Dir / "a-file") << "not a directory";
    target = Dir / "a-file" / "sun.png";
  }
  const Outcome refused = Start({"--png", target.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.rfind("zenthra-report: cannot write '" + target.string() + "': ", 0), 0U)
      << refused.err;
  if (geteuid() != 0) {
    EXPECT_EQ(ReadWhole(target), kOldPicture);
    fs::permissions(target.parent_path(), fs::perms::owner_all);
  }
}

TEST_F(ReportProgram, AnImagePathIsUsedByteForByte) {
  // Two names that differ in a byte that is no UTF-8: two files, each under its own name.
  const std::string ff = "x\xff.png", fe = "x\xfe.png";
  ASSERT_EQ(Start({"--png", (Dir / ff).string()}).status, 0);
  ASSERT_EQ(Start({"--png", (Dir / fe).string()}).status, 0);
  // A name of 251 bytes, written twice: the temporary file's name fits the 255-byte limit too.
  const std::string longName = std::string(247, 'a') + ".png";
  const Outcome first = Start({"--png", (Dir / longName).string()});
  const Outcome again = Start({"--png", (Dir / longName).string()});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(again.status, 0) << again.err;
  // A link keeps being a link: the file it leads to is written, also before it exists.
  fs::create_symlink("linked.png", Dir / "link.png");
  const Outcome linked = Start({"--png", (Dir / "link.png").string()});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(fs::is_symlink(Dir / "link.png"));
  EXPECT_EQ(Names(Dir), (std::vector<std::string>{longName, "link.png", "linked.png", "stderr",
                                                  "stdout", fe, ff}));
  QImage image;
  EXPECT_TRUE(image.load(QString::fromStdString((Dir / "linked.png").string()), "PNG"));
  // A new image gets the permissions a file written in place would: rw for all but the mask.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(Dir / ff).permissions()) & 0777, 0666 & ~mask);
}

TEST_F(ReportProgram, AnImageOnAFullFileSystemLeavesTheEarlierOneIntact) {
  const fs::path small = Dir / "small";
  fs::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                 << "; it needs root's CAP_SYS_ADMIN); the file size limit test covers the case";
  }
  struct Unmount {
    fs::path At;
    ~Unmount() { umount2(At.c_str(), MNT_DETACH); }
  } unmount{small};
  const fs::path png = small / "sun.png";
  std::ofstream(png) << kOldPicture;
  {
    // Fill what is left.
    std::ofstream filler(small / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  const Outcome run = Start({"--date", "2001-05-16", "--png", png.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot write '" + png.string() + "': "), std::string::npos) << run.err;
  EXPECT_EQ(ReadWhole(png), kOldPicture);
  EXPECT_EQ(Names(small), (std::vector<std::string>{"filler", "sun.png"}));
}

TEST_F(ReportProgram, APlatformThatCannotStartIsOneLineNotAnAbort) {
  // eglfs warns of the missing runtime directory before it fails on the missing DRM device:
  // the reason given is the platform's own, not the first note Qt printed.
  for (const char* platform : {"xcb", "no-such-platform", "eglfs"}) {
    const fs::path png = Dir / "never.png";
    const Outcome run = Start({"--png", png.string()},
                              {"LC_ALL=C", std::string("QT_QPA_PLATFORM=") + platform});
    EXPECT_EQ(run.status, 1) << platform;
    EXPECT_EQ(run.out, "") << platform;
    EXPECT_EQ(run.err.rfind(std::string("zenthra-report: the Qt platform '") + platform +
                                "' (QT_QPA_PLATFORM) cannot start",
                            0),
              0U)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(png)) << platform;
  }
  // The report alone needs no platform at all.
  const Outcome report = Start({"--date", "2001-05-16"}, {"LC_ALL=C", "QT_QPA_PLATFORM=xcb"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.out, RunLibrary({"--date", "2001-05-16"}));
}

TEST_F(ReportProgram, KnowsTheZonesOfTheSystemsTimeZoneData) {
  const Outcome list = Start({"--list-zones"});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> names = LinesOf(list.out);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* zone : {"Europe/Berlin", "Asia/Kathmandu", "Australia/Lord_Howe",
                           "America/St_Johns", "UTC"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), zone), names.end())
        << zone << ": is tzdata installed?";
  }
  // "system" is the zone the environment names.
  const Outcome system = Start({"--tz", "system", "--json", "--date", "2026-06-21"},
                               {"LC_ALL=C", "TZ=Asia/Kathmandu"});
  ASSERT_EQ(system.status, 0) << system.err;
  EXPECT_NE(system.out.find("\"datetime\": \"2026-06-21T12:00:00+05:45\""), std::string::npos)
      << system.out;
  // TZ may name the zone by its file's path, as the C library takes it, with or without the
  // leading colon: the zone is the one the path names in the database, and a note says which.
  for (const char* tz : {"TZ=/usr/share/zoneinfo/Asia/Kathmandu",
                         "TZ=:/usr/share/zoneinfo/Asia/Kathmandu"}) {
    const Outcome path = Start({"--tz", "system", "--json", "--date", "2026-06-21"},
                               {"LC_ALL=C", tz});
    ASSERT_EQ(path.status, 0) << tz << ": " << path.err;
    EXPECT_NE(path.out.find("\"time_zone\": \"Asia/Kathmandu\""), std::string::npos) << path.out;
    EXPECT_EQ(path.err, std::string("zenthra-report: note: the system's time zone (") + tz +
                            ") is Asia/Kathmandu\n");
  }
  const Outcome nowhere =
      Start({"--tz", "system", "--date", "2026-06-21"}, {"LC_ALL=C", "TZ=/no/such/zone"});
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.err, "zenthra-report: the system's time zone (TZ='/no/such/zone') is no zone "
                         "of the time-zone database (see zenthra-report --list-zones)\n");
}

TEST_F(ReportProgram, LooksPlacesUpInTheFileZenthraLocationsFileNames) {
  const std::string fixture =
      "ZENTHRA_LOCATIONS_FILE=" ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml";
  // The name's bytes are read as UTF-8 in any locale.
  const Outcome city = Start({"--city", "Zürich", "--date", "2026-06-21"}, {"LC_ALL=C", fixture});
  ASSERT_EQ(city.status, 0) << city.err;
  EXPECT_EQ(city.err, "");
  EXPECT_EQ(city.out,
            Start({"--place", "47.366667,8.55", "--tz", "Europe/Zurich", "--date", "2026-06-21"})
                .out);
  const Outcome several = Start({"--city", "Springfield"}, {"LC_ALL=C", fixture});
  EXPECT_EQ(several.status, 2);
  EXPECT_EQ(several.out, "");
  EXPECT_EQ(LinesOf(several.err).size(), 3U) << several.err;
  const Outcome missing =
      Start({"--city", "Zürich"}, {"LC_ALL=C", "ZENTHRA_LOCATIONS_FILE=/nonexistent.xml"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "zenthra-report: place search needs libgweather-4-common: /nonexistent.xml is "
            "missing\n");
}

// A location file that is no regular file, or too large for the memory the program has, ends
// each place option at once with one line and exit status 1: no block, no abort.
TEST_F(ReportProgram, AHostileLocationFileEndsWithOneLine) {
  const fs::path fifo = Dir / "fifo.xml", zero = Dir / "zero.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zero);
  const std::vector<std::vector<std::string>> queries = {{"--city", "Berlin"},
                                                         {"--list-cities", "Ber"}};
  for (const auto& [path, why] : {std::pair{fifo, "a FIFO"}, std::pair{zero, "a device"}}) {
    for (const std::vector<std::string>& query : queries) {
      const Outcome run = Start(query, {"LC_ALL=C", "ZENTHRA_LOCATIONS_FILE=" + path.string()});
      EXPECT_EQ(run.status, 1) << path << " " << query[0];
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "zenthra-report: place search cannot read " + path.string() + ": " +
                             why + ", not a regular file\n");
    }
  }
#if defined(__SANITIZE_ADDRESS__) || ZENTHRA_HAS_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
  // The fixture's regions many times over, 28 MB: at each limit the places are read, or one
  // line says the memory did not suffice.
  std::string xml = ReadWhole(ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml");
  const size_t first = xml.find("<region>"), last = xml.rfind("</region>") + 9;
  std::string large = xml.substr(0, first);
  for (int i = 0; i < 3000; ++i) large.append(xml, first, last - first);
  large += xml.substr(last);
  const fs::path path = Dir / "large.xml";
  std::ofstream(path, std::ios::binary) << large;
  const std::string named = "ZENTHRA_LOCATIONS_FILE=" + path.string();
  int refused = 0;
  for (const rlim_t megabytes : {100, 150, 200, 300}) {
    TSpawn how;
    how.AddressSpaceLimit = megabytes << 20;
    for (const std::vector<std::string>& query : queries) {
      const Outcome run = StartWith(how, query, {"LC_ALL=C", named});
      if (run.status == 0) continue;
      ++refused;
      EXPECT_EQ(run.status, 1) << megabytes << " MB, " << query[0] << ": " << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(LinesOf(run.err).size(), 1U) << run.err;
      EXPECT_NE(run.err.find("memory"), std::string::npos) << run.err;
    }
  }
  EXPECT_GT(refused, 0) << "no limit was too small: the test tests nothing";
#endif
}

}  // namespace
}  // namespace zenthra
