// SPDX-License-Identifier: MIT
// zenthra-report --events --ics: the calendar's lines (folded at 75 octets, CRLF), its entries
// (spans from their opening to their closing event, across midnight too), its stable UIDs and
// its writing into a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/IcsOutput.h"
#include "cli/ReportCommand.h"
#include "tests/cli/CsvRows.h"
#include "tests/cli/ReportRun.h"

namespace zenthra {
namespace {

using testing::Args;
using testing::Joined;
using testing::Outcome;
constexpr int64_t kStamp = 1799064000;  // 2027-01-04T12:00:00Z

// A run whose present instant, the calendar's DTSTAMP, is `now`.
Outcome RunWith(const Args& args, int64_t now = kStamp) { return testing::RunWith(args, now); }

// The calendar's content lines unfolded, and its VEVENTs as maps of property to value.
std::vector<std::string> Unfolded(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t crlf = text.find("\r\n", at);
    const std::string piece = text.substr(at, crlf - at);
    if (!piece.empty() && piece[0] == ' ') {
      lines.back() += piece.substr(1);
    } else {
      lines.push_back(piece);
    }
    at = crlf == std::string::npos ? text.size() : crlf + 2;
  }
  return lines;
}
std::vector<std::map<std::string, std::string>> EventsOf(const std::string& text) {
  std::vector<std::map<std::string, std::string>> events;
  for (const std::string& line : Unfolded(text)) {
    if (line == "BEGIN:VEVENT") events.emplace_back();
    const size_t colon = line.find(':');
    if (!events.empty() && colon != std::string::npos) {
      events.back()[line.substr(0, colon)] = line.substr(colon + 1);
    }
  }
  return events;
}

// The UTC instant of the list as a DATE-TIME: 2027-06-21T19:33:13Z is 20270621T193313Z.
std::string DateTimeOf(std::string utc) {
  std::erase_if(utc, [](char c) { return c == '-' || c == ':'; });
  return utc;
}

const Args kBerlin = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--events"};

// Every line ends in CRLF and holds at most 75 octets, a longer one folded after a blank and
// never inside a UTF-8 character; the text round-trips through the unfolding.
TEST(Calendar, LinesAreFoldedAt75OctetsWithCrlfAndWholeCharacters) {
  TObservation observation;
  observation.Latitude = 59.33;
  observation.Longitude = 18.07;
  observation.ZoneName = "Europe/Stockholm";
  // A name of two-octet letters, long enough to fold more than once, with characters to escape.
  observation.PlaceName = "S\u00f6dra \u00c4lvsj\u00f6, " + std::string(40, 'x') + "; " +
                          [] {
                            std::string s;
                            for (int i = 0; i < 60; ++i) s += "\u00e5";
                            return s;
                          }();
  TListedEvent sunset;
  sunset.Name = "sunset";
  sunset.Shown = {1813343593, 7200};
  sunset.DateSerial = 46559;
  const std::string text = CalendarText({{sunset, std::nullopt}}, observation, kStamp);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t folds = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t crlf = text.find("\r\n", at);
    ASSERT_NE(crlf, std::string::npos);
    const std::string line = text.substr(at, crlf - at);
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
    if (!line.empty() && line[0] == ' ') {
      ++folds;
      // A piece never begins with the continuation octet of a character.
      ASSERT_GE(line.size(), 2u);
      EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
    }
    at = crlf + 2;
  }
  EXPECT_GE(folds, 3u);
  const auto events = EventsOf(text);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("LOCATION"), "S\u00f6dra \u00c4lvsj\u00f6\\, " + std::string(40, 'x') +
                                          "\\; " + [] {
                                            std::string s;
                                            for (int i = 0; i < 60; ++i) s += "\u00e5";
                                            return s;
                                          }());
  EXPECT_EQ(events[0].at("GEO"), "59.330000;18.070000");
  // Bytes that are no UTF-8, and control characters, in a zone's name from the environment.
  observation.ZoneName = std::string(200, '\x80') + "\x01\t";
  const std::string odd = CalendarText({{sunset, std::nullopt}}, observation, kStamp);
  for (const std::string& l : Unfolded(odd)) EXPECT_EQ(l.find('\x01'), std::string::npos);
  EXPECT_NE(odd.find("x01"), std::string::npos);
  for (size_t at = 0, crlf; (crlf = odd.find("\r\n", at)) != std::string::npos; at = crlf + 2) {
    EXPECT_LE(crlf - at, 75u);
  }
  EXPECT_EQ(events[0].at("DTSTAMP"), "20270104T120000Z");
}

