// SPDX-License-Identifier: MIT
// zenthra-report wait run as its own process on the real clock: a wait of a few seconds for a
// crossing of an altitude the sun reaches a few seconds from now, and a signal that ends a wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/ZoneClock.h"
#include "core/DateSerial.h"
#include "core/NumberText.h"
#include "days/SolarDay.h"
#include "report/TimeText.h"

namespace zenthra {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Ended {
  int Status = -1;  // -1 when a signal ended it
  int Signal = 0;
  std::string Out, Err;
  double Seconds = 0;  // from the start to the end
};

// Runs the program with `args`, its output into files of a scratch directory; with `signal`,
// sends it that signal after `afterMs` milliseconds.
class WaitProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zenthra-wait-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Dir = name;
  }
  void TearDown() override { fs::remove_all(Dir); }

  Ended Run(std::vector<std::string> args, int signal = 0, int afterMs = 0) {
    args.insert(args.begin(), ZENTHRA_REPORT_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string env[] = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
    char* envp[] = {env[0].data(), env[1].data(), nullptr};
    const fs::path outPath = Dir / "stdout", errPath = Dir / "stderr";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execve(ZENTHRA_REPORT_PROGRAM, argv.data(), envp);
      _exit(127);
    }
    if (signal != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      kill(pid, signal);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Ended ended;
    ended.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ended.Status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    ended.Signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    ended.Out = ReadWhole(outPath);
    ended.Err = ReadWhole(errPath);
    return ended;
  }

  fs::path Dir;
};

// The sun's true altitude, by the precise model, on the equator where the morning sun climbs
// fastest, at an instant: the place whose mean solar time is 09:00 now.
struct TClimb {
  double Longitude;
  double AltitudeDeg;
};
TClimb ClimbAt(int64_t utcSeconds) {
  const int64_t secondsOfDay = ((utcSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  double longitude = (9.0 - static_cast<double>(secondsOfDay) / 3600.0) * 15.0;
  if (longitude < -180) longitude += 360;
  if (longitude > 180) longitude -= 360;
  const TObserverSettings settings;
  const TDayPlace place = DayPlaceOf(longitude, 0, TSunModel::Precise, &settings);
  const TZoneClock utc = TZoneClock::Fixed(0, 0);
  const double date = SerialOfUnixDays(WholeDaysOf(utcSeconds));
  const TSolarDay day = SolarDayOf(place, date, secondsOfDay, utc);
  return {longitude, static_cast<double>(day.Result.At.TrueAltitudeDeg)};
}

// A wait for the sun's crossing of the altitude it reaches five seconds from now sleeps about
// five seconds on the real clock, then writes the crossing's line of the list.
TEST_F(WaitProgram, SleepsUntilTheEventOnTheRealClockAndWritesItsLine) {
  const int64_t target = static_cast<int64_t>(std::time(nullptr)) + 5;
  const TClimb climb = ClimbAt(target);
  const std::string altitude = NumberText(climb.AltitudeDeg, 0, 6, ".");
  const std::string place = "0," + NumberText(climb.Longitude, 0, 6, ".");
  const Ended waited = Run({"wait", "altitude_rising", "--altitude", altitude, "--place", place,
                            "--tz", "UTC"});
  EXPECT_EQ(waited.Status, 0) << waited.Err;
  EXPECT_EQ(waited.Err, "");
  EXPECT_GT(waited.Seconds, 3.0);
  EXPECT_LT(waited.Seconds, 8.0);
  // The line as the list writes it: the event, its altitude to three decimals, its instant in
  // UTC within a second of the one asked for (the crossing as the model finds it).
  EXPECT_EQ(std::count(waited.Out.begin(), waited.Out.end(), '\n'), 1) << waited.Out;
  EXPECT_NE(waited.Out.find("  altitude_rising  "), std::string::npos) << waited.Out;
  EXPECT_NE(waited.Out.find(" " + NumberText(climb.AltitudeDeg, 0, 3, ".") + "  rising"),
            std::string::npos)
      << waited.Out;
  bool near = false;
  for (const int64_t second : {target - 1, target, target + 1}) {
    const std::string utc = IsoDateTimeText(second, 0);
    near = near || waited.Out.find("  " + utc.substr(0, 19) + "Z  ") != std::string::npos;
  }
  EXPECT_TRUE(near) << waited.Out << " for " << IsoDateTimeText(target, 0);
}

// SIGINT and SIGTERM end a wait at once and quietly: nothing written, ended by the signal.
TEST_F(WaitProgram, ASignalEndsTheWaitQuietly) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const Ended ended =
        Run({"wait", "solar_noon", "--place", "0,0", "--tz", "UTC", "--offset", "+12:00"}, signal,
            300);
    EXPECT_EQ(ended.Signal, signal);
    EXPECT_EQ(ended.Out + ended.Err, "");
    EXPECT_LT(ended.Seconds, 5.0);
  }
}

}  // namespace
}  // namespace zenthra
