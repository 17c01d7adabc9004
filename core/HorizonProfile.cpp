// SPDX-License-Identifier: MIT
#include "core/HorizonProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "core/Units.h"

namespace zenthra {

namespace {

constexpr double kFullTurnDeg = 360.0;
constexpr double kHalfTurnDeg = 180.0;

[[noreturn]] void RaiseAt(int32_t line, const std::string& what) {
  throw THorizonError(line > 0 ? "line " + std::to_string(line) + ": " + what : what);
}

// A number as the files write it: an optional sign, digits, a decimal point, an exponent.
std::optional<double> NumberOf(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double RequireNumber(std::string_view text, int32_t line) {
  const std::optional<double> value = NumberOf(text);
  if (!value) RaiseAt(line, "'" + std::string(text) + "' is not a number");
  return *value;
}

// A point as read, with the line it came from.
struct TReadPoint {
  double AzimuthDeg;  // from north, 0 to 360
  double AltitudeDeg;
  int32_t Line;
};

// The points in azimuth order, each direction once: a closing point at 360 (or PVGIS's at north
// twice) with the same altitude as the first is dropped; any other repeat is an error.
std::vector<THorizonPoint> CheckedPoints(std::vector<TReadPoint> read) {
  for (const TReadPoint& p : read) {
    if (!(p.AltitudeDeg >= kLowestSkylineDeg && p.AltitudeDeg <= kHighestSkylineDeg)) {
      std::ostringstream what;
      what << "altitude " << p.AltitudeDeg << " lies beyond " << kLowestSkylineDeg << ".."
           << kHighestSkylineDeg << " degrees";
      RaiseAt(p.Line, what.str());
    }
  }
  // North given as 0 and as 360 with one altitude is one point.
  std::vector<TReadPoint> points;
  for (TReadPoint p : read) {
    const bool closing = p.AzimuthDeg == kFullTurnDeg;
    if (closing) p.AzimuthDeg = 0;
    const auto same = std::find_if(points.begin(), points.end(), [&](const TReadPoint& o) {
      return o.AzimuthDeg == p.AzimuthDeg;
    });
    if (same != points.end()) {
      if (closing && same->AltitudeDeg == p.AltitudeDeg) continue;
      std::ostringstream what;
      what << "azimuth " << p.AzimuthDeg << " is given twice (line " << same->Line << " too)";
      RaiseAt(p.Line, what.str());
    }
    points.push_back(p);
  }
  std::stable_sort(points.begin(), points.end(), [](const TReadPoint& a, const TReadPoint& b) {
    return a.AzimuthDeg < b.AzimuthDeg;
  });
  std::vector<THorizonPoint> out;
  out.reserve(points.size());
  for (const TReadPoint& p : points) out.push_back({p.AzimuthDeg, p.AltitudeDeg});
  return out;
}

// The fields of a line between blanks, commas and tabs, its comment left out.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
    line = line.substr(0, hash);
  }
  std::vector<std::string_view> fields;
  size_t i = 0;
  const auto separator = [](char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == ';';
  };
  while (i < line.size()) {
    while (i < line.size() && separator(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !separator(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// PVGIS's azimuth (0 south, 90 west, -90 east) as one from north.
double AzimuthOfPvgis(double a, int32_t line) {
  if (!(a >= -kHalfTurnDeg && a <= kHalfTurnDeg)) {
    std::ostringstream what;
    what << "azimuth " << a << " lies beyond -180..180 degrees (PVGIS's, from south)";
    RaiseAt(line, what.str());
  }
  return a + kHalfTurnDeg;
}

// The pairs of a text of azimuth and altitude lines.
std::vector<TReadPoint> ReadPairs(const std::vector<std::string_view>& lines) {
  std::vector<TReadPoint> points;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t line = static_cast<int32_t>(i + 1);
    const std::vector<std::string_view> fields = FieldsOf(lines[i]);
    if (fields.empty()) continue;
    if (fields.size() == 1) {
      RequireNumber(fields[0], line);
      RaiseAt(line, "an azimuth and an altitude are needed, the line has one number");
    }
    if (fields.size() > 2) {
      RaiseAt(line, "one azimuth and one altitude are needed, the line has " +
                        std::to_string(fields.size()) + " fields");
    }
    const double azimuth = RequireNumber(fields[0], line);
    const double altitude = RequireNumber(fields[1], line);
    if (!(azimuth >= 0 && azimuth <= kFullTurnDeg)) {
      std::ostringstream what;
      what << "azimuth " << azimuth << " lies beyond 0..360 degrees";
      RaiseAt(line, what.str());
    }
    points.push_back({azimuth, altitude, line});
  }
  return points;
}

// PVGIS's CSV: the lines after the column names `A H_hor ...` up to the first empty line.
std::vector<TReadPoint> ReadPvgisCsv(const std::vector<std::string_view>& lines, size_t header) {
  std::vector<TReadPoint> points;
  for (size_t i = header + 1; i < lines.size(); ++i) {
    const int32_t line = static_cast<int32_t>(i + 1);
    const std::vector<std::string_view> fields = FieldsOf(lines[i]);
    if (fields.empty()) {
      if (points.empty()) continue;
      break;  // the data's end; PVGIS's notes follow
    }
    if (fields.size() < 2) RaiseAt(line, "an azimuth A and a height H_hor are needed");
    const double a = RequireNumber(fields[0], line);
    const double altitude = RequireNumber(fields[1], line);
    points.push_back({AzimuthOfPvgis(a, line), altitude, line});
  }
  return points;
}

// A JSON value, as much of it as the horizon output needs, with the line it starts on.
struct TJsonValue {
  enum class TKind : uint8_t { Null, Bool, Number, String, Array, Object } Kind = TKind::Null;
  double Number = 0;
  std::string Text;
  std::vector<TJsonValue> Items;
  // An object's members: their names and their values, side by side (a pair of a name and a
  // value would need the value's type complete here).
  std::vector<std::string> MemberNames;
  std::vector<TJsonValue> MemberValues;
  int32_t Line = 0;

  const TJsonValue* Member(std::string_view name) const {
    for (size_t i = 0; i < MemberNames.size(); ++i) {
      if (MemberNames[i] == name) return &MemberValues[i];
    }
    return nullptr;
  }
};

class TJsonReader {
 public:
  explicit TJsonReader(std::string_view text) : m_text(text) {}

  TJsonValue Document() {
    TJsonValue value = Value();
    SkipBlanks();
    if (m_at != m_text.size()) Fail("text after the JSON document");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { RaiseAt(m_line, "JSON: " + what); }

  void SkipBlanks() {
    while (m_at < m_text.size()) {
      const char c = m_text[m_at];
      if (c == '\n') ++m_line;
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++m_at;
    }
  }

  char Peek() {
    SkipBlanks();
    if (m_at >= m_text.size()) Fail("the document ends early");
    return m_text[m_at];
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++m_at;
  }

  std::string String() {
    Expect('"');
    std::string out;
    while (m_at < m_text.size() && m_text[m_at] != '"') {
      char c = m_text[m_at++];
      if (c == '\n') Fail("a string runs past its line");
      if (c == '\\' && m_at < m_text.size()) {
        c = m_text[m_at++];
        if (c == 'u') {
          m_at = std::min(m_at + 4, m_text.size());  // kept out: no name the profile reads
          c = '?';
        } else if (c == 'n') {
          c = '\n';
        } else if (c == 't') {
          c = '\t';
        }
      }
      out.push_back(c);
    }
    if (m_at >= m_text.size()) Fail("a string is not closed");
    ++m_at;
    return out;
  }

  TJsonValue Value() {
    TJsonValue value;
    const char c = Peek();
    value.Line = m_line;
    if (c == '{') {
      value.Kind = TJsonValue::TKind::Object;
      ++m_at;
      if (Peek() == '}') {
        ++m_at;
        return value;
      }
      for (;;) {
        std::string key = String();
        Expect(':');
        TJsonValue member = Value();
        value.MemberNames.push_back(std::move(key));
        value.MemberValues.push_back(std::move(member));
        if (Peek() == ',') {
          ++m_at;
          continue;
        }
        Expect('}');
        return value;
      }
    }
    if (c == '[') {
      value.Kind = TJsonValue::TKind::Array;
      ++m_at;
      if (Peek() == ']') {
        ++m_at;
        return value;
      }
      for (;;) {
        value.Items.push_back(Value());
        if (Peek() == ',') {
          ++m_at;
          continue;
        }
        Expect(']');
        return value;
      }
    }
    if (c == '"') {
      value.Kind = TJsonValue::TKind::String;
      value.Text = String();
      return value;
    }
    const size_t start = m_at;
    while (m_at < m_text.size() && std::string_view(",]} \t\r\n").find(m_text[m_at]) ==
                                       std::string_view::npos) {
      ++m_at;
    }
    const std::string_view word = m_text.substr(start, m_at - start);
    if (word == "null") return value;
    if (word == "true" || word == "false") {
      value.Kind = TJsonValue::TKind::Bool;
      return value;
    }
    const std::optional<double> number = NumberOf(word);
    if (!number) Fail("'" + std::string(word) + "' is not a number");
    value.Kind = TJsonValue::TKind::Number;
    value.Number = *number;
    return value;
  }

  std::string_view m_text;
  size_t m_at = 0;
  int32_t m_line = 1;
};

// PVGIS's JSON: outputs.horizon_profile, objects of "A" and "H_hor".
std::vector<TReadPoint> ReadPvgisJson(std::string_view text) {
  const TJsonValue document = TJsonReader(text).Document();
  const TJsonValue* outputs = document.Member("outputs");
  const TJsonValue* profile = outputs != nullptr ? outputs->Member("horizon_profile") : nullptr;
  if (profile == nullptr || profile->Kind != TJsonValue::TKind::Array) {
    RaiseAt(document.Line, "JSON without PVGIS's outputs.horizon_profile list");
  }
  std::vector<TReadPoint> points;
  for (const TJsonValue& item : profile->Items) {
    const TJsonValue* a = item.Member("A");
    const TJsonValue* h = item.Member("H_hor");
    if (a == nullptr) RaiseAt(item.Line, "a point without its azimuth A");
    if (h == nullptr) RaiseAt(item.Line, "a point without its height H_hor");
    for (const TJsonValue* v : {a, h}) {
      if (v->Kind != TJsonValue::TKind::Number) RaiseAt(v->Line, "A and H_hor must be numbers");
    }
    points.push_back({AzimuthOfPvgis(a->Number, a->Line), h->Number, a->Line});
  }
  return points;
}

}  // namespace

THorizonProfile::THorizonProfile(std::vector<THorizonPoint> points, std::string name)
    : m_name(std::move(name)) {
  std::vector<TReadPoint> read;
  for (const THorizonPoint& p : points) {
    const double azimuth = std::fmod(std::fmod(p.AzimuthDeg, kFullTurnDeg) + kFullTurnDeg,
                                     kFullTurnDeg);
    read.push_back({azimuth, p.AltitudeDeg, 0});
  }
  m_points = CheckedPoints(std::move(read));
  if (m_points.size() < kFewestSkylinePoints) {
    RaiseAt(0, "a horizon profile needs at least 3 points, it has " +
                   std::to_string(m_points.size()));
  }
  const auto [low, high] = std::minmax_element(
      m_points.begin(), m_points.end(),
      [](const THorizonPoint& a, const THorizonPoint& b) { return a.AltitudeDeg < b.AltitudeDeg; });
  m_lowest = low->AltitudeDeg;
  m_highest = high->AltitudeDeg;
}

double THorizonProfile::AltitudeAt(double azimuthDeg) const {
  double az = std::fmod(azimuthDeg, kFullTurnDeg);
  if (az < 0) az += kFullTurnDeg;
  // The first point beyond the azimuth; before the first or after the last, the stretch round
  // north from the last point to the first.
  const auto next = std::upper_bound(
      m_points.begin(), m_points.end(), az,
      [](double a, const THorizonPoint& p) { return a < p.AzimuthDeg; });
  const THorizonPoint& to = next == m_points.end() ? m_points.front() : *next;
  const THorizonPoint& from = next == m_points.begin() ? m_points.back() : *(next - 1);
  double span = to.AzimuthDeg - from.AzimuthDeg;
  double along = az - from.AzimuthDeg;
  if (span <= 0) span += kFullTurnDeg;
  if (along < 0) along += kFullTurnDeg;
  return from.AltitudeDeg + (to.AltitudeDeg - from.AltitudeDeg) * (along / span);
}

THorizonProfile ParseHorizonProfile(std::string_view text, std::string name) {
  std::vector<TReadPoint> read;
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '{') {
    read = ReadPvgisJson(text);
  } else {
    const std::vector<std::string_view> lines = LinesOf(text);
    std::optional<size_t> pvgisHeader;
    for (size_t i = 0; i < lines.size() && !pvgisHeader; ++i) {
      const std::vector<std::string_view> fields = FieldsOf(lines[i]);
      if (fields.size() >= 2 && fields[0] == "A" && fields[1] == "H_hor") pvgisHeader = i;
    }
    read = pvgisHeader ? ReadPvgisCsv(lines, *pvgisHeader) : ReadPairs(lines);
  }
  std::vector<THorizonPoint> points = CheckedPoints(read);
  if (points.size() < kFewestSkylinePoints) {
    RaiseAt(0, "a horizon profile needs at least 3 points, it has " +
                   std::to_string(points.size()));
  }
  return THorizonProfile(std::move(points), std::move(name));
}

THorizonProfile ReadHorizonProfile(const std::string& path) {
  // A profile is a small regular file: a device or a pipe (/dev/zero, a FIFO) would be read
  // without end or wait for ever, and a file of megabytes is no skyline.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw THorizonError(path + (std::filesystem::exists(path, error) ? ": not a regular file"
                                                                     : ": cannot be read"));
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw THorizonError(path + ": cannot be read");
  std::string text(kMaxHorizonFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) throw THorizonError(path + ": cannot be read");
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxHorizonFileBytes) {
    throw THorizonError(path + ": larger than " + std::to_string(kMaxHorizonFileBytes / 1024) +
                        " KiB, more than a horizon profile holds");
  }
  const size_t slash = path.find_last_of('/');
  try {
    return ParseHorizonProfile(text, slash == std::string::npos ? path : path.substr(slash + 1));
  } catch (const THorizonError& e) {
    throw THorizonError(path + ": " + e.what());
  }
}

namespace {

// Apparent altitude less the skyline's at the sun's azimuth, at clock hours of the date.
struct TClearance {
  double Clock = 0;
  double Value = 0;   // degrees; positive: the sun's centre stands clear of the skyline
  double AzimuthDeg = 0;
  double SkylineDeg = 0;
  double TrueDeg = 0;  // the sun's true altitude
};

TClearance ClearanceAt(const TPreciseDay& day, const THorizonProfile& profile, double clock) {
  const TPrecisePosition p = day.PositionAt(clock);
  const double skyline = profile.AltitudeAt(p.AzimuthDeg);
  return {clock, p.AltitudeDeg - skyline, p.AzimuthDeg, skyline, p.TrueAltitudeDeg};
}

// The sampling step: short enough that a gap the sun takes a few minutes to cross is seen at a
// sample or at the profile's point that shapes it.
constexpr double kScanStepHours = 4.0 / 60.0;
// Bounds on the sun's motion and its refraction: its true altitude changes by at most 15
// degrees an hour (a little more for the parallax; 16 keeps clear), and the refraction adds at
// most 2 degrees to it (its largest, near the horizon, in the densest and coldest air the
// observer may give, is about 1.3).
constexpr double kMostAltitudeDegPerHour = 16.0;
constexpr double kMostRefractionDeg = 2.0;
// How far the sun's apparent altitude strays from the straight line between two samples a scan
// step apart (its path's curvature over 4 minutes is a few thousandths of a degree).
constexpr double kSunBendDeg = 0.05;
// The crossing's clock closed in on to a few microseconds.
constexpr double kClockToleranceHours = 1e-9;
constexpr int kMaxRefinements = 80;

// The crossing between two samples of opposite sign: regula falsi with the Illinois step, which
// keeps the bracket and converges on the kinked difference a profile's point makes.
TClearance CrossingBetween(const TPreciseDay& day, const THorizonProfile& profile, TClearance a,
                           TClearance b) {
  int side = 0;
  for (int i = 0; i < kMaxRefinements && b.Clock - a.Clock > kClockToleranceHours; ++i) {
    double t = b.Clock - b.Value * (b.Clock - a.Clock) / (b.Value - a.Value);
    // Halve the bracket where the secant would barely move an end.
    const double width = b.Clock - a.Clock;
    if (!(t > a.Clock + 1e-3 * width && t < b.Clock - 1e-3 * width)) t = a.Clock + width / 2;
    const TClearance m = ClearanceAt(day, profile, t);
    if ((m.Value > 0) == (a.Value > 0)) {
      a = m;
      if (side == -1) b.Value /= 2;
      side = -1;
    } else {
      b = m;
      if (side == 1) a.Value /= 2;
      side = 1;
    }
  }
  // The end nearer the sign change's true place, evaluated afresh (the Illinois halving changed
  // the stored values).
  return ClearanceAt(day, profile, (a.Clock + b.Clock) / 2);
}

}  // namespace

TSkylineCrossings SkylineCrossingsOf(const TPreciseDay& day, const THorizonProfile& profile) {
  TSkylineCrossings out;
  std::vector<TClearance> samples;
  std::vector<double> at;
  const std::vector<THorizonPoint>& points = profile.Points();
  TClearance previous = ClearanceAt(day, profile, 0.0);
  samples.push_back(previous);
  while (previous.Clock < kHoursPerDayDouble) {
    // Far below the lowest point of the skyline or far above its highest, the sun cannot meet
    // it before its true altitude has moved that far: the step spans that time, which the
    // night and a high sun's hours take in a few steps.
    const double margin = std::max(profile.LowestDeg() - kMostRefractionDeg - previous.TrueDeg,
                                   previous.TrueDeg - profile.HighestDeg());
    const bool sure = margin / kMostAltitudeDegPerHour >= kScanStepHours;
    const double step = sure ? margin / kMostAltitudeDegPerHour : kScanStepHours;
    const double clock = std::min(previous.Clock + step, kHoursPerDayDouble);
    const TClearance next = ClearanceAt(day, profile, clock);
    // Where the sun passes a point of the profile between the samples, a sample there too: the
    // skyline bends at it, and a notch narrower than the step shows only there.
    double sweep = next.AzimuthDeg - previous.AzimuthDeg;
    if (sweep > kHalfTurnDeg) sweep -= kFullTurnDeg;
    if (sweep < -kHalfTurnDeg) sweep += kFullTurnDeg;
    if (!sure && sweep != 0) {
      // Only a point that could put the sun on the other side matters: below the sun's higher
      // end where it stands behind the skyline at both samples (a notch's floor), above its
      // lower end where it stands clear at both (a peak); every point where it crosses between.
      const double sunHigh = std::max(previous.Value + previous.SkylineDeg,
                                      next.Value + next.SkylineDeg) + kSunBendDeg;
      const double sunLow = std::min(previous.Value + previous.SkylineDeg,
                                     next.Value + next.SkylineDeg) - kSunBendDeg;
      const bool behind = previous.Value <= 0 && next.Value <= 0;
      const bool clear = previous.Value > 0 && next.Value > 0;
      const auto matters = [&](const THorizonPoint& p) {
        return behind ? p.AltitudeDeg < sunHigh : clear ? p.AltitudeDeg > sunLow : true;
      };
      // The points the sun's azimuth passes, in the order it passes them: those after the
      // earlier azimuth going clockwise (or before it going back), round north.
      const double from = sweep > 0 ? previous.AzimuthDeg : next.AzimuthDeg;
      const double width = std::fabs(sweep);
      const auto first = std::upper_bound(
          points.begin(), points.end(), from,
          [](double a, const THorizonPoint& p) { return a < p.AzimuthDeg; });
      at.clear();
      const size_t count = points.size();
      const size_t start = static_cast<size_t>(first - points.begin());
      for (size_t k = 0; k < count; ++k) {
        const THorizonPoint& p = points[(start + k) % count];
        double along = p.AzimuthDeg - from;
        if (along < 0) along += kFullTurnDeg;
        if (!(along > 0 && along < width)) break;
        if (!matters(p)) continue;
        at.push_back(sweep > 0 ? along / width : 1 - along / width);
      }
      std::sort(at.begin(), at.end());
      for (const double f : at) {
        samples.push_back(
            ClearanceAt(day, profile, previous.Clock + f * (next.Clock - previous.Clock)));
      }
    }
    samples.push_back(next);
    previous = next;
  }
  out.ClearAtStart = samples.front().Value > 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    const TClearance& a = samples[i - 1];
    const TClearance& b = samples[i];
    if ((a.Value > 0) == (b.Value > 0)) continue;
    const TClearance c = CrossingBetween(day, profile, a, b);
    out.Each.push_back({c.Clock, c.AzimuthDeg, c.SkylineDeg, b.Value > 0});
  }
  return out;
}

}  // namespace zenthra