// Each chosen event is an entry at its instant in UTC with its clock time in the summary; a
// golden or blue hour, or a night, is one entry from its opening to its closing event.
TEST(Calendar, EntriesAreTheListsEventsAndSpansFromStartToEnd) {
  const Args range = Joined(kBerlin, {"--from", "2027-01-04", "--to", "2027-01-06"});
  const auto list = testing::CsvRows(RunWith(Joined(range, {"--precise", "--csv"})).out);
  std::map<std::string, std::vector<std::string>> utcOf;  // event name -> its instants
  for (const auto& e : list) utcOf[e.at("event")].push_back(DateTimeOf(e.at("utc")));
  const Outcome calendar = RunWith(Joined(range, {"--ics", "-"}));
  ASSERT_EQ(calendar.status, 0) << calendar.err;
  const auto events = EventsOf(calendar.out);
  std::map<std::string, int> count;
  for (const auto& e : events) {
    const std::string summary = e.at("SUMMARY");
    const std::string kind = summary.substr(0, summary.rfind(' '));
    ++count[kind];
    if (kind == "Sunset") {
      EXPECT_EQ(e.count("DTEND"), 0u);
      EXPECT_NE(std::find(utcOf["sunset"].begin(), utcOf["sunset"].end(), e.at("DTSTART")),
                utcOf["sunset"].end());
    }
    if (kind == "Golden hour" || kind == "Blue hour" || kind == "Night") {
      ASSERT_EQ(e.count("DTEND"), 1u) << summary;
      EXPECT_LT(e.at("DTSTART"), e.at("DTEND")) << summary;
    }
  }
  // Three dates: three of each event, two golden and blue hours a day, three nights (the last
  // closed by the next morning's dawn), and no event of a span left alone.
  EXPECT_EQ(count["Sunrise"], 3);
  EXPECT_EQ(count["Solar noon"], 3);
  EXPECT_EQ(count["Golden hour"], 6);
  EXPECT_EQ(count["Blue hour"], 6);
  EXPECT_EQ(count["Night"], 3);
  EXPECT_EQ(count["Astronomical dawn"], 1);  // the first morning's: its night began before
  EXPECT_EQ(count["Golden hour morning start"], 0);
  const auto night = std::find_if(events.begin(), events.end(), [](const auto& e) {
    return e.at("SUMMARY").rfind("Night", 0) == 0;
  });
  ASSERT_NE(night, events.end());
  EXPECT_EQ(night->at("DTSTART"), utcOf["astronomical_dusk"][0]);
  EXPECT_EQ(night->at("DTEND"), utcOf["astronomical_dawn"][1]);  // the next morning's
  std::map<std::string, std::vector<std::string>> clockOf;  // HH:MM on the place's clock
  for (const auto& e : list) clockOf[e.at("event")].push_back(e.at("time").substr(11, 5));
  EXPECT_EQ(night->at("SUMMARY"), "Night " + clockOf["astronomical_dusk"][0] + "\u2013" +
                                      clockOf["astronomical_dawn"][1]);
}

