// SPDX-License-Identifier: MIT
#include "cli/ReportArgs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/ChartSize.h"
#include "cli/EventChoice.h"
#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "core/DateSerial.h"
#include "core/HorizonProfile.h"
#include "core/PreciseSun.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// A year as the ISO dates write it, in four digits.
std::string YearText(int32_t year) {
  std::string text = std::to_string(year);
  return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// For a date that is a real date but lies before the first one the computations take, the range
// that does; nothing for any other text.
std::string DateRangeHint(std::string_view text) {
  if (text.size() == 10 && text.substr(0, 4) == "0001" &&
      ReadIsoDate(std::string("0002") + std::string(text.substr(4)))) {
    return " from " + YearText(kFirstComputableYear) + "-01-01 to " +
           YearText(kLastComputableYear) + "-12-31";
  }
  return "";
}

// The options zenthra-report knows: its long name, a one-letter name or none, and whether it
// takes a value.
enum class TOptionId : uint8_t {
  Lat, North, South, Lon, East, West, Place, City, Date, Time, Zone, Dst, Tz, From, To, Year,
  Analemma, Csv, Json, Png, ListZones, ListCities, Precise, Help, Version, Quiet,
  Events, Blue, Golden, Altitude, Shadow, Elevation, Pressure, Temperature, Horizon,
  Chart, Svg, Pdf, Size, Moon, Nights, Clock,
  At, Only, Offset, DryRun, Is, Ics,
};
struct TOptionEntry {
  TOptionId Id;
  const char* Long;
  const char* Short;
  bool TakesValue;
};
constexpr TOptionEntry kOptionEntries[] = {
    {TOptionId::Lat, "lat", nullptr, true},
    {TOptionId::North, "north", nullptr, false},
    {TOptionId::South, "south", nullptr, false},
    {TOptionId::Lon, "lon", nullptr, true},
    {TOptionId::East, "east", nullptr, false},
    {TOptionId::West, "west", nullptr, false},
    {TOptionId::Place, "place", nullptr, true},
    {TOptionId::City, "city", nullptr, true},
    {TOptionId::Date, "date", nullptr, true},
    {TOptionId::Time, "time", nullptr, true},
    {TOptionId::Zone, "zone", nullptr, true},
    {TOptionId::Dst, "dst", nullptr, true},
    {TOptionId::Tz, "tz", nullptr, true},
    {TOptionId::From, "from", nullptr, true},
    {TOptionId::To, "to", nullptr, true},
    {TOptionId::Year, "year", nullptr, true},
    {TOptionId::Analemma, "analemma", nullptr, true},
    {TOptionId::Csv, "csv", nullptr, false},
    {TOptionId::Json, "json", nullptr, false},
    {TOptionId::Png, "png", nullptr, true},
    {TOptionId::ListZones, "list-zones", nullptr, false},
    {TOptionId::ListCities, "list-cities", nullptr, true},
    {TOptionId::Precise, "precise", nullptr, false},
    {TOptionId::Help, "help", "h", false},
    {TOptionId::Version, "version", "v", false},
    {TOptionId::Quiet, "quiet", "q", false},
    {TOptionId::Events, "events", nullptr, false},
    {TOptionId::Blue, "blue", nullptr, true},
    {TOptionId::Golden, "golden", nullptr, true},
    {TOptionId::Altitude, "altitude", nullptr, true},
    {TOptionId::Shadow, "shadow", nullptr, true},
    {TOptionId::Elevation, "elevation", nullptr, true},
    {TOptionId::Pressure, "pressure", nullptr, true},
    {TOptionId::Temperature, "temperature", nullptr, true},
    {TOptionId::Horizon, "horizon", nullptr, true},
    {TOptionId::Chart, "chart", nullptr, true},
    {TOptionId::Svg, "svg", nullptr, true},
    {TOptionId::Pdf, "pdf", nullptr, true},
    {TOptionId::Size, "size", nullptr, true},
    {TOptionId::Moon, "moon", nullptr, false},
    {TOptionId::Nights, "nights", nullptr, false},
    {TOptionId::Clock, "clock", nullptr, true},
    {TOptionId::At, "at", nullptr, true},
    {TOptionId::Only, "only", nullptr, true},
    {TOptionId::Offset, "offset", nullptr, true},
    {TOptionId::DryRun, "dry-run", nullptr, false},
    {TOptionId::Is, "is", nullptr, true},
    {TOptionId::Ics, "ics", nullptr, true},
};
constexpr size_t kOptionCount = std::size(kOptionEntries);

const TOptionEntry* OptionEntryNamed(std::string_view name) {
  for (const TOptionEntry& entry : kOptionEntries) {
    if (name == entry.Long || (entry.Short != nullptr && name == entry.Short)) return &entry;
  }
  return nullptr;
}

// Every one-letter name is a flag's, so that a cluster of them ("-hq") reads each letter alone.
constexpr bool OnlyFlagsHaveOneLetter() {
  for (const TOptionEntry& entry : kOptionEntries) {
    if (entry.Short != nullptr && entry.TakesValue) return false;
  }
  return true;
}
static_assert(OnlyFlagsHaveOneLetter());

// One option as the command line gives it, with its value (empty for an option without one).
struct TFoundOption {
  const TOptionEntry* Entry;
  std::string Value;
};

// Which options the command line gave, by TOptionId.
using TGivenOptions = std::array<bool, kOptionCount>;

bool Refuse(TUsageError& error, std::string text) {
  error.Text = std::move(text);
  return false;
}

// The command line's words by the option table, byte for byte: "--name", "--name=value", an
// option with a value taking the next argument whatever it is when no "=" gives one; after one
// dash a cluster of one-letter options ("-hq"), none of which takes a value; "-" alone an
// argument, and nothing an option after "--". Every option is read before any argument is
// refused: false with the first option the table refuses, in the order of the command line (an
// unknown name, a missing value, a value given to an option that takes none), else with the first
// argument that is no option. With `arguments` the arguments are collected there instead.
bool ReadCommandLine(const std::vector<std::string>& args, std::vector<TFoundOption>& found,
                     TUsageError& error, std::vector<std::string>* arguments = nullptr) {
  const std::string* firstArgument = nullptr;
  bool onlyArguments = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyArguments || arg.size() < 2 || arg[0] != '-') {
      if (arguments != nullptr) {
        arguments->push_back(arg);
      } else if (firstArgument == nullptr) {
        firstArgument = &arg;
      }
    } else if (arg == "--") {
      onlyArguments = true;
    } else if (arg[1] == '-') {
      const size_t eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const TOptionEntry* entry = OptionEntryNamed(name);
      if (entry == nullptr) return Refuse(error, "unknown option " + Quoted(arg));
      if (eq != std::string::npos) {
        if (!entry->TakesValue) return Refuse(error, "option --" + name + " takes no value");
        found.push_back({entry, arg.substr(eq + 1)});
      } else if (entry->TakesValue) {
        if (i + 1 == args.size()) return Refuse(error, "option --" + name + " needs a value");
        found.push_back({entry, args[++i]});
      } else {
        found.push_back({entry, {}});
      }
    } else {
      for (size_t pos = 1; pos < arg.size(); ++pos) {
        const TOptionEntry* entry = OptionEntryNamed(std::string(1, arg[pos]));
        if (entry == nullptr) return Refuse(error, "unknown option " + Quoted(arg));
        if (pos + 1 < arg.size() && arg[pos + 1] == '=') {
          return Refuse(error, "option -" + std::string(1, arg[pos]) + " takes no value");
        }
        found.push_back({entry, {}});
      }
    }
  }
  if (firstArgument != nullptr) {
    return Refuse(error, "unexpected argument " + Quoted(*firstArgument));
  }
  return true;
}

