// SPDX-License-Identifier: MIT
#include "cli/ScriptRun.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "cli/EventChoice.h"
#include "cli/EventList.h"
#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "cli/TableRun.h"
#include "core/DateSerial.h"
#include "core/NumberText.h"
#include "days/DateEvents.h"
#include "days/SolarDay.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// How far ahead an event is looked for: a year of dates, and one more for the offset.
constexpr int32_t kSearchDates = 367;

// The data of the observation's named zone; invalid for a fixed clock.
QTimeZone NamedZoneOf(const TRunContext& run, const TObservation& observation) {
  return observation.NamedZone ? ZoneNamed(run.Options.TimeZone.value()) : QTimeZone();
}

// The local date an instant falls on by the observation's clock.
double DateOnClock(int64_t utcSeconds, const TObservation& observation, const QTimeZone& zone) {
  if (zone.isValid()) {
    const QDate date = QDateTime::fromSecsSinceEpoch(utcSeconds, zone).date();
    return EncodeDateSerial(date.year(), date.month(), date.day());
  }
  return LocalDateOf({utcSeconds, observation.Clock.OffsetAt(utcSeconds)});
}

// The present instant of the run: --at's, or the system clock's.
int64_t PresentOf(const TRunContext& run) {
  if (!run.NowUtcSeconds) throw std::runtime_error("the present instant is not known");
  return *run.NowUtcSeconds;
}

// What a search ahead found: the first chosen event whose instant plus the offset lies after
// the present, with the clock of its date; and over the dates searched, for each level (the
// user's altitudes last) whether the sun stayed above it, or below it, on every date.
struct TSearch {
  std::optional<TListedEvent> Found;
  TZoneClock Clock;
  double FirstDate = 0;
  double LastDate = 0;
  std::array<bool, kSunLevelCount + 1> AlwaysAbove{};
  std::array<bool, kSunLevelCount + 1> AlwaysBelow{};
  std::array<double, kSunLevelCount + 1> AltitudeDeg{};
};

TSearch SearchAhead(const TRunContext& run, const TObservation& observation, int64_t present,
                    int64_t offsetSeconds) {
  const QTimeZone zone = NamedZoneOf(run, observation);
  TSearch search;
  // An event before the present whose offset brings its instant past the present lies on the
  // date of the present less the offset.
  search.FirstDate =
      DateOnClock(present - std::max<int64_t>(0, offsetSeconds), observation, zone);
  search.LastDate = std::min(search.FirstDate + kSearchDates - 1, LastDateSerial());
  search.AlwaysAbove.fill(true);
  search.AlwaysBelow.fill(true);
  const int64_t after = present * kMicrosecondsPerSecond - offsetSeconds * kMicrosecondsPerSecond;
  TRangeClocks clocks(observation, zone, search.FirstDate, search.LastDate);
  const TDayPlace place = DayPlaceOf(observation);
  for (double serial = search.FirstDate; serial <= search.LastDate; serial += 1) {
    const TZoneClock& clock = clocks.For(serial);
    const TDateEvents date = DateEventsOf(place, serial, clock);
    for (const TListedEvent& e : date.Events) {
      if (IsChosen(run.Options.OnlyNames, e) && e.At.Microseconds > after) {
        search.Found = e;
        search.Clock = clock;
        return search;
      }
    }
    const TSunDayResult& day = date.Noon.ModelResult.Day;
    const auto note = [&](size_t index, const TLevelCrossings& level) {
      search.AlwaysAbove[index] = search.AlwaysAbove[index] && level.Kind == TDayKind::AlwaysAbove;
      search.AlwaysBelow[index] = search.AlwaysBelow[index] && level.Kind == TDayKind::AlwaysBelow;
      search.AltitudeDeg[index] = static_cast<double>(level.AltitudeDeg);
    };
    for (size_t level = 0; level < kSunLevelCount; ++level) note(level, day.Levels[level]);
    for (const TLevelCrossings& altitude : day.Altitudes) note(kSunLevelCount, altitude);
  }
  return search;
}

// Why no chosen event was found: where the choice is the crossings of one level, the sun stayed
// above it or below it on every date searched.
std::string WhyNoneFound(const TRunContext& run, const TSearch& search) {
  const std::string span = "from " + IsoDateText(DecodeDateSerial(search.FirstDate)) + " to " +
                           IsoDateText(DecodeDateSerial(search.LastDate));
  std::optional<size_t> level;
  for (const std::string& name : run.Options.OnlyNames) {
    const std::optional<size_t> of = LevelIndexOfEventName(name);
    if (!of || (level && *level != *of)) {
      level.reset();
      break;
    }
    level = of;
  }
  const bool oneAltitude =
      level && (*level < kSunLevelCount || run.Options.Observer.AltitudesDeg.size() == 1);
  if (oneAltitude && (search.AlwaysAbove[*level] || search.AlwaysBelow[*level])) {
    return std::string("the sun stays ") + (search.AlwaysAbove[*level] ? "above " : "below ") +
           FewestDecimals(NumberText(search.AltitudeDeg[*level], 0, 3, "."), ".") +
           " degrees there on every date " + span;
  }
  return "it does not happen there on any date " + span;
}

// The names of the choice, as the error names them.
std::string ChoiceText(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  return text;
}