// Where the winter sun stays within the golden band all its short day (Tromsø in December),
// the golden hour is one span from its morning start to its evening end; a span whose closing
// event is not chosen is its opening event alone.
TEST(Calendar, APolarGoldenHourIsOneSpanAndAnUnclosedOneAnEvent) {
  const Args tromso = {"--place", "69.65,18.96", "--tz", "Europe/Oslo", "--events", "--date",
                       "2027-12-10", "--ics", "-"};
  const auto events = EventsOf(RunWith(Joined(tromso, {"--only", "golden_hour"})).out);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("SUMMARY").substr(0, 12), "Golden hour ");
  EXPECT_NE(events[0].at("DESCRIPTION").find("golden_hour_evening_end"), std::string::npos);
  const auto alone = EventsOf(RunWith(Joined(tromso, {"--only", "golden_hour_morning_start"})).out);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].count("DTEND"), 0u);
  EXPECT_EQ(alone[0].at("SUMMARY").substr(0, 26), "Golden hour morning start ");
  // A morning's start and an evening's end are no span where the sun leaves the band between.
  const auto apart = EventsOf(RunWith({"--place", "52.52,13.405", "--tz", "Europe/Berlin",
                                       "--events", "--date", "2027-12-10", "--ics", "-", "--only",
                                       "golden_hour_morning_start,golden_hour_evening_end"})
                                  .out);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_EQ(apart[0].count("DTEND") + apart[1].count("DTEND"), 0u);
}

// The UID of an event is the same in every calendar that holds it, whatever its range and
// DTSTAMP; no two entries share one, a date's second sunset neither.
TEST(Calendar, UidsAreStableAndUnique) {
  const Args day = Joined(kBerlin, {"--date", "2027-06-21", "--ics", "-"});
  const Args days = Joined(kBerlin, {"--from", "2027-06-20", "--to", "2027-06-22", "--ics", "-"});
  std::vector<std::string> dayUids, uids;
  for (const auto& e : EventsOf(RunWith(day).out)) dayUids.push_back(e.at("UID"));
  ASSERT_GE(dayUids.size(), 8u);
  for (const auto& e : EventsOf(RunWith(days, kStamp + 86400).out)) {
    uids.push_back(e.at("UID"));
    EXPECT_EQ(e.at("DTSTAMP"), "20270105T120000Z");
  }
  for (const std::string& uid : dayUids) {
    EXPECT_NE(std::find(uids.begin(), uids.end(), uid), uids.end()) << uid;
  }
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(std::adjacent_find(uids.begin(), uids.end()), uids.end());
  // Two sunsets on one date of a UTC clock, at its first and its last minute.
  const Args twoSunsets = {"--place", "29,-81", "--tz", "UTC", "--events", "--from", "2019-08-18",
                         "--to", "2019-08-20", "--only", "sunset,sunrise"};
  const Outcome list = RunWith(Joined(twoSunsets, {"--precise", "--csv"}));
  std::map<std::string, int> perDate;
  for (const auto& e : testing::CsvRows(list.out)) ++perDate[e.at("date") + e.at("event")];
  std::vector<std::string> all;
  for (const auto& e : EventsOf(RunWith(Joined(twoSunsets, {"--ics", "-"})).out)) {
    all.push_back(e.at("UID"));
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.size(), testing::CsvRows(list.out).size());
  EXPECT_NE(std::find(all.begin(), all.end(), "2019-08-19-sunset-2-29_-81@zenthra"), all.end());
}

// A calendar file is written whole, through a temporary file renamed into place, and nothing
// goes to the output; a file that cannot be written is exit status 1 with its cause.
TEST(Calendar, TheFileIsWrittenWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  std::string dirName = (fs::temp_directory_path() / "zenthra-ics-XXXXXX").string();
  ASSERT_NE(mkdtemp(dirName.data()), nullptr);
  const fs::path dir = dirName;
  const fs::path file = dir / "golden.ics";
  const Outcome written =
      RunWith(Joined(kBerlin, {"--date", "2027-06-21", "--ics", file.string()}));
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes, RunWith(Joined(kBerlin, {"--date", "2027-06-21", "--ics", "-"})).out);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"golden.ics"});
  const Outcome refused =
      RunWith(Joined(kBerlin, {"--date", "2027-06-21", "--ics", (dir / "no" / "x.ics").string()}));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("cannot write '"), std::string::npos) << refused.err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zenthra