// An option without a value: the choice it makes.
void ApplyFlag(TOptionId id, TReportOptions& options) {
  using enum TOptionId;
  switch (id) {
    case Help: options.Help = true; break;
    case Version: options.Version = true; break;
    case Quiet: options.Quiet = true; break;
    case ListZones: options.ListZones = true; break;
    case Csv: options.Csv = true; break;
    case Json: options.Json = true; break;
    case Precise: options.Precise = true; break;
    // The moon needs the precise model: asking for it turns that model on.
    case Moon: options.Moon = options.Precise = true; break;
    case Events: options.Events = true; break;
    case Nights: options.Nights = true; break;
    case DryRun: options.DryRun = true; break;
    case North: options.NorthSouthIndex = 0; break;
    case South: options.NorthSouthIndex = 1; break;
    case East: options.EastWestIndex = 0; break;
    case West: options.EastWestIndex = 1; break;
    default: break;  // options with a value
  }
}

// --lat and --lon (texts the window reads later), --place, and --city and --list-cities (names
// the run looks up).
bool ReadPlaceOption(TOptionId id, const std::string& text, TReportOptions& options,
                     TUsageError& error) {
  if (id == TOptionId::Lat) {
    options.LatitudeText = text;
  } else if (id == TOptionId::Lon) {
    options.LongitudeText = text;
  } else if (id == TOptionId::City) {
    if (text.find_first_not_of(" \t") == std::string::npos) {
      error.Hint = "--list-cities PATTERN";
      return Refuse(error, "option --city needs a place's name");
    }
    options.City = text;
  } else if (id == TOptionId::ListCities) {
    options.ListCities = text;
  } else {
    options.Place = ReadPlace(text);
    if (!options.Place) {
      return Refuse(error, "invalid place " + Quoted(text) +
                               ", expected LAT,LON in decimal degrees, north and east positive "
                               "(-90 to 90, -180 to 180)");
    }
  }
  return true;
}