// An instant as the list writes it, ISO 8601 with the offset of the clock in force then, and in
// UTC.
std::string ShownText(TInstant instant, const TZoneClock& clock) {
  const TLocalInstant shown = ShownInstantOf(instant, clock);
  return IsoDateTimeText(shown.CivilSeconds(), shown.OffsetSeconds);
}
std::string UtcText(TInstant instant) {
  const std::string utc = IsoDateTimeText(instant.ShownSecond(), 0);
  return utc.substr(0, utc.size() - OffsetText(0).size()) + "Z";
}

// Sleeps until `target` on the real-time clock, as an absolute instant: a clock set forward or
// back, and a suspended machine, wake it at that instant. Other signals' interruptions go on
// sleeping; one that ends the program ends it here.
void SleepUntil(TInstant target) {
  timespec at{};
  at.tv_sec = static_cast<time_t>(target.Microseconds / kMicrosecondsPerSecond);
  int64_t micro = target.Microseconds % kMicrosecondsPerSecond;
  if (micro < 0) {
    micro += kMicrosecondsPerSecond;
    at.tv_sec -= 1;
  }
  at.tv_nsec = static_cast<long>(micro * 1000);
  if (at.tv_sec < 0) return;  // long past
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

int RunPoll(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  const int64_t present = PresentOf(run);
  const QTimeZone zone = NamedZoneOf(run, observation);
  const double date = DateOnClock(present, observation, zone);
  TRangeClocks clocks(observation, zone, date, date);
  const TZoneClock& clock = clocks.For(date);
  TSolarDay day;
  FillSolarDay(DayPlaceOf(observation), date, {present, clock.OffsetAt(present)}, clock, day);
  // The part of the day by the sun's true altitude against the levels' own, as the events
  // crossing them are found.
  const double altitude = static_cast<double>(day.Result.At.TrueAltitudeDeg);
  const auto levelAt = [&](TSunLevel level) {
    return static_cast<double>(day.Result.Day.Level(level).AltitudeDeg);
  };
  // The five parts in kDayPartNames' order, each below the level of the one before.
  const TSunLevel bounds[] = {TSunLevel::Horizon, TSunLevel::Civil, TSunLevel::Nautical,
                              TSunLevel::Astronomical};
  size_t index = 0;
  while (index < std::size(bounds) && altitude < levelAt(bounds[index])) ++index;
  const char* part = kDayPartNames[index];
  const bool golden = altitude >= levelAt(TSunLevel::GoldenHourLow) &&
                      altitude <= levelAt(TSunLevel::GoldenHourHigh);
  const bool blue = altitude >= levelAt(TSunLevel::BlueHourLow) &&
                    altitude <= levelAt(TSunLevel::BlueHourHigh);
  if (run.Options.IsPart) {
    const std::string& asked = *run.Options.IsPart;
    return asked == part || (asked == "golden_hour" && golden) || (asked == "blue_hour" && blue)
               ? 0
               : 1;
  }
  const TSearch next = SearchAhead(run, observation, present, 0);
  if (run.Options.Json) {
    QJsonObject o;
    o["time"] = QString::fromStdString(ShownText(TInstant::OfWholeSeconds(present), clock));
    o["part"] = part;
    o["golden_hour"] = golden;
    o["blue_hour"] = blue;
    o["altitude_deg"] = altitude;
    o["azimuth_deg"] = static_cast<double>(day.Result.At.AzimuthDeg);
    if (next.Found) {
      QJsonObject e;
      e["event"] = next.Found->Name;
      e["time"] = QString::fromStdString(ShownText(next.Found->At, next.Clock));
      e["utc"] = QString::fromStdString(UtcText(next.Found->At));
      e["seconds"] = static_cast<double>(next.Found->Shown.UtcSeconds - present);
      o["next_event"] = e;
    } else {
      o["next_event"] = QJsonValue();
    }
    run.Out << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() << '\n';
  } else {
    run.Out << part << (golden ? " golden_hour" : "") << (blue ? " blue_hour" : "") << '\n';
    if (next.Found) {
      run.Out << "next: " << next.Found->Name << ' ' << ShownText(next.Found->At, next.Clock)
              << '\n';
    } else {
      run.Out << "next: none within a year\n";
    }
  }
  return FinishOutput(run.Out, run.Err);
}

int RunWait(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  const int64_t present = PresentOf(run);
  const int64_t offset = run.Options.OffsetSeconds;
  const TSearch search = SearchAhead(run, observation, present, offset);
  if (!search.Found) {
    run.Err << kProgramName << ": no " << ChoiceText(run.Options.OnlyNames)
            << " within a year: " << WhyNoneFound(run, search) << '\n';
    return 3;
  }
  const TListedEvent& event = *search.Found;
  const TInstant target{event.At.Microseconds + offset * kMicrosecondsPerSecond};
  if (run.Options.DryRun) {
    const int64_t seconds = target.ShownSecond() - present;
    if (run.Options.Json) {
      QJsonObject o;
      o["time"] = QString::fromStdString(ShownText(target, search.Clock));
      o["utc"] = QString::fromStdString(UtcText(target));
      o["seconds"] = static_cast<double>(seconds);
      o["event"] = QJsonDocument::fromJson(
                       QByteArray::fromStdString(EventLineOf(run, observation, event)))
                       .object();
      run.Out << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() << '\n';
    } else {
      run.Out << ShownText(target, search.Clock) << ' ' << seconds << '\n';
    }
    return FinishOutput(run.Out, run.Err);
  }
  SleepUntil(target);
  run.Out << EventLineOf(run, observation, event) << '\n';
  return FinishOutput(run.Out, run.Err);
}

}  // namespace zenthra
