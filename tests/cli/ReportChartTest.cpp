// SPDX-License-Identifier: MIT
// zenthra-report --chart: the charts' options and what they refuse, and the program writing a
// chart's PNG, SVG and PDF files, each whole or not at all.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/HelpText.h"
#include "cli/ReportArgs.h"

namespace zenthra {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TEST(ChartOptions, AreReadIntoTheOptions) {
  struct Case {
    Args args;
    bool (*holds)(const TReportOptions&);
    const char* what;
  };
  const Case cases[] = {
      {{"--chart", "year", "--png", "y.png"},
       [](const TReportOptions& o) {
         return o.Chart == TChartKind::Year && o.PngFile == "y.png" && o.ChartWidth == 1600 &&
                o.ChartHeight == 1000;
       },
       "the year chart at the default size"},
      {{"--chart", "sunpath", "--svg", "s.svg", "--size", "640x400"},
       [](const TReportOptions& o) {
         return o.Chart == TChartKind::SunPath && o.SvgFile == "s.svg" && o.ChartWidth == 640 &&
                o.ChartHeight == 400;
       },
       "the polar sun path at 640 x 400"},
      {{"--chart=sunpath-cylindrical", "--pdf=c.pdf", "--size=10000x10000"},
       [](const TReportOptions& o) {
         return o.Chart == TChartKind::SunPathCylindrical && o.PdfFile == "c.pdf" &&
                o.ChartWidth == 10000 && o.ChartHeight == 10000;
       },
       "the cylindrical one at the largest size"},
      {{"--chart", "year", "--png", "y.png", "--size", "320x200"},
       [](const TReportOptions& o) { return o.ChartWidth == 320 && o.ChartHeight == 200; },
       "the smallest size"},
      {{"--chart", "year", "--png", "y.png", "--svg", "y.svg", "--pdf", "y.pdf"},
       [](const TReportOptions& o) { return o.PngFile && o.SvgFile && o.PdfFile; },
       "all three files"},
      {{"--chart", "year", "--png", "y.png", "--elevation", "1200", "--pressure", "880"},
       [](const TReportOptions& o) {
         return o.Observer.ElevationMetres == 1200 && o.Observer.PressureHpa == 880;
       },
       "the observer's height and air without --precise: a chart is the precise model's"},
      {{"--chart", "sunpath", "--moon", "--svg", "s.svg"},
       [](const TReportOptions& o) { return o.Chart == TChartKind::SunPath && o.Moon; },
       "the moon drawn too"},
  };
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    ASSERT_TRUE(ParseReportArgs(c.args, options, error)) << c.what << ": " << error;
    EXPECT_TRUE(c.holds(options)) << c.what;
  }
}