// --date, --time, and the range of a table: --from, --to, --year.
bool ReadDateOption(const TOptionEntry& entry, const std::string& text, TReportOptions& options,
                    TUsageError& error) {
  using enum TOptionId;
  if (entry.Id == Date) {
    options.DateSerial = ReadIsoDate(text);
    options.RelativeDays = options.DateSerial ? std::nullopt : ReadRelativeDays(text);
    if (!options.DateSerial && !options.RelativeDays) {
      return Refuse(error, "invalid date " + Quoted(text) + ", expected YYYY-MM-DD" +
                               DateRangeHint(text));
    }
  } else if (entry.Id == From || entry.Id == To) {
    const std::optional<double> serial = ReadIsoDate(text);
    if (!serial) {
      return Refuse(error, "invalid date " + Quoted(text) + " for --" + entry.Long +
                               ", expected YYYY-MM-DD" + DateRangeHint(text));
    }
    (entry.Id == From ? options.FromSerial : options.ToSerial) = serial;
  } else if (entry.Id == Year) {
    const std::optional<int32_t> year = ReadYear(text);
    if (!year) {
      return Refuse(error, "invalid year " + Quoted(text) + ", expected YYYY (" +
                               YearText(kFirstComputableYear) + " to " +
                               YearText(kLastComputableYear) + ")");
    }
    options.FromSerial = EncodeDateSerial(*year, 1, 1);
    options.ToSerial = EncodeDateSerial(*year, 12, 31);
  } else if (text == "now") {
    options.TimeNow = true;
  } else {
    const std::optional<double> time = ReadClockTime(text);
    options.TimeNow = false;
    if (!time) {
      return Refuse(error, "invalid time " + Quoted(text) + ", expected HH:MM or HH:MM:SS");
    }
    options.ClockTime = *time;
    options.ClockTimeGiven = true;
  }
  return true;
}

// --zone and --dst of the window's zone list, or --tz.
bool ReadZoneOption(TOptionId id, const std::string& text, TReportOptions& options,
                    TUsageError& error) {
  if (id == TOptionId::Zone) {
    if (!ReadUnsigned(text, 2, options.ZoneIndex) ||
        options.ZoneIndex >= static_cast<int32_t>(kTimeZoneEntries.size())) {
      return Refuse(error, "invalid zone " + Quoted(text) + ", expected 0 to 29");
    }
    options.ZoneGiven = true;
  } else if (id == TOptionId::Dst) {
    if (!ReadUnsigned(text, 1, options.DaylightIndex) || options.DaylightIndex > 2) {
      return Refuse(error, "invalid dst " + Quoted(text) + ", expected 0, 1 or 2");
    }
  } else {
    if (!ZoneNamed(text).isValid()) {
      error.Hint = "--list-zones";
      if (text == "system") {
        const char* tz = std::getenv("TZ");
        return Refuse(error, "the system's time zone" +
                                 (tz != nullptr ? " (TZ=" + Quoted(tz) + ")" : std::string()) +
                                 " is no zone of the time-zone database");
      }
      std::string suggestion;
      for (const std::string& near : NearZoneNames(text)) {
        suggestion += (suggestion.empty() ? ", did you mean " : " or ") + near;
      }
      return Refuse(error, "unknown time zone " + Quoted(text) + suggestion +
                               (suggestion.empty() ? "" : "?"));
    }
    options.TimeZone = text;
  }
  return true;
}

