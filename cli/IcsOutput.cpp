// SPDX-License-Identifier: MIT
#include "cli/IcsOutput.h"

#include <QByteArray>
#include <QTimeZone>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/AtomicFile.h"
#include "cli/EventChoice.h"
#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "cli/TableRun.h"
#include "core/DateSerial.h"
#include "core/NumberText.h"
#include "days/DateEvents.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// The spans: the events that open one and those that close it, and its name.
struct TSpan {
  const char* Name;  // the SUMMARY's words
  std::vector<std::string_view> Opens;
  std::vector<std::string_view> Closes;
};
const TSpan kSpans[] = {
    {"Golden hour",
     {"golden_hour_morning_start", "golden_hour_evening_start"},
     {"golden_hour_morning_end", "golden_hour_evening_end"}},
    {"Blue hour",
     {"blue_hour_morning_start", "blue_hour_evening_start"},
     {"blue_hour_morning_end", "blue_hour_evening_end"}},
    {"Night", {"astronomical_dusk"}, {"astronomical_dawn"}},
};

bool Holds(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The span an event opens, or closes; none for another event.
const TSpan* SpanOpenedBy(const TListedEvent& e) {
  for (const TSpan& span : kSpans) {
    if (Holds(span.Opens, e.Name)) return &span;
  }
  return nullptr;
}
const TSpan* SpanClosedBy(const TListedEvent& e) {
  for (const TSpan& span : kSpans) {
    if (Holds(span.Closes, e.Name)) return &span;
  }
  return nullptr;
}

// A text value as RFC 5545 writes it: backslash, semicolon and comma escaped, a line end as \n.
std::string EscapedText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// A content line folded after 75 octets, each further piece after a blank, never inside a
// UTF-8 character; CRLF after each piece.
std::string Folded(std::string_view line) {
  constexpr size_t kMostOctets = 75;
  std::string out;
  size_t limit = kMostOctets;
  while (line.size() > limit) {
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = limit;  // no character begins there: bytes that are no UTF-8
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    limit = kMostOctets - 1;  // after the blank
  }
  out.append(line);
  out += "\r\n";
  return out;
}

// A second of UTC as a DATE-TIME value: 20270621T193313Z.
std::string UtcDateTime(int64_t utcSeconds) {
  const std::string iso = IsoDateTimeText(utcSeconds, 0);  // 2027-06-21T19:33:13+00:00
  std::string out;
  for (const char c : iso.substr(0, 19)) {
    if (c != '-' && c != ':') out += c;
  }
  return out + "Z";
}

// The clock time an event is shown at on the place's clock, HH:MM.
std::string ClockOf(const TListedEvent& e) {
  const std::string iso = IsoDateTimeText(e.Shown.CivilSeconds(), e.Shown.OffsetSeconds);
  return iso.substr(11, 5);
}

// The words of an event's name: "golden_hour_morning_start" is "Golden hour morning start".
std::string WordsOf(std::string_view name) {
  std::string words(name);
  std::replace(words.begin(), words.end(), '_', ' ');
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') {
    words[0] = static_cast<char>(words[0] - 'a' + 'A');
  }
  return words;
}

// Degrees to at most three decimals, without needless zeros: -0.833, 6.
std::string DegreesText(double degrees) {
  return FewestDecimals(NumberText(degrees, 0, 3, "."), ".");
}

// The place as the entry names it: its name, or its coordinates.
std::string PlaceText(const TObservation& observation) {
  if (!observation.PlaceName.empty()) return observation.PlaceName;
  return DegreesText(static_cast<double>(observation.Latitude)) + ", " +
         DegreesText(static_cast<double>(observation.Longitude));
}

// The stable name of an entry within its date: the event's (with a user's altitude its
// degrees), a span's by its opening event.
std::string KeyOf(const TCalendarEntry& entry) {
  std::string key = entry.Start.Name;
  if (entry.End) {
    if (key.size() > 6 && key.substr(key.size() - 6) == "_start") key.resize(key.size() - 6);
    if (key == "astronomical_dusk") key = "night";
  }
  if (key.rfind("altitude_", 0) == 0) key += "_" + DegreesText(entry.Start.AltitudeDeg);
  return key;
}

}  // namespace

std::vector<TCalendarEntry> CalendarEntriesOf(const std::vector<TListedEvent>& events,
                                              const std::vector<TListedEvent>& dateAfter,
                                              const std::vector<std::string>& chosen) {
  std::vector<TCalendarEntry> entries;
  // Each open span's opening event: its entry, none where the choice leaves it out. A span
  // closes at the next event that closes it, chosen or not.
  std::map<const TSpan*, std::optional<size_t>> open;
  const auto close = [&](const TListedEvent& e, bool isChosen) {
    const TSpan* span = SpanClosedBy(e);
    const auto it = span != nullptr ? open.find(span) : open.end();
    if (it == open.end()) return false;
    const std::optional<size_t> opening = it->second;
    open.erase(it);
    if (!opening || !isChosen) return false;
    entries[*opening].End = e;
    return true;
  };
  for (const TListedEvent& e : events) {
    const bool isChosen = IsChosen(chosen, e);
    if (close(e, isChosen)) continue;
    if (const TSpan* span = SpanOpenedBy(e)) {
      open[span] = isChosen ? std::optional<size_t>(entries.size()) : std::nullopt;
    }
    if (isChosen) entries.push_back({e, std::nullopt});
  }
  for (const TListedEvent& e : dateAfter) {
    if (open.empty()) break;
    close(e, IsChosen(chosen, e));
  }
  return entries;
}