// Checks what --chart needs and what it excludes, by the full message. The dependence runs both
// ways: a chart needs at least one file, and --svg, --pdf and --size need a chart.
TEST(ChartOptions, UsageErrorsNameWhatIsWrong) {
  struct Case {
    Args args;
    const char* error;
  };
  // The refused sizes lie one pixel outside the range, 319 and 199 below and 10001 above, or break
  // the form: one number, a missing height, a minus sign, a capital X.
  const Case cases[] = {
      {{"--chart", "pie", "--png", "p.png"},
       "invalid chart 'pie', expected year, sunpath or sunpath-cylindrical"},
      {{"--chart", "year"}, "option --chart needs --png, --svg or --pdf"},
      {{"--svg", "s.svg"}, "option --svg needs --chart"},
      {{"--pdf", "p.pdf"}, "option --pdf needs --chart"},
      {{"--size", "800x600"}, "option --size needs --chart"},
      {{"--chart", "year", "--svg", ""}, "option --svg needs a file name"},
      {{"--chart", "year", "--pdf="}, "option --pdf needs a file name"},
      {{"--chart", "year", "--png", "y.png", "--size", "319x200"},
       "invalid size '319x200', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "320x199"},
       "invalid size '320x199', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "10001x1000"},
       "invalid size '10001x1000', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "1600"},
       "invalid size '1600', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "1600x"},
       "invalid size '1600x', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "-800x600"},
       "invalid size '-800x600', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--size", "800X600"},
       "invalid size '800X600', expected WIDTHxHEIGHT in pixels, from 320x200 to 10000x10000"},
      {{"--chart", "year", "--png", "y.png", "--csv"}, "option --chart cannot be used with --csv"},
      {{"--chart", "year", "--png", "y.png", "--json"},
       "option --chart cannot be used with --json"},
      {{"--chart", "year", "--png", "y.png", "--events"},
       "option --chart cannot be used with --events"},
      {{"--chart", "year", "--png", "y.png", "--year", "2026"},
       "option --chart cannot be used with --year"},
      {{"--chart", "year", "--png", "y.png", "--analemma", "sun"},
       "option --chart cannot be used with --analemma"},
      {{"--chart", "sunpath", "--png", "s.png", "--golden", "-4,10"},
       "option --chart cannot be used with --golden"},
      {{"--chart", "sunpath", "--png", "s.png", "--shadow", "2"},
       "option --chart cannot be used with --shadow"},
  };
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    // The expected message labels the failure, since most rows begin with --chart and their first
    // argument would not tell them apart.
    EXPECT_FALSE(ParseReportArgs(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Reads in binary so that the bytes of a PNG or PDF come back unchanged. A file that can't be
// opened reads as an empty string.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
  bool finished = true;  // false: still running at its deadline, and killed
};

// The limits a run is started with: the size of each file it writes, the address space it may
// take, and the time it has before it counts as hanging.
struct TLimits {
  rlim_t FileSize = RLIM_INFINITY;
  rlim_t AddressSpace = RLIM_INFINITY;
  std::chrono::seconds Deadline{300};
};

// AddressSanitizer maps terabytes of shadow memory as the program starts: no limit on the
// address space lets it run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The program in its own process and environment (no display), its output into files of a
// scratch directory of its own, removed afterwards.
class ChartProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zenthra-chart-XXXXXX").string();
    // The call writes the chosen name over the X characters, so it needs the string's own writable
    // buffer. The assertion stops the set-up before a directory is used that was never made.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Dir = name;
    // Charts go into a directory of their own below the scratch directory. The captured stdout and
    // stderr lie beside it, so Names lists only what a test or the program put there.
    Files = Dir / "files";
    fs::create_directory(Files);
  }
  void TearDown() override { fs::remove_all(Dir); }

  Outcome Start(const Args& args, const TLimits& limits = {}) {
    std::vector<std::string> env = {
        "LC_ALL=C", "PATH=/usr/bin:/bin", "HOME=" + Dir.string(),
        "ZENTHRA_LOCATIONS_FILE=" ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml"};
    std::vector<std::string> argStore = {ZENTHRA_REPORT_PROGRAM};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path outPath = Dir / "stdout", errPath = Dir / "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
      const rlimit fileSize{limits.FileSize, limits.FileSize};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      const rlimit addressSpace{limits.AddressSpace, limits.AddressSpace};
      setrlimit(RLIMIT_AS, &addressSpace);
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execve(ZENTHRA_REPORT_PROGRAM, argv.data(), envp.data());
      _exit(127);
    }
    int wstatus = 0;
    bool finished = true;
    const auto deadline = std::chrono::steady_clock::now() + limits.Deadline;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
        finished = false;
        break;
      }
      usleep(10000);
    }
    EXPECT_TRUE(!finished || WIFEXITED(wstatus));
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, ReadWhole(outPath),
            ReadWhole(errPath), finished};
  }

  // The names in the directory of the files, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Files)) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted to make them comparable
    // with a written-out list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Dir, Files;
};

const Args kBerlin = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date", "2026-06-21",
                      "--time", "15:00"};