// --analemma, --png and --clock.
bool ReadOutputOption(TOptionId id, const std::string& text, TReportOptions& options,
                      TUsageError& error) {
  if (id == TOptionId::Analemma) {
    options.AnalemmaIndex = ReadAnalemmaView(text);
    if (!options.AnalemmaIndex) {
      return Refuse(error,
                    "invalid analemma view " + Quoted(text) + ", expected shadow, south or sun");
    }
  } else if (id == TOptionId::Clock) {
    const std::optional<TClockFace> face = ClockFaceNamed(text);
    if (!face || *face == TClockFace::Regional) {
      return Refuse(error, "invalid clock " + Quoted(text) + ", expected 12h, 24h or utc");
    }
    options.Clock = *face;
  } else {
    if (text.empty()) return Refuse(error, "option --png needs a file name");
    options.PngFile = text;
  }
  return true;
}

// The bounds of the observer's values: no place on Earth lies higher than 10,000 m above the
// level around it, and the air's pressure and temperature stay within these at any of them.
constexpr double kLeastPressureHpa = 100;
constexpr double kMostPressureHpa = 1100;
constexpr double kLeastTemperatureC = -100;
constexpr double kMostTemperatureC = 60;
constexpr double kMostShadowHeight = 1e6;

// The precise model's observer: --elevation, --pressure, --temperature, --blue, --golden,
// --altitude, --shadow and the skyline's file of --horizon, their decimals after a point or the regional decimal separator, as
// the coordinates take them. Each turns the precise model on: the closed formulas have no
// horizon but their own and no air.
bool ReadObserverOption(TOptionId id, const std::string& text, std::string_view decimalSeparator,
                        TReportOptions& options, TUsageError& error) {
  using enum TOptionId;
  options.Precise = true;
  TObserverSettings& o = options.Observer;
  const auto band = [&](TAltitudeBand& into, const char* name) {
    const auto pair = ReadDecimalPair(text, -90, 90, decimalSeparator);
    if (!pair) {
      // With decimal commas a pair's commas may read more than one way ("4,5,10").
      const char* commas = decimalSeparator == "," ? "; decimals with a point where the commas "
                                                     "read more than one way"
                                                   : "";
      return Refuse(error, std::string("invalid ") + name + " " + Quoted(text) +
                               ", expected LOW,HIGH in degrees of the sun's altitude, LOW below "
                               "HIGH (-90 to 90)" + commas);
    }
    into = {pair->first, pair->second};
    return true;
  };
  std::optional<double> value;
  switch (id) {
    case Blue: return band(o.BlueHour, "blue hour");
    case Golden: return band(o.GoldenHour, "golden hour");
    case Altitude: {
      value = ReadDecimalNumber(text, -90, 90, decimalSeparator);
      if (!value) {
        return Refuse(error, "invalid altitude " + Quoted(text) +
                                 ", expected degrees of the sun's altitude (-90 to 90)");
      }
      // An altitude given again ("5" and "5.0") is the same level: its first text names it.
      if (std::find(o.AltitudesDeg.begin(), o.AltitudesDeg.end(), *value) != o.AltitudesDeg.end()) {
        return true;
      }
      o.AltitudesDeg.push_back(*value);
      // As written, with a point for the decimals: the name is a CSV header's and a JSON key's.
      std::string name = text;
      if (!ReadDecimalNumber(text, -90, 90)) {  // read with the regional separator
        name.replace(name.find(decimalSeparator), decimalSeparator.size(), ".");
      }
      options.AltitudeTexts.push_back(name);
      return true;
    }
    case Shadow:
      value = ReadDecimalNumber(text, 0, kMostShadowHeight, decimalSeparator);
      if (!value || !(*value > 0)) {
        return Refuse(error, "invalid height " + Quoted(text) +
                                 ", expected the height of a vertical object above 0");
      }
      options.ShadowHeight = value;
      return true;
    case Elevation:
      value = ReadDecimalNumber(text, 0, kMaxElevationMetres, decimalSeparator);
      if (!value) {
        return Refuse(error, "invalid elevation " + Quoted(text) +
                                 ", expected metres above the surrounding level (0 to 10000)");
      }
      o.ElevationMetres = *value;
      return true;
    case Horizon:
      try {
        o.Horizon = std::make_shared<const THorizonProfile>(ReadHorizonProfile(text));
      } catch (const THorizonError& e) {
        return Refuse(error, std::string("invalid horizon profile ") + e.what());
      }
      return true;
    case Pressure:
      value = ReadDecimalNumber(text, kLeastPressureHpa, kMostPressureHpa, decimalSeparator);
      if (!value) {
        return Refuse(error, "invalid pressure " + Quoted(text) + ", expected hPa (100 to 1100)");
      }
      o.PressureHpa = value;
      return true;
    default:
      value = ReadDecimalNumber(text, kLeastTemperatureC, kMostTemperatureC, decimalSeparator);
      if (!value) {
        return Refuse(error, "invalid temperature " + Quoted(text) +
                                 ", expected degrees Celsius (-100 to 60)");
      }
      o.TemperatureC = *value;
      return true;
  }
}

