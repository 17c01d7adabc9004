// SPDX-License-Identifier: MIT
// An instant of the program: UTC, counted in whole microseconds from 1970-01-01T00:00Z. Every
// event a model finds, and every event a list, row or chart shows, carries its instant as one of
// these. Where a clock is shown, the instant is read to its second with the zone's offset in
// force then (TLocalInstant, app/ZoneClock.h, formed by ShownInstantOf of days/SolarDay.h).
//
// Why fixed point: the shown second of an event is its instant rounded half up. A count of
// microseconds is exact, compares and subtracts without rounding, and holds the calendar's
// 10,000 years (about 2^58 microseconds) in 64 bits; the models find events to well under a
// hundredth of a second, so the microsecond keeps every digit they have.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace zenthra {

inline constexpr int64_t kMicrosecondsPerSecond = 1'000'000;

struct TInstant {
  int64_t Microseconds = 0;  // since 1970-01-01T00:00Z

  // The instant nearest to `seconds` of UTC since 1970 (to the microsecond, a tie away from
  // zero). The value is the caller's finite model result, well within the calendar's years.
  static TInstant OfSeconds(long double seconds) {
    return {static_cast<int64_t>(std::llround(seconds * kMicrosecondsPerSecond))};
  }
  static constexpr TInstant OfWholeSeconds(int64_t seconds) {
    return {seconds * kMicrosecondsPerSecond};
  }

  // Seconds of UTC since 1970, with the microseconds as the fraction.
  long double Seconds() const {
    return static_cast<long double>(Microseconds) / kMicrosecondsPerSecond;
  }
  // The second the instant is shown at: rounded to the nearest second, a half second up (an
  // event at 23:59:59.5 is shown at the next date's 00:00:00).
  constexpr int64_t ShownSecond() const {
    const int64_t halfUp = Microseconds + kMicrosecondsPerSecond / 2;
    const int64_t whole = halfUp / kMicrosecondsPerSecond;
    return halfUp % kMicrosecondsPerSecond < 0 ? whole - 1 : whole;
  }
  // Seconds from `earlier` to this instant.
  long double SecondsSince(TInstant earlier) const {
    return static_cast<long double>(Microseconds - earlier.Microseconds) / kMicrosecondsPerSecond;
  }

  friend constexpr auto operator<=>(TInstant, TInstant) = default;
};

}  // namespace zenthra