// Takes the first list by value and appends to the copy, so kBerlin stays the same for the next
// call.
Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ChartProgram, WritesEachFormatWithoutADisplay) {
  for (const char* kind : {"year", "sunpath", "sunpath-cylindrical"}) {
    const fs::path png = Files / (std::string(kind) + ".png");
    const fs::path svg = Files / (std::string(kind) + ".svg");
    const fs::path pdf = Files / (std::string(kind) + ".pdf");
    // One run writes all three formats, so the test also covers the file options used together.
    const Outcome run = Start(With(kBerlin, {"--chart", kind, "--size", "800x500", "--png",
                                             png.string(), "--svg", svg.string(), "--pdf",
                                             pdf.string()}));
    ASSERT_EQ(run.status, 0) << kind << ": " << run.err;
    EXPECT_EQ(run.out, "") << kind;
    EXPECT_EQ(run.err, "") << kind;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png.string()), "PNG")) << kind;
    // Loading the image proves that it can be decoded; its size shows that --size reached the
    // drawing.
    EXPECT_EQ(image.size(), QSize(800, 500)) << kind;
    // The SVG is well-formed XML of the chart's size.
    const std::string document = ReadWhole(svg);
    // The reader checks the document as it goes. The loop below also stops at an error, because
    // atEnd is then true, so hasError has to be asked afterwards to tell a fault from the real
    // end.
    QXmlStreamReader xml(QByteArray::fromStdString(document));
    ASSERT_TRUE(xml.readNextStartElement()) << kind;
    EXPECT_EQ(xml.name().toString(), QStringLiteral("svg")) << kind;
    EXPECT_EQ(xml.attributes().value(QStringLiteral("width")).toString(), QStringLiteral("800"));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("height")).toString(), QStringLiteral("500"));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << kind << ": " << xml.errorString().toStdString();
    // The PDF is one: its header, and its end.
    const std::string pdfBytes = ReadWhole(pdf);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix without looking through the file.
    EXPECT_EQ(pdfBytes.rfind("%PDF-", 0), 0U) << kind;
    // Only the last 16 bytes are searched, which leaves room for a line end after the marker. A
    // file cut short would lack it.
    EXPECT_NE(pdfBytes.find("%%EOF", pdfBytes.size() - 16), std::string::npos) << kind;
  }
  // Three kinds in three formats make nine files. A temporary left behind would raise the count.
  EXPECT_EQ(Names().size(), 9U);
}

// --moon draws the moon's parts, each a named group: its path and place on the sun paths, its
// light over the year's nights; without it there is none of them.
TEST_F(ChartProgram, TheMoonIsDrawnWithMoonAlone) {
  struct Case {
    const char* Kind;
    std::vector<std::string> Groups;
  };
  const Case cases[] = {{"year", {"moonlight"}},
                        {"sunpath", {"moon-path", "moon-now"}},
                        {"sunpath-cylindrical", {"moon-path", "moon-now"}}};
  const Args evening = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date",
                        "2026-05-24", "--time", "18:00"};
  for (const Case& c : cases) {
    const fs::path moonSvg = Files / (std::string(c.Kind) + "-moon.svg");
    const fs::path moonPng = Files / (std::string(c.Kind) + "-moon.png");
    const fs::path sunSvg = Files / (std::string(c.Kind) + ".svg");
    const Outcome moon = Start(With(evening, {"--chart", c.Kind, "--moon", "--size", "800x500",
                                              "--svg", moonSvg.string(), "--png",
                                              moonPng.string()}));
    ASSERT_EQ(moon.status, 0) << c.Kind << ": " << moon.err;
    EXPECT_EQ(moon.err, "") << c.Kind;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(moonPng.string()), "PNG")) << c.Kind;
    ASSERT_EQ(Start(With(evening, {"--chart", c.Kind, "--size", "800x500", "--svg",
                                   sunSvg.string()}))
                  .status,
              0);
    const std::string withMoon = ReadWhole(moonSvg), without = ReadWhole(sunSvg);
    for (const std::string& group : c.Groups) {
      const std::string id = "id=\"" + group + "\"";
      EXPECT_NE(withMoon.find(id), std::string::npos) << c.Kind << " " << group;
      EXPECT_EQ(without.find(id), std::string::npos) << c.Kind << " " << group;
    }
  }
}