// --chart, its files --svg and --pdf, and --size.
bool ReadChartOption(TOptionId id, const std::string& text, TReportOptions& options,
                     TUsageError& error) {
  using enum TOptionId;
  if (id == Chart) {
    options.Chart = ChartKindNamed(text);
    if (!options.Chart) {
      return Refuse(error, "invalid chart " + Quoted(text) +
                               ", expected year, sunpath or sunpath-cylindrical");
    }
  } else if (id == Svg || id == Pdf) {
    if (text.empty()) {
      return Refuse(error, std::string("option --") + (id == Svg ? "svg" : "pdf") +
                               " needs a file name");
    }
    (id == Svg ? options.SvgFile : options.PdfFile) = text;
  } else {
    const size_t x = text.find('x');
    int32_t width = 0, height = 0;
    if (x == std::string::npos || !ReadUnsigned(std::string_view(text).substr(0, x), 5, width) ||
        !ReadUnsigned(std::string_view(text).substr(x + 1), 5, height) ||
        width < kLeastChartWidthPx || height < kLeastChartHeightPx || width > kMostChartSidePx ||
        height > kMostChartSidePx) {
      return Refuse(error, "invalid size " + Quoted(text) +
                               ", expected WIDTHxHEIGHT in pixels, from " +
                               ChartSizeText(kLeastChartWidthPx, kLeastChartHeightPx) + " to " +
                               ChartSizeText(kMostChartSidePx, kMostChartSidePx));
    }
    options.ChartWidth = width;
    options.ChartHeight = height;
  }
  return true;
}

// A signed clock reading [+-]HH:MM[:SS] as seconds.
std::optional<int64_t> ReadSignedDuration(std::string_view text) {
  int64_t sign = 1;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  int32_t hours = 0, minutes = 0, seconds = 0;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || !ReadUnsigned(text.substr(0, colon), 2, hours)) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  const size_t colon2 = rest.find(':');
  if (colon2 != std::string_view::npos) {
    if (rest.size() - colon2 - 1 != 2 || !ReadUnsigned(rest.substr(colon2 + 1), 2, seconds)) {
      return std::nullopt;
    }
    rest = rest.substr(0, colon2);
  }
  if (rest.size() != 2 || !ReadUnsigned(rest, 2, minutes) || minutes > 59 || seconds > 59) {
    return std::nullopt;
  }
  return sign * (int64_t{hours} * 3600 + minutes * 60 + seconds);
}

