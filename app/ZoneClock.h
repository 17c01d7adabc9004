// SPDX-License-Identifier: MIT
// The civil clock of a time zone: the UTC offset in force at any instant, and the instant that a
// local date and clock reading stand for. The window and the command line resolve a local time
// by the same rules here; an IANA zone's clock is read from Qt's zone data by ZoneClockOf
// (report/NamedZone.h), this file stays plain C++.
//
// Instants are counted in seconds from 1970-01-01T00:00Z. A local reading is counted the same
// way, as if the wall clock were UTC: the date serial's day times 86,400 plus the seconds of the
// day (LocalSecondsOf). Offsets are seconds east of UTC.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zenthra {

// Seconds from 1970-01-01T00:00 of a date serial's midnight, plus `secondsOfDay`.
// LocalSecondsOf(25569, 0) == 0 (1 January 1970)
int64_t LocalSecondsOf(double dateSerial, int64_t secondsOfDay);

// The seconds of the day of a clock time (a fraction of a day), to the nearest second.
// SecondsOfDayOf(0.5) == 43200
int64_t SecondsOfDayOf(double clockTime);

// How a local reading maps onto the zone's instants.
enum class TLocalReading : uint8_t {
  Unique,    // exactly one instant shows it
  Skipped,   // the clock jumped over it (spring forward): the instant after the change is taken
  Repeated,  // the clock showed it twice (fall back): the first of the two is taken
};

struct TLocalInstant {
  int64_t UtcSeconds = 0;
  int32_t OffsetSeconds = 0;  // in force at that instant
  TLocalReading Reading = TLocalReading::Unique;
  // The civil reading of the instant, in local seconds: the asked reading, except for a skipped
  // one, which reads the gap's length later (02:30 skipped by a one-hour jump reads 03:30).
  int64_t CivilSeconds() const { return UtcSeconds + OffsetSeconds; }
  friend bool operator==(const TLocalInstant&, const TLocalInstant&) = default;
};

class TZoneClock {
 public:
  // One offset at every instant: a zone of the window's list (hours east of GMT) with its
  // daylight-saving hours. The model computes with the two as the window does.
  static TZoneClock Fixed(long double zoneHours, int32_t daylightHours);
  // A zone's clock from its offset before the first transition and its transitions (the instant
  // of each and the offset from then on), in increasing order of instants.
  static TZoneClock OfTransitions(int32_t initialOffset,
                                  std::vector<std::pair<int64_t, int32_t>> transitions);

  bool IsFixed() const { return Fixed_; }
  // The window's zone and daylight hours of a fixed clock (0 and 0 for a zone).
  long double ZoneHours() const { return ZoneHours_; }
  int32_t DaylightHours() const { return DaylightHours_; }

  // The offset in force at an instant: the one of the last transition at or before it.
  int32_t OffsetAt(int64_t utcSeconds) const;

  // The instant a local reading stands for. A reading the clock skipped is taken as the instant
  // the old offset gives, which lies after the change and reads the gap's length later; a
  // reading the clock showed twice is taken as its first occurrence (the earlier instant).
  TLocalInstant Resolve(int64_t localSeconds) const;
  // The instant of a clock time (a fraction of a day, to the nearest second) on the local date
  // `dateSerial`, by the same rules.
  TLocalInstant ResolveClockTime(double dateSerial, double clockTime) const;

  // Whether the clock shows any reading of the local date: false for a date its clocks skip
  // whole, as Pacific/Apia's went from 29 December 2011 23:59:59 to 31 December 00:00:00.
  bool ShowsDate(double dateSerial) const;

  friend bool operator==(const TZoneClock&, const TZoneClock&) = default;

 private:
  bool Fixed_ = true;
  long double ZoneHours_ = 0;
  int32_t DaylightHours_ = 0;
  int32_t InitialOffset_ = 0;                              // before the first transition
  std::vector<std::pair<int64_t, int32_t>> Transitions_;  // instant, offset from then on
};

// The clock time (a fraction of a day) the instant of the reading `clockTime` on the local date
// `dateSerial` shows: `clockTime` itself, or for a reading the clocks skip that reading moved on
// by the gap's length (02:30 skipped by a one-hour jump shows 03:30).
double ClockTimeShownAt(const TLocalInstant& instant, double dateSerial, double clockTime);

}  // namespace zenthra
