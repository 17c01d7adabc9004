// SPDX-License-Identifier: MIT
// zenthra-report for scripts: the present of --at, the relative dates and --time now, the choice
// of events by name, and the options that cannot go with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include "tests/cli/CsvRows.h"
#include "tests/cli/ReportRun.h"

namespace zenthra {
namespace {

using testing::Args;
using testing::Joined;
using testing::Outcome;
using testing::RunWith;
using testing::With;

// 2027-01-04T23:30:00Z: in Tokyo 08:30 of 5 January, in New York 18:30 of the 4th.
constexpr int64_t kLateOn4January2027 = 1799105400;

const Args kBerlin = {"--place", "52.52,13.405", "--tz", "Europe/Berlin"};

// --at stands for the present: written with an offset, or as a reading of the place's clock,
// it gives the report of that date and time, as --date and --time do.
TEST(ScriptingPresent, AtIsThePresentWrittenWithAnOffsetOrOnThePlacesClock) {
  const Outcome entered = RunWith(With(kBerlin, {"--date", "2027-06-21", "--time", "20:15"}));
  ASSERT_EQ(entered.status, 0) << entered.err;
  for (const char* at : {"2027-06-21T20:15", "2027-06-21 20:15:00", "2027-06-21T18:15:00Z",
                         "2027-06-21T20:15:00+02:00", "2027-06-21T14:15-0400"}) {
    const Outcome run = RunWith(With(kBerlin, {"--at", at}), 0);
    EXPECT_EQ(run.status, 0) << at << ": " << run.err;
    EXPECT_EQ(run.out, entered.out) << at;
  }
  // A reading the clocks show twice is its first occurrence, as every entered time.
  const Outcome repeated = RunWith(With(kBerlin, {"--at", "2027-10-31T02:30", "--time", "now"}));
  const Outcome first = RunWith(With(kBerlin, {"--at", "2027-10-31T00:30:00Z", "--time", "now"}));
  EXPECT_EQ(repeated.out, first.out);
  for (const char* bad : {"2027-06-21", "2027-06-21T25:00", "2027-06-21T20:15+19:00",
                          "2027-02-30T10:00Z", "2027-06-21T20:15:00+2"}) {
    const Outcome run = RunWith(With(kBerlin, {"--at", bad}));
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("invalid instant '" + std::string(bad) + "'"), std::string::npos)
        << run.err;
  }
}

// The relative dates count from today on the place's clock: late on 4 January in UTC it is
// already the 5th in Tokyo, still the 4th in New York.
TEST(ScriptingPresent, RelativeDatesCountFromTodayOnThePlacesClock) {
  struct Case {
    const char* Zone;
    const char* Date;
    const char* Means;
  };
  const Case cases[] = {
      {"Asia/Tokyo", "today", "2027-01-05"},       {"Asia/Tokyo", "tomorrow", "2027-01-06"},
      {"America/New_York", "today", "2027-01-04"}, {"America/New_York", "yesterday", "2027-01-03"},
      {"America/New_York", "+30", "2027-02-03"},   {"Asia/Tokyo", "-365", "2026-01-05"},
  };
  for (const Case& c : cases) {
    const Args place = {"--place", "35.68,139.69", "--tz", c.Zone, "--events", "--csv"};
    const Outcome relative = RunWith(With(place, {"--date", c.Date}), kLateOn4January2027);
    const Outcome fixed = RunWith(With(place, {"--date", c.Means}));
    ASSERT_EQ(relative.status, 0) << relative.err;
    EXPECT_EQ(relative.out, fixed.out) << c.Zone << " " << c.Date;
  }
  // Without a zone of its own the place's clock is the system's: its date is the run's today.
  EXPECT_EQ(RunWith({"--date", "tomorrow"}).out, RunWith({"--date", "2001-05-17"}).out);
  const Outcome beyond = RunWith({"--at", "9999-12-30T12:00Z", "--date", "+5"});
  EXPECT_EQ(beyond.status, 2);
  EXPECT_NE(beyond.err.find("beyond the dates"), std::string::npos) << beyond.err;
  EXPECT_EQ(RunWith({"--date", "+1x"}).status, 2);
}

// --time now is the present's reading on the place's clock, on today's date there.
TEST(ScriptingPresent, TimeNowIsThePresentsReadingOnThePlacesClock) {
  const Outcome now = RunWith({"--place", "35.68,139.69", "--tz", "Asia/Tokyo", "--time", "now"},
                              kLateOn4January2027);
  const Outcome entered = RunWith(
      {"--place", "35.68,139.69", "--tz", "Asia/Tokyo", "--date", "2027-01-05", "--time", "08:30"});
  ASSERT_EQ(now.status, 0) << now.err;
  EXPECT_EQ(now.out, entered.out);
  // Without the present instant there is no reading of it.
  EXPECT_EQ(RunWith({"--tz", "Asia/Tokyo", "--time", "now"}).status, 2);
}

// --only keeps the list's events of the names given, a span's name standing for the events
// that bound it, in every format; an unknown name is refused with the names there are.
TEST(ScriptingOnly, KeepsTheListsEventsOfTheNamesGiven) {
  const Args list = With(kBerlin, {"--precise", "--events", "--csv", "--from", "2027-06-20",
                                   "--to", "2027-06-22", "--altitude", "30"});
  const Outcome all = RunWith(list);
  ASSERT_EQ(all.status, 0) << all.err;
  const auto every = testing::CsvRows(all.out);
  std::vector<std::string> lines;
  std::istringstream in(all.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  struct Case {
    const char* Only;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {"sunset", {"sunset"}},
      {"sunrise,solar_noon,sunrise", {"sunrise", "solar_noon"}},
      {"golden_hour",
       {"golden_hour_morning_start", "golden_hour_morning_end", "golden_hour_evening_start",
        "golden_hour_evening_end"}},
      {"night,altitude_setting", {"astronomical_dusk", "astronomical_dawn", "altitude_setting"}},
  };
  for (const Case& c : cases) {
    const Outcome only = RunWith(With(list, {"--only", c.Only}));
    ASSERT_EQ(only.status, 0) << only.err;
    std::string expected = all.out.substr(0, all.out.find('\n') + 1);
    for (size_t i = 0; i < every.size(); ++i) {
      const std::string& name = every[i].at("event");
      if (std::find(c.Names.begin(), c.Names.end(), name) != c.Names.end()) {
        expected += lines[i + 1] + "\n";
      }
    }
    EXPECT_EQ(only.out, expected) << c.Only;
    EXPECT_GE(std::count(only.out.begin(), only.out.end(), '\n'), 1 + 3) << c.Only;
  }
  // Names only the precise model finds turn it on; the closed formulas' own keep their list.
  EXPECT_EQ(RunWith(With(kBerlin, {"--events", "--date", "2027-06-21", "--only", "night"})).out,
            RunWith(With(kBerlin, {"--events", "--date", "2027-06-21", "--precise", "--only",
                                   "night"}))
                .out);
  const Outcome unknown = RunWith(With(list, {"--only", "sunset,moonlight"}));
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown event 'moonlight', expected sunrise, sunset, solar_noon, "),
            std::string::npos)
      << unknown.err;
  EXPECT_NE(unknown.err.find("altitude_setting, moonrise, moonset, moon_transit, new_moon, "
                             "first_quarter, full_moon, last_quarter, sun_appears, "
                             "sun_disappears, golden_hour, blue_hour, night"),
            std::string::npos)
      << unknown.err;
}

// The options for scripts go with their commands and outputs alone.
TEST(ScriptingOptions, RefuseWhatDoesNotGoTogether) {
  struct Case {
    Args Given;
    const char* Says;
  };
  const Case cases[] = {
      {{"--offset", "00:30"}, "option --offset needs the command wait"},
      {{"--events", "--dry-run"}, "option --dry-run needs the command wait"},
      {{"wait", "sunset", "--is", "day"}, "option --is needs the command poll"},
      {{"--only", "sunset"}, "option --only needs --events, poll or wait"},
      {{"--ics", "x.ics"}, "option --ics needs --events"},
      {{"--events", "--ics", "-", "--json"}, "option --ics cannot be used with --json"},
      {{"poll", "--events"}, "poll cannot be used with --events"},
      {{"poll", "--date", "today"}, "poll cannot be used with --date"},
      {{"wait", "sunset", "--year", "2027"}, "wait cannot be used with --year"},
      {{"poll", "--csv"}, "poll cannot be used with --csv"},
      {{"poll", "--is", "dusk"}, "invalid part of the day 'dusk', expected day, civil_twilight"},
      {{"poll", "--is", "night", "--json"}, "option --is prints nothing"},
      {{"wait"}, "wait needs an event's name"},
      {{"wait", "sunset,golden_hour"}, "wait needs an event, not the span 'golden_hour': its "
                                       "start or its end (golden_hour_morning_start, "},
      {{"wait", "dusk"}, "unknown event 'dusk'"},
      {{"wait", "sunset", "sunrise"}, "unexpected argument 'sunrise'"},
      {{"poll", "sunset"}, "unexpected argument 'sunset'"},
      {{"wait", "sunset", "--offset", "1:5"}, "invalid offset '1:5', expected [+-]HH:MM[:SS]"},
      {{"--events", "poll"}, "unexpected argument 'poll'"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.Given);
    EXPECT_EQ(run.status, 2) << c.Says;
    EXPECT_NE(run.err.find(c.Says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The seconds of an ISO 8601 instant with its offset, as the list writes them.
int64_t SecondsOf(const std::string& iso) {
  const auto number = [&](size_t at, size_t length) { return std::stoi(iso.substr(at, length)); };
  const double serial = EncodeDateSerial(number(0, 4), number(5, 2), number(8, 2));
  const int64_t local = static_cast<int64_t>(std::llround((serial - 25569) * 86400)) +
                        number(11, 2) * 3600 + number(14, 2) * 60 + number(17, 2);
  const int32_t offset = (iso[19] == '-' ? -1 : 1) * (number(20, 2) * 3600 + number(23, 2) * 60);
  return local - offset;
}

// The poll's JSON at an instant.
QJsonObject PollAt(const Args& place, int64_t utcSeconds) {
  Args args = {"poll", "--json"};
  args.insert(args.end(), place.begin(), place.end());
  const Outcome poll = RunWith(args, utcSeconds);
  EXPECT_EQ(poll.status, 0) << poll.err;
  return QJsonDocument::fromJson(QByteArray::fromStdString(poll.out)).object();
}

// poll tells the part of the day the list's events begin: half a minute after each crossing the
// part (and the golden and blue hours' flags) it leads into, half a minute before it the one it
// ends, with that event next; in summer and winter, and through a night that never grows dark.
TEST(ScriptingPoll, ThePartOfTheDayIsTheOneTheListsLastEventBegan) {
  struct Begins {
    const char* Event;
    const char* Before;
    const char* After;
  };
  const Begins parts[] = {
      {"astronomical_dawn", "night", "astronomical_twilight"},
      {"nautical_dawn", "astronomical_twilight", "nautical_twilight"},
      {"civil_dawn", "nautical_twilight", "civil_twilight"},
      {"sunrise", "civil_twilight", "day"},
      {"sunset", "day", "civil_twilight"},
      {"civil_dusk", "civil_twilight", "nautical_twilight"},
      {"nautical_dusk", "nautical_twilight", "astronomical_twilight"},
      {"astronomical_dusk", "astronomical_twilight", "night"},
  };
  struct Flag {
    const char* Event;
    const char* Key;
    bool After;
  };
  const Flag flags[] = {
      {"golden_hour_morning_start", "golden_hour", true},
      {"golden_hour_morning_end", "golden_hour", false},
      {"golden_hour_evening_start", "golden_hour", true},
      {"golden_hour_evening_end", "golden_hour", false},
      {"blue_hour_morning_start", "blue_hour", true},
      {"blue_hour_morning_end", "blue_hour", false},
      {"blue_hour_evening_start", "blue_hour", true},
      {"blue_hour_evening_end", "blue_hour", false},
  };
  for (const char* date : {"2027-01-04", "2027-06-21"}) {
    const Outcome list = RunWith(With(kBerlin, {"--precise", "--events", "--csv", "--date", date}));
    ASSERT_EQ(list.status, 0) << list.err;
    int checked = 0;
    for (const auto& event : testing::CsvRows(list.out)) {
      const int64_t at = SecondsOf(event.at("time"));
      for (const Begins& b : parts) {
        if (event.at("event") != b.Event) continue;
        const QJsonObject before = PollAt(kBerlin, at - 30), after = PollAt(kBerlin, at + 30);
        EXPECT_EQ(before["part"].toString().toStdString(), b.Before) << date << " " << b.Event;
        EXPECT_EQ(after["part"].toString().toStdString(), b.After) << date << " " << b.Event;
        // The next event is this one, or one of the same instant.
        EXPECT_EQ(before["next_event"]["time"].toString().toStdString(), event.at("time"));
        EXPECT_EQ(before["next_event"]["seconds"].toInt(), 30);
        ++checked;
      }
      for (const Flag& f : flags) {
        if (event.at("event") != f.Event) continue;
        EXPECT_EQ(PollAt(kBerlin, at - 30)[f.Key].toBool(), !f.After) << date << " " << f.Event;
        EXPECT_EQ(PollAt(kBerlin, at + 30)[f.Key].toBool(), f.After) << date << " " << f.Event;
        ++checked;
      }
    }
    // Berlin's midsummer has no astronomical night: its twilight lasts till dawn.
    EXPECT_EQ(checked, std::string(date) == "2027-01-04" ? 16 : 14) << date;
  }
  const int64_t midsummerMidnight = SecondsOf("2027-06-22T01:00:00+02:00");
  EXPECT_EQ(PollAt(kBerlin, midsummerMidnight)["part"].toString(), "astronomical_twilight");
}

// The text says the same as the JSON, and --is answers by its exit status alone.
TEST(ScriptingPoll, TheTextAndTheExitStatusOfIs) {
  const int64_t evening = SecondsOf("2027-06-21T21:00:00+02:00");  // golden hour before sunset
  const Outcome text = RunWith(Joined({"poll"}, kBerlin), evening);
  EXPECT_EQ(text.out, "day golden_hour\nnext: sunset 2027-06-21T21:33:13+02:00\n");
  const Outcome sunrise =
      RunWith(With(Joined({"poll"}, kBerlin), {"--only", "sunrise"}), evening);
  EXPECT_EQ(sunrise.out.substr(sunrise.out.find('\n') + 1).substr(0, 19), "next: sunrise 2027-");
  struct Case {
    const char* Part;
    int Status;
  };
  for (const Case c : {Case{"day", 0}, Case{"golden_hour", 0}, Case{"blue_hour", 1},
                       Case{"night", 1}, Case{"civil_twilight", 1}}) {
    const Outcome is = RunWith(With(Joined({"poll"}, kBerlin),
                                    {"--is", c.Part}),
                               evening);
    EXPECT_EQ(is.status, c.Status) << c.Part;
    EXPECT_EQ(is.out + is.err, "") << c.Part;
  }
}

// wait --dry-run: the instant of the next event whose instant with the offset lies ahead, and
// the seconds until it; an evening's sunset passed (or its offset's instant passed) is the next
// day's.
TEST(ScriptingWait, TheDryRunNamesTheNextInstantOfTheEventWithItsOffset) {
  const Outcome list = RunWith(
      With(kBerlin, {"--precise", "--events", "--csv", "--from", "2027-01-04", "--to",
                     "2027-01-05", "--only", "sunset"}));
  const auto sunsets = testing::CsvRows(list.out);
  ASSERT_EQ(sunsets.size(), 2u) << list.out;
  const int64_t first = SecondsOf(sunsets[0].at("time")), second = SecondsOf(sunsets[1].at("time"));
  struct Case {
    int64_t Now;
    const char* Offset;
    int64_t Target;
  };
  const Case cases[] = {
      {first - 3600, "00:00", first},
      {first - 3600, "-00:30", first - 1800},
      {first - 1200, "-00:30", second - 1800},  // today's half hour before has passed
      {first + 1, "00:00", second},             // an event just passed is no longer ahead
      {first + 600, "+00:15:30", first + 930},  // today's sunset passed, its offset not yet
      {first + 600, "+3", 0},                   // (refused)
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(
        With(Joined({"wait", "sunset"}, kBerlin),
             {"--offset", c.Offset, "--dry-run"}),
        c.Now);
    if (c.Target == 0) {
      EXPECT_EQ(run.status, 2);
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string when = run.out.substr(0, run.out.find(' '));
    EXPECT_EQ(SecondsOf(when), c.Target) << c.Offset;
    EXPECT_EQ(run.out.substr(run.out.find(' ') + 1), std::to_string(c.Target - c.Now) + "\n");
  }
  // The JSON holds the event as the list writes it.
  const Outcome json =
      RunWith(Joined({"wait", "sunset", "--json", "--dry-run"}, kBerlin), first - 60);
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(o["seconds"].toInt(), 60);
  EXPECT_EQ(o["event"]["time"].toString().toStdString(), sunsets[0].at("time"));
  EXPECT_EQ(o["event"]["event"].toString(), "sunset");
}

// An event that does not come within a year is an error that says why, exit status 3.
TEST(ScriptingWait, AnEventThatDoesNotComeWithinAYearIsExitStatusThree) {
  struct Case {
    Args Given;
    const char* Says;
  };
  const Case cases[] = {
      {{"wait", "altitude_rising", "--altitude", "50", "--place", "70,20", "--tz", "UTC"},
       "no altitude_rising within a year: the sun stays below 50 degrees there on every date "
       "from 2027-01-04 to 2028-01-05"},
      {{"wait", "golden_hour_evening_start", "--golden", "-4,80", "--place", "50,20", "--tz",
        "UTC"},
       "no golden_hour_evening_start within a year: the sun stays below 80 degrees there"},
      {{"wait", "altitude_setting,golden_hour_evening_start", "--altitude", "70", "--golden",
        "-4,80", "--place", "50,20", "--tz", "UTC"},
       "no altitude_setting or golden_hour_evening_start within a year: it does not happen there "
       "on any date from 2027-01-04 to 2028-01-05"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(With(c.Given, {"--dry-run"}), kLateOn4January2027);
    EXPECT_EQ(run.status, 3) << run.out;
    EXPECT_NE(run.err.find(c.Says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// The moon's events are events of the list like the sun's: --only and wait take their names
// and turn the moon on; wait's next moonrise is the list's; a phase in a calendar file has no
// altitude ("the sun at 0 degrees" was written for it).
TEST(ScriptingMoon, TheMoonsEventsAreChosenWaitedForAndWrittenToTheCalendar) {
  const Outcome phases = RunWith(
      With(kBerlin, {"--from", "2026-01-01", "--to", "2026-03-31", "--events", "--csv",
                     "--only", "full_moon"}));
  ASSERT_EQ(phases.status, 0) << phases.err;
  EXPECT_EQ(phases.out,
            "date,time,utc,event,altitude_deg,direction,azimuth_deg\n"
            "2026-01-03,2026-01-03T11:03:00+01:00,2026-01-03T10:03:00Z,full_moon,,,\n"
            "2026-02-01,2026-02-01T23:09:23+01:00,2026-02-01T22:09:23Z,full_moon,,,\n"
            "2026-03-03,2026-03-03T12:37:59+01:00,2026-03-03T11:37:59Z,full_moon,,,\n");

  const Outcome list = RunWith(With(kBerlin, {"--moon", "--from", "2026-01-03", "--to",
                                              "2026-01-03", "--events", "--csv"}));
  ASSERT_EQ(list.status, 0) << list.err;
  const size_t rise = list.out.find(",moonrise,");
  ASSERT_NE(rise, std::string::npos) << list.out;
  const size_t lineStart = list.out.rfind('\n', rise) + 1;
  const std::string riseTime = list.out.substr(list.out.find(',', lineStart) + 1, 25);
  const Outcome wait = RunWith(With(Joined({"wait", "moonrise"}, kBerlin),
                                    {"--dry-run", "--at", "2026-01-03T12:00:00+01:00"}));
  ASSERT_EQ(wait.status, 0) << wait.err;
  EXPECT_EQ(wait.out.substr(0, 25), riseTime) << wait.out;

  const Outcome ics = RunWith(With(kBerlin, {"--from", "2026-01-03", "--to", "2026-01-03",
                                             "--events", "--only", "full_moon,moonrise",
                                             "--ics", "-", "--at", "2026-01-01T00:00:00Z"}));
  ASSERT_EQ(ics.status, 0) << ics.err;
  EXPECT_NE(ics.out.find("SUMMARY:Full moon 11:03"), std::string::npos) << ics.out;
  EXPECT_NE(ics.out.find("DESCRIPTION:full_moon 2026-01-03T11:03:00+01:00\\nEurope/Berlin"),
            std::string::npos)
      << ics.out;
  EXPECT_NE(ics.out.find("the moon at -0.841 degrees"), std::string::npos) << ics.out;
  EXPECT_EQ(ics.out.find("the sun at"), std::string::npos) << ics.out;
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// An instant of a date the calendar does not compute is refused with the dates it takes, as
// --date is: the form alone ("YYYY-MM-DDTHH:MM") did not say why 0001-01-01 was refused.
TEST(ScriptingPresent, AnInstantBeyondTheCalendarNamesItsDates) {
  for (const char* at : {"0001-01-01T00:00:00Z", "0001-12-31T23:59"}) {
    const Outcome run = RunWith(With(Joined({"poll"}, kBerlin), {"--at", at}));
    EXPECT_EQ(run.status, 2) << at;
    EXPECT_NE(run.err.find("from 0002-01-01 to 9999-12-31"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zenthra