// The options for scripts: --at, --only, --offset, --is and --ics.
bool ReadScriptOption(TOptionId id, const std::string& text, TReportOptions& options,
                      TUsageError& error) {
  using enum TOptionId;
  switch (id) {
    case At:
      options.At = ReadAtInstant(text);
      if (!options.At) {
        return Refuse(error, "invalid instant " + Quoted(text) +
                                 ", expected YYYY-MM-DDTHH:MM[:SS] from 0002-01-01 to "
                                 "9999-12-31 with an offset (Z, +HH:MM) or without one on the "
                                 "place's clock");
      }
      return true;
    case Only: {
      std::string why;
      if (!ReadEventNames(text, options.OnlyNames, why)) return Refuse(error, why);
      // The events only the precise model finds turn it on, as its bands' options do; the
      // moon's turn the moon on.
      if (NeedsPreciseModel(options.OnlyNames)) options.Precise = true;
      if (std::any_of(options.OnlyNames.begin(), options.OnlyNames.end(),
                      [](const std::string& name) { return IsMoonEventName(name); })) {
        options.Moon = options.Precise = true;
      }
      return true;
    }
    case Offset: {
      const std::optional<int64_t> seconds = ReadSignedDuration(text);
      if (!seconds) {
        return Refuse(error, "invalid offset " + Quoted(text) + ", expected [+-]HH:MM[:SS]");
      }
      options.OffsetSeconds = *seconds;
      return true;
    }
    case Is:
      if (std::find_if(std::begin(kDayPartNames), std::end(kDayPartNames), [&](const char* p) {
            return text == p;
          }) == std::end(kDayPartNames)) {
        std::string parts;
        for (const char* p : kDayPartNames) parts += (parts.empty() ? "" : ", ") + std::string(p);
        return Refuse(error, "invalid part of the day " + Quoted(text) + ", expected " + parts);
      }
      options.IsPart = text;
      return true;
    default:
      if (text.empty()) return Refuse(error, "option --ics needs a file name, or - for the output");
      options.IcsFile = text;
      // Its golden and blue hours are the precise model's.
      options.Precise = true;
      return true;
  }
}

// wait's event: a name of the list, or a comma list of names (the first of them to come); a
// span has two events, its start and its end, and is refused with their names. The names join
// those of --only.
bool ReadWaitEvent(const std::string& text, TReportOptions& options, TUsageError& error) {
  std::vector<std::string> names;
  std::string why;
  if (!ReadEventNames(text, names, why)) return Refuse(error, why);
  const std::vector<std::string>& known = ListedEventNames();
  for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
    comma = text.find(',', start);
    const std::string name = text.substr(start, comma - start);
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return Refuse(error, "wait needs an event, not the span " + Quoted(name) +
                               ": its start or its end (" + ListedNamesOfSpan(name) + ")");
    }
  }
  for (const std::string& name : names) {
    if (std::find(options.OnlyNames.begin(), options.OnlyNames.end(), name) ==
        options.OnlyNames.end()) {
      options.OnlyNames.push_back(name);
    }
    // The moon's events need the moon.
    if (IsMoonEventName(name)) options.Moon = options.Precise = true;
  }
  return true;
}

// One option of the command line with its value (empty for an option without one).
bool ReadOption(const TOptionEntry& entry, const std::string& text,
                std::string_view decimalSeparator, TReportOptions& options, TUsageError& error) {
  using enum TOptionId;
  switch (entry.Id) {
    case Lat: case Lon: case Place: case City: case ListCities:
      return ReadPlaceOption(entry.Id, text, options, error);
    case Date: case Time: case From: case To: case Year:
      return ReadDateOption(entry, text, options, error);
    case Zone: case Dst: case Tz: return ReadZoneOption(entry.Id, text, options, error);
    case Analemma: case Png: case Clock: return ReadOutputOption(entry.Id, text, options, error);
    case Blue: case Golden: case Altitude: case Shadow: case Elevation: case Pressure:
    case Temperature: case Horizon:
      return ReadObserverOption(entry.Id, text, decimalSeparator, options, error);
    case Chart: case Svg: case Pdf: case Size:
      return ReadChartOption(entry.Id, text, options, error);
    case At: case Only: case Offset: case Is: case Ics:
      return ReadScriptOption(entry.Id, text, options, error);
    case North: case South: case East: case West: case Csv: case Json: case ListZones:
    case Precise: case Help: case Version: case Quiet: case Events: case Moon: case Nights:
    case DryRun:
      ApplyFlag(entry.Id, options);
      return true;
  }
  return true;
}