std::string CalendarText(const std::vector<TCalendarEntry>& entries,
                         const TObservation& observation, int64_t stampUtcSeconds) {
  std::string text;
  const auto line = [&](std::string_view content) { text += Folded(content); };
  line("BEGIN:VCALENDAR");
  line("VERSION:2.0");
  line(std::string("PRODID:-//Zenthra//") + kProgramName + "//EN");
  line("CALSCALE:GREGORIAN");
  const std::string place = PlaceText(observation);
  const std::string latitude = NumberText(static_cast<double>(observation.Latitude), 0, 6, ".");
  const std::string longitude = NumberText(static_cast<double>(observation.Longitude), 0, 6, ".");
  const std::string stamp = UtcDateTime(stampUtcSeconds);
  std::map<std::string, int> seen;  // the entries of each date and key so far
  for (const TCalendarEntry& entry : entries) {
    const TListedEvent& start = entry.Start;
    const std::string date = IsoDateText(DecodeDateSerial(start.DateSerial));
    const std::string key = KeyOf(entry);
    const int n = ++seen[date + " " + key];
    line("BEGIN:VEVENT");
    line("UID:" + EscapedText(date + "-" + key + (n > 1 ? "-" + std::to_string(n) : "") + "-" +
                              FewestDecimals(latitude, ".") + "_" +
                              FewestDecimals(longitude, ".") + "@zenthra"));
    line("DTSTAMP:" + stamp);
    line("DTSTART:" + UtcDateTime(start.Shown.UtcSeconds));
    std::string summary, description;
    // "sunset 2027-06-21T21:33:13+02:00, the sun at -0.833 degrees setting, azimuth 312.3 degrees"
    // A phase of the moon has no altitude: its name and instant alone.
    const auto describe = [](const TListedEvent& e) {
      std::string text = std::string(e.Name) + " " +
                         IsoDateTimeText(e.Shown.CivilSeconds(), e.Shown.OffsetSeconds);
      if (!e.HasAltitude()) return text;
      text += std::string(e.Body == TBody::Moon ? ", the moon at " : ", the sun at ") +
              DegreesText(e.AltitudeDeg) + " degrees " + DirectionName(e.Direction);
      if (e.AzimuthDeg) {
        text += ", azimuth " + FewestDecimals(NumberText(*e.AzimuthDeg, 0, 1, "."), ".") +
                " degrees";
      }
      return text;
    };
    if (entry.End) {
      line("DTEND:" + UtcDateTime(entry.End->Shown.UtcSeconds));
      const std::string opener = start.Name;
      const char* words = opener == "astronomical_dusk"          ? "Night"
                          : opener.rfind("golden_hour", 0) == 0 ? "Golden hour"
                                                                 : "Blue hour";
      summary = std::string(words) + " " + ClockOf(start) + "\u2013" + ClockOf(*entry.End);
      description = "from " + describe(start) + "\nto " + describe(*entry.End);
    } else {
      summary = WordsOf(start.Name) + " " + ClockOf(start);
      description = describe(start);
    }
    line("SUMMARY:" + EscapedText(summary));
    // Control characters (a zone's name from TZ may hold them) as the texts write them, \xHH.
    line("DESCRIPTION:" + EscapedText(description + "\n" + Escaped(observation.ZoneName)));
    line("LOCATION:" + EscapedText(Escaped(place)));
    line("GEO:" + latitude + ";" + longitude);
    line("TRANSP:TRANSPARENT");
    line("END:VEVENT");
  }
  line("END:VCALENDAR");
  return text;
}

int RunEventCalendar(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  if (!run.NowUtcSeconds) throw std::runtime_error("the present instant is not known");
  TDateRangeRun dates(run, observation);
  std::vector<TListedEvent> events;
  for (double serial = dates.First; serial <= dates.Last; serial += 1) {
    std::vector<TListedEvent> date = EventsOfDate(dates.Place, serial, dates.Clocks.For(serial));
    events.insert(events.end(), date.begin(), date.end());
  }
  // The date after the last closes a span (a night) begun on it.
  std::vector<TListedEvent> after;
  if (dates.Last + 1 <= LastDateSerial()) {
    TRangeClocks clocks(observation, observation.NamedZone ? ZoneNamed(*run.Options.TimeZone)
                                                           : QTimeZone(),
                        dates.Last + 1, dates.Last + 1);
    after = EventsOfDate(dates.Place, dates.Last + 1, clocks.For(dates.Last + 1));
  }
  const std::string text =
      CalendarText(CalendarEntriesOf(events, after, run.Options.OnlyNames), observation,
                   *run.NowUtcSeconds);
  const std::string& path = *run.Options.IcsFile;
  if (path == "-") {
    run.Out << text;
    const int status = FinishOutput(run.Out, run.Err);
    if (status == 0) WriteNotes(run.Options, RangeNotesFor(run.Options, observation), run.Err);
    return status;
  }
  std::string cause;
  if (!SaveFileAtomically(QByteArray::fromStdString(text), path, cause)) {
    run.Err << kProgramName << ": cannot write " << Quoted(path) << ": " << cause << '\n';
    return 1;
  }
  WriteNotes(run.Options, RangeNotesFor(run.Options, observation), run.Err);
  return 0;
}

}  // namespace zenthra