// A place chosen by name is named in the chart's title, where coordinates name any other.
TEST_F(ChartProgram, APlaceByNameNamesTheChart) {
  const fs::path named = Files / "named.svg";
  const fs::path plain = Files / "plain.svg";
  // Gives neither coordinates nor a time zone: the name alone has to supply them, looked up in the
  // locations file that Start names in the environment.
  ASSERT_EQ(Start({"--chart", "year", "--city", "Berlin, Germany", "--date", "2026-06-21",
                   "--svg", named.string()})
                .status,
            0);
  ASSERT_EQ(Start(With(kBerlin, {"--chart", "year", "--svg", plain.string()})).status, 0);
  const std::string withName = ReadWhole(named);
  const std::string withCoordinates = ReadWhole(plain);
  EXPECT_NE(withName.find("Berlin, Germany"), std::string::npos);
  EXPECT_EQ(withCoordinates.find("Berlin, Germany"), std::string::npos);
  // The latitude 52.52 is written with four decimals. The search relies on the SVG keeping its
  // title as text and not as drawn outlines.
  EXPECT_NE(withCoordinates.find("52.5200"), std::string::npos);
}

TEST_F(ChartProgram, RefusesPlacesItCannotWriteAndLeavesNothingBehind) {
  // Root may write into any directory: a path below a regular file cannot be written by anyone.
  std::ofstream(Files / "a-file") << "not a directory";
  for (const char* option : {"--png", "--svg", "--pdf"}) {
    const fs::path target = Files / "a-file" / "chart";
    const Outcome run = Start(With(kBerlin, {"--chart", "year", option, target.string()}));
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err, "zenthra-report: cannot write '" + target.string() + "': Not a directory\n")
        << option;
    // A device is refused, not renamed over.
    const Outcome device = Start(With(kBerlin, {"--chart", "sunpath", option, "/dev/full"}));
    EXPECT_EQ(device.status, 1) << option;
    EXPECT_EQ(device.err, "zenthra-report: cannot write '/dev/full': not a regular file\n")
        << option;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a-file"}));

  // A file size limit stops the write half way: the earlier file stays, no temporary is left.
  const std::string earlier = "an earlier chart";
  for (const char* name : {"cut.png", "cut.svg", "cut.pdf"}) {
    const fs::path target = Files / name;
    std::ofstream(target) << earlier;
    const std::string option = std::string("--") + (fs::path(name).extension().string().substr(1));
    const Outcome cut = Start(With(kBerlin, {"--chart", "year", option, target.string()}),
                              {.FileSize = 4096});
    EXPECT_EQ(cut.status, 1) << name;
    EXPECT_EQ(cut.err.rfind("zenthra-report: cannot write '" + target.string() + "': ", 0), 0U)
        << cut.err;
    EXPECT_EQ(ReadWhole(target), earlier) << name;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a-file", "cut.pdf", "cut.png", "cut.svg"}));

  // Files are written in the order PNG, SVG, PDF: one that fails leaves those before it written
  // and itself as it was.
  const fs::path png = Files / "first.png";
  const fs::path pdf = Files / "a-file" / "second.pdf";
  const Outcome second =
      Start(With(kBerlin, {"--chart", "year", "--png", png.string(), "--pdf", pdf.string()}));
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "zenthra-report: cannot write '" + pdf.string() + "': Not a directory\n");
  QImage image;
  EXPECT_TRUE(image.load(QString::fromStdString(png.string()), "PNG"));
}

// A PNG file's width and height, when the file is one whole: its signature, its header chunk
// first and its end chunk last.
std::pair<uint32_t, uint32_t> WholePngSize(const std::string& bytes) {
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
  };
  const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  if (bytes.size() < 33 + end.size() || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0 || bytes.compare(bytes.size() - 12, 12, end) != 0) {
    return {0, 0};
  }
  return {word(16), word(20)};
}