// Each option in the order of the command line, so that the last of two choices holds and the
// first unreadable value is the one named; `given` marks every option met.
bool ReadOptionsInOrder(const std::vector<TFoundOption>& found, std::string_view decimalSeparator,
                        TReportOptions& options, TUsageError& error, TGivenOptions& given) {
  for (const TFoundOption& option : found) {
    given[static_cast<size_t>(option.Entry->Id)] = true;
    if (!ReadOption(*option.Entry, option.Value, decimalSeparator, options, error)) return false;
  }
  return true;
}

// The commands for scripts and their options: poll and wait tell of the present, with none of the
// report's, a table's or a chart's outputs; --offset and --dry-run are wait's, --is poll's,
// --ics a list's, --only a list's or a command's.
bool CheckScriptCombinations(const TGivenOptions& given, const TReportOptions& options,
                             TUsageError& error) {
  using enum TOptionId;
  const auto has = [&given](TOptionId id) { return given[static_cast<size_t>(id)]; };
  const auto name = [](TOptionId id) {
    return std::string("--") + kOptionEntries[static_cast<size_t>(id)].Long;
  };
  const bool poll = options.Command == TReportOptions::TCommand::Poll;
  const bool wait = options.Command == TReportOptions::TCommand::Wait;
  if (poll || wait) {
    for (const TOptionId id : {Events, From, To, Year, Date, Time, Chart, Analemma, Png, Shadow,
                               Ics, Svg, Pdf, Size}) {
      if (has(id)) {
        return Refuse(error, std::string(poll ? "poll" : "wait") + " cannot be used with " +
                                 name(id) + ": it tells of the present (--at for another one)");
      }
    }
    if (poll && has(Csv)) return Refuse(error, "poll cannot be used with --csv");
    if (poll && has(Is) && (has(Json) || has(Quiet))) {
      return Refuse(error, "option --is prints nothing: it cannot be used with " +
                               name(has(Json) ? Json : Quiet));
    }
  }
  if (!wait) {
    for (const TOptionId id : {Offset, DryRun}) {
      if (has(id)) return Refuse(error, "option " + name(id) + " needs the command wait");
    }
  }
  if (!poll && has(Is)) return Refuse(error, "option --is needs the command poll");
  if (has(Only) && !options.Events && !poll && !wait) {
    return Refuse(error, "option --only needs --events, poll or wait");
  }
  if (has(Ics) && !options.Events) return Refuse(error, "option --ics needs --events");
  if (has(Ics) && (has(Csv) || has(Json))) {
    return Refuse(error, "option --ics cannot be used with " + name(has(Csv) ? Csv : Json));
  }
  return true;
}

