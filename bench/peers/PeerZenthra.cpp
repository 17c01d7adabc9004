// SPDX-License-Identifier: MIT
// Zenthra's side of the peers' benchmark (bench/peers/run): the full set of one date's events
// (sunrise and sunset, the three twilights, the blue and golden hours' bounds, solar noon) for
// every date of a year at each place of the grid, consecutive dates as a table computes them,
// with the precise model or the closed formulas; or the moon's rises, sets and transit of each
// date. Prints the median time per date over the rounds, then one line per event found: place,
// date, kind, seconds of UTC.
//
//   zenthra-peer precise|closed|moon YEAR ROUNDS LAT,LON ...
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/Moon.h"
#include "core/Solar.h"
#include "core/SunModel.h"

namespace {

using namespace zenthra;

struct TPlace {
  double Latitude, Longitude;
};

struct TFound {
  int32_t Place, DayOfYear;
  const char* Kind;
  double UtcSeconds;
};

// The kinds the peers' table compares, by the level and sense they are found at.
struct TKind {
  TSunLevel Level;
  bool Rising;
  const char* Name;
};
constexpr TKind kKinds[] = {
    {TSunLevel::Horizon, true, "sunrise"},
    {TSunLevel::Horizon, false, "sunset"},
    {TSunLevel::Civil, true, "civil_dawn"},
    {TSunLevel::Civil, false, "civil_dusk"},
    {TSunLevel::Nautical, true, "nautical_dawn"},
    {TSunLevel::Nautical, false, "nautical_dusk"},
    {TSunLevel::Astronomical, true, "astronomical_dawn"},
    {TSunLevel::Astronomical, false, "astronomical_dusk"},
    {TSunLevel::BlueHourHigh, true, "minus4_rising"},
    {TSunLevel::BlueHourHigh, false, "minus4_setting"},
    {TSunLevel::GoldenHourHigh, true, "plus6_rising"},
    {TSunLevel::GoldenHourHigh, false, "plus6_setting"},
};

// The moon's events of every date at each place, in the zone of the place's meridian: the
// median time per date over the rounds, and the events.
double MoonRounds(int32_t year, int32_t days, int rounds, const std::vector<TPlace>& places,
                  std::vector<TFound>& found) {
  std::vector<double> perDate;
  for (int round = 0; round < rounds; ++round) {
    found.clear();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < places.size(); ++i) {
      const double zone = std::round(places[i].Longitude / 15);
      const double midnightOfYear = (EncodeDateSerial(year, 1, 1) - kUnixEpochSerial) * 86400.0;
      for (int32_t day = 1; day <= days; ++day) {
        const TCivilDate date = DecodeDateSerial(EncodeDateSerial(year, 1, 1) + day - 1);
        const TMoonDay moon = ComputeMoonDay(date, 12, places[i].Longitude,
                                             places[i].Latitude, zone, 0);
        const double midnight = midnightOfYear + (day - 1) * 86400.0 - zone * 3600;
        for (int32_t c = 0; c < moon.Count; ++c) {
          const TMoonCrossing& e = moon.Each[static_cast<size_t>(c)];
          found.push_back({static_cast<int32_t>(i), day, e.Rising ? "moonrise" : "moonset",
                           midnight + e.Clock * 3600});
        }
        if (moon.HasTransit) {
          found.push_back({static_cast<int32_t>(i), day, "moon_transit",
                           midnight + moon.Transit.Clock * 3600});
        }
      }
    }
    const auto done = std::chrono::steady_clock::now();
    perDate.push_back(std::chrono::duration<double, std::nano>(done - start).count() /
                      (static_cast<double>(places.size()) * days));
  }
  std::sort(perDate.begin(), perDate.end());
  return perDate[perDate.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s precise|closed YEAR ROUNDS LAT,LON ...\n", argv[0]);
    return 2;
  }
  const std::string what = argv[1];
  const TSunModel model = what == "closed" ? TSunModel::Closed : TSunModel::Precise;
  const int32_t year = std::atoi(argv[2]);
  const int rounds = std::max(1, std::atoi(argv[3]));
  std::vector<TPlace> places;
  for (int i = 4; i < argc; ++i) {
    TPlace p{};
    if (std::sscanf(argv[i], "%lf,%lf", &p.Latitude, &p.Longitude) != 2) return 2;
    places.push_back(p);
  }
  const int32_t days =
      static_cast<int32_t>(EncodeDateSerial(year, 12, 31) - EncodeDateSerial(year, 1, 1)) + 1;

  if (what == "moon") {
    std::vector<TFound> found;
    std::printf("# per_date_ns %.1f\n", MoonRounds(year, days, rounds, places, found));
    for (const TFound& f : found) {
      std::printf("%d,%d,%s,%.3f\n", f.Place, f.DayOfYear, f.Kind, f.UtcSeconds);
    }
    return 0;
  }
  std::vector<TLatitudeTerms> latitudes;
  for (const TPlace& p : places) latitudes.push_back(LatitudeTermsOf(p.Latitude));
  std::vector<TFound> found;
  found.reserve(places.size() * static_cast<size_t>(days) * 13);
  std::vector<double> perDate;
  TSunResult result;
  for (int round = 0; round < rounds; ++round) {
    found.clear();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < places.size(); ++i) {
      // The local date's window in the zone of the place's meridian.
      const long double zone = std::round(places[i].Longitude / 15);
      for (int32_t day = 1; day <= days; ++day) {
        const TSunQuery query{{year, day}, places[i].Longitude, latitudes[i], 12, zone, 0, nullptr};
        ComputeSunResult(model, query, result);
        for (const TKind& kind : kKinds) {
          const TLevelCrossings& level = result.Day.Level(kind.Level);
          if (!level.Found) continue;
          const TSunEvent& e = kind.Rising ? level.Rise : level.Set;
          if (e.Present) {
            found.push_back({static_cast<int32_t>(i), day, kind.Name,
                             static_cast<double>(e.At.Seconds())});
          }
        }
        if (result.Day.Transit.Present) {
          found.push_back({static_cast<int32_t>(i), day, "solar_noon",
                           static_cast<double>(result.Day.Transit.At.Seconds())});
        }
      }
    }
    const auto done = std::chrono::steady_clock::now();
    perDate.push_back(std::chrono::duration<double, std::nano>(done - start).count() /
                      (static_cast<double>(places.size()) * days));
  }
  std::sort(perDate.begin(), perDate.end());
  std::printf("# per_date_ns %.1f\n", perDate[perDate.size() / 2]);
  for (const TFound& f : found) {
    std::printf("%d,%d,%s,%.3f\n", f.Place, f.DayOfYear, f.Kind, f.UtcSeconds);
  }
  return 0;
}