// A chart too large for the memory the program may take ends at once with the reason, exit
// status 1 and no file; where the memory is enough, the whole picture is written. Limits of
// 500 to 800 MB once left the program waiting for ever inside Qt's painting, for a helper
// thread that found no room for its stack; others ended with "std::bad_alloc".
TEST_F(ChartProgram, AChartTooLargeForItsMemoryEndsWithTheReason) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer runs under no address space limit";
  using namespace std::chrono_literals;
  const fs::path png = Files / "poster.png";
  const std::string refused = "zenthra-report: cannot make the PNG of '" + png.string() +
                              "': no image of that size can be made in this memory\n";
  int refusals = 0;
  for (rlim_t kilobytes = 400000; kilobytes <= 1000000; kilobytes += 100000) {
    const auto start = std::chrono::steady_clock::now();
    const Outcome run =
        Start(With(kBerlin, {"--chart", "year", "--size", "10000x10000", "--png", png.string()}),
              {.AddressSpace = kilobytes * 1024, .Deadline = 30s});
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(run.finished) << kilobytes << " KB: still running after " << seconds << " s";
    if (run.status == 0) {
      EXPECT_EQ(run.err, "") << kilobytes << " KB";
      EXPECT_EQ(WholePngSize(ReadWhole(png)), std::pair(10000U, 10000U)) << kilobytes << " KB";
      fs::remove(png);
    } else {
      ++refusals;
      EXPECT_EQ(run.status, 1) << kilobytes << " KB";
      EXPECT_EQ(run.err, refused) << kilobytes << " KB";
    }
    EXPECT_EQ(run.out, "") << kilobytes << " KB";
    EXPECT_EQ(Names(), std::vector<std::string>{}) << kilobytes << " KB";
  }
  EXPECT_GT(refusals, 0);  // 400 MB cannot hold the image's own 400 MB
}

// Each chart example of the help text runs as it stands, its files in the scratch directory.
TEST_F(ChartProgram, TheHelpsChartExamplesRun) {
  // The examples are taken from the help text itself, so a changed example is tested without a
  // change here, apart from the list of files at the end.
  std::istringstream help(ReportHelpText());
  std::vector<std::string> lines;
  for (std::string line; std::getline(help, line);) lines.push_back(line);
  int run = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string command = lines[i];
    if (command.find("zenthra-report --chart") == std::string::npos) continue;
    // Joins an example that runs over several lines: the backslash is dropped and the next line
    // added. Advancing i also keeps the outer loop from looking at the joined line again, and the
    // bound stops a backslash on the last line from reading past the end.
    while (!command.empty() && command.back() == '\\' && i + 1 < lines.size()) {
      command.pop_back();
      command += lines[++i];
    }
    std::istringstream words(command);
    Args args;
    // Splits at blanks, which also drops the indentation. Quotes are not understood, so the chart
    // examples have to do without arguments that contain spaces.
    for (std::string word; words >> word;) args.push_back(word);
    // Drops the program's name, as Start puts the path of the built program in its place.
    args.erase(args.begin());
    for (size_t a = 0; a + 1 < args.size(); ++a) {
      if (args[a] == "--png" || args[a] == "--svg" || args[a] == "--pdf") {
        // Moves the example's file into the scratch directory, where Names finds it; otherwise it
        // would land in the directory the tests run in.
        args[a + 1] = (Files / args[a + 1]).string();
      }
    }
    const Outcome outcome = Start(args);
    EXPECT_EQ(outcome.status, 0) << command << ": " << outcome.err;
    EXPECT_EQ(outcome.err, "") << command;
    ++run;
  }
  // Without a lower bound the test would pass if the help held no chart example or its lines no
  // longer matched the search.
  EXPECT_GE(run, 2);
  // These are the file names used in the help's examples, sorted. An example with a new file name
  // needs an entry here.
  EXPECT_EQ(Names(), (std::vector<std::string>{"sunpath.svg", "year.pdf", "year.png"}));
}

}  // namespace
}  // namespace zenthra