// Options that cannot go together, a range with one end, and a range that ends before it begins.
bool CheckCombinations(const TGivenOptions& given, const TReportOptions& options,
                       TUsageError& error) {
  const auto has = [&given](TOptionId id) { return given[static_cast<size_t>(id)]; };
  const auto conflict = [&](TOptionId a, std::initializer_list<TOptionId> others) {
    for (const TOptionId b : others) {
      if (has(a) && has(b)) {
        error.Text = std::string("option --") + kOptionEntries[static_cast<size_t>(a)].Long +
                     " cannot be used with --" + kOptionEntries[static_cast<size_t>(b)].Long;
        return true;
      }
    }
    return false;
  };
  using enum TOptionId;
  if (conflict(Place, {Lat, Lon, North, South, East, West}) ||
      conflict(City, {Place, Lat, Lon, North, South, East, West}) || conflict(Tz, {Zone, Dst}) ||
      conflict(Year, {From, To}) || conflict(Csv, {Json})) {
    return false;
  }
  // A chart is a picture of the precise model's year for the place and the date's clock: no
  // report, table, list or analemma, none of the report's own bands and altitudes.
  if (conflict(Chart, {Analemma, Csv, Json, Events, From, To, Year, Shadow, Blue, Golden,
                       Altitude})) {
    return false;
  }
  if (has(Chart) && !has(Png) && !has(Svg) && !has(Pdf)) {
    return Refuse(error, "option --chart needs --png, --svg or --pdf");
  }
  for (const TOptionId id : {Svg, Pdf, Size}) {
    if (has(id) && !has(Chart)) {
      return Refuse(error, std::string("option --") + kOptionEntries[static_cast<size_t>(id)].Long +
                               " needs --chart");
    }
  }
  // The list of events has no instant, no plot box and no analemma; the shadow is the entered
  // instant's, in the report alone.
  if (conflict(Events, {Analemma, Png, Time, Shadow}) ||
      conflict(Nights, {Events, Chart, Analemma, Png, Time, Shadow}) ||
      conflict(Shadow, {From, To, Year, Analemma, Csv, Json})) {
    return false;
  }
  // The place's zone brings its own daylight saving; hours of it go with a zone of the list.
  if (has(City) && has(Dst) && !has(Zone)) {
    return Refuse(error, "option --dst needs --zone with --city: the place's own zone keeps its "
                         "daylight saving");
  }
  const bool range = has(Year) || has(From) || has(To);
  if (range && (conflict(Analemma, {From, To, Year}) || conflict(Png, {From, To, Year}) ||
                conflict(Date, {From, To, Year}) || conflict(Time, {From, To, Year}))) {
    return false;
  }
  // The analemma samples days 5 to 370 of the date's year; the precise model dates them, and
  // the last days of the last year's samples lie beyond the date serial.
  if (options.Precise && options.AnalemmaIndex && options.DateSerial &&
      DecodeDateSerial(*options.DateSerial).Year >= kLastComputableYear) {
    return Refuse(error, "the precise analemma samples days 5 to 370 of the date's year, into the "
                         "next one: the last year it can show is " +
                             YearText(kLastComputableYear - 1));
  }
  // --csv alone is the entered date's one-row table: no plot box to paint, rows at noon.
  if (has(Csv) && !has(Analemma) && (conflict(Png, {Csv}) || conflict(Time, {Csv}))) {
    return false;
  }
  // The clock is the tables' and the lists'; the report keeps its own lines.
  if (conflict(Clock, {Analemma, Chart})) return false;
  if (has(Clock) && !range && !has(Csv) && !has(Nights) && !has(Events)) {
    return Refuse(error, "option --clock needs a table or a list: --from and --to, --year, --csv, "
                         "--nights or --events");
  }
  if (!CheckScriptCombinations(given, options, error)) return false;
  if (has(From) != has(To)) {
    return Refuse(error, has(From) ? "option --from needs --to" : "option --to needs --from");
  }
  if (options.FromSerial && *options.FromSerial > *options.ToSerial) {
    return Refuse(error, "the range ends before it begins: --from " +
                             IsoDateText(DecodeDateSerial(*options.FromSerial)) +
                             " lies after --to " +
                             IsoDateText(DecodeDateSerial(*options.ToSerial)));
  }
  return true;
}

}  // namespace

std::string UsageErrorLine(const TUsageError& error) {
  return std::string(kProgramName) + ": " + error.Text + " (see " + kProgramName + " " +
         error.Hint + ")";
}

bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     TUsageError& error, std::string_view decimalSeparator) {
  // A command for scripts comes first: "poll", or "wait" with its event's name.
  using TCommand = TReportOptions::TCommand;
  const TCommand command = args.empty()          ? TCommand::None
                           : args[0] == "poll"   ? TCommand::Poll
                           : args[0] == "wait"   ? TCommand::Wait
                                                 : TCommand::None;
  const std::vector<std::string> rest(args.begin() + (command == TCommand::None ? 0 : 1),
                                      args.end());
  std::vector<TFoundOption> found;
  std::vector<std::string> arguments;
  if (!ReadCommandLine(rest, found, error, command == TCommand::Wait ? &arguments : nullptr)) {
    return false;
  }
  if (arguments.size() > 1) return Refuse(error, "unexpected argument " + Quoted(arguments[1]));
  TGivenOptions given{};
  if (!ReadOptionsInOrder(found, decimalSeparator, options, error, given)) return false;
  options.Command = command;
  if (command != TCommand::None) options.Precise = true;  // the commands tell the precise sky
  if (command == TCommand::Wait && !arguments.empty() &&
      !ReadWaitEvent(arguments[0], options, error)) {
    return false;
  }
  if (command == TCommand::Wait) {
    if (options.OnlyNames.empty()) {
      return Refuse(error, "wait needs an event's name, as --events names them");
    }
  }
  return CheckCombinations(given, options, error);
}

bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error, std::string_view decimalSeparator) {
  TUsageError usage;
  const bool ok = ParseReportArgs(args, options, usage, decimalSeparator);
  error = usage.Text;
  return ok;
}

}  // namespace zenthra
