// SPDX-License-Identifier: MIT
// The ways the report and zenthra-report write times and dates: the report's three in the
// regional settings (and the settings themselves), and the fixed texts of machine-readable
// output (ISO 8601 dates, times and offsets) and of messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateSerial.h"
#include "core/Regional.h"

class QLocale;

namespace zenthra {

// A number of 0 to 99 in two digits: TwoDigits(5) == "05", TwoDigits(45) == "45"; a larger one
// in full.
std::string TwoDigits(int64_t value);

// "06:15" of a clock reading in seconds, whole days dropped (a negative reading counted back
// from midnight): HourMinuteText(22'500) == "06:15", HourMinuteText(-60) == "23:59"
std::string HourMinuteText(int64_t seconds);

// A time of day on a 24-hour clock with seconds, for machine reading: the hours' time of day
// rounded to the millisecond, seconds then dropped, as the report's clock text does.
// IsoClockText(6.2583) == "06:15:29"; IsoClockText(25.5) == "01:30:00"
std::string IsoClockText(long double hours);

// The same rounded to the nearest second, halves up: the machine-readable tables' times.
// RoundedIsoClockText(6.2583) == "06:15:30"; RoundedIsoClockText(23.99990) == "00:00:00"
std::string RoundedIsoClockText(long double hours);

// "2026-03-29": the year in at least four digits.
std::string IsoDateText(const TCivilDate& date);

// The ISO 8601 date and time with its offset of a civil clock reading, counted in seconds from
// 1970-01-01T00:00 as if the wall clock were UTC, and the offset in force then (seconds east of
// UTC): 2026-03-29T03:30:00+02:00.
std::string IsoDateTimeText(int64_t civilSeconds, int32_t offsetSeconds);

// "+05:45", "-03:30", "+00:00": an offset in seconds as ISO 8601 writes it, to the minute.
std::string OffsetText(int32_t offsetSeconds);

// Clock text of a time of h hours: hour on a 12-hour clock in two digits, the regional time
// separator, minutes in two digits, " AM" or " PM" (always these letters). h / 24 is a span of
// days rounded to the millisecond; whole days are dropped and a negative span is first brought
// into [0, 1) by adding whole days; seconds are dropped, not rounded.
// ClockText(6.25) == "06:15 AM"; ClockText(25.5) == "01:30 AM"; ClockText(-0.198) == "11:48 PM"
std::string ClockText(long double hours, const TRegionalSettings& regional);

// Long time text of a span of days (its time of day, found as for the clock text), in the
// regional long time format: LongTimeText(0.5) == "12:00:00 PM" in the C locale.
std::string LongTimeText(long double days, const TRegionalSettings& regional);

// The clock the tables and lists show times on: the regional one as each output has always
// written it (the text tables' "06:15 AM" and long time format, the machine-readable 24-hour
// "06:15:30"), the local 12-hour clock, the local 24-hour clock, or UTC marked "Z".
enum class TClockFace : uint8_t { Regional, Hours12, Hours24, Utc };
// "12h", "24h", "utc" (and "regional" for the default), and back; none for another name.
std::optional<TClockFace> ClockFaceNamed(std::string_view name);
const char* ClockFaceName(TClockFace face);

// The time an event is shown at on `face`: its civil clock hours after the local midnight and
// the offset in force then (seconds east of UTC), whole days dropped. Short: hours and minutes,
// seconds dropped as the clock text drops them ("06:15 AM", "06:15", "04:15Z"); long: with the
// seconds ("06:15:29 AM", "06:15:29", "04:15:29Z"; the regional face: the long time format).
std::string FaceClockText(TClockFace face, long double hours, int32_t offsetSeconds, bool seconds,
                          const TRegionalSettings& regional);
// The same for machine reading, to the nearest second, halves up: the regional face and the
// 24-hour one "06:15:30", the 12-hour "06:15:30 AM", UTC "04:15:30Z".
std::string FaceIsoClockText(TClockFace face, long double hours, int32_t offsetSeconds);

// Date text of a date serial in the regional short date format: DateText(37027) == "5/16/2001"
// in the C locale.
std::string DateText(double serial, const TRegionalSettings& regional);

// Reads a typed date by the regional short date format into a date serial; none when it cannot
// be read. The numbers stand in the order of day, month and year in the format, separated by
// any characters but letters; two numbers are a day and month of `currentYear`; a year of one or
// two digits lies in the hundred years that begin 50 years before `currentYear`.
// StrToDate("5/16/2001", C locale) == 37027; StrToDate("5/16/01", C locale, 2024) == 37027
std::optional<double> StrToDate(std::string_view text, const TRegionalSettings& regional,
                                int32_t currentYear);
// The same for the current year of the local clock.
std::optional<double> StrToDate(std::string_view text, const TRegionalSettings& regional);

// A Qt time pattern without its zone designation ("t" outside quotes), together with the blanks,
// commas or brackets that set it off: "HH:mm:ss t" gives "HH:mm:ss", "H:mm:ss (t)" "H:mm:ss".
std::string WithoutZoneDesignation(const std::string& timeFormat);
// The character after the hour letters of a Qt time pattern, ":" when there is none:
// TimeSeparatorOf("H.mm.ss") == ".".
std::string TimeSeparatorOf(const std::string& timeFormat);

// The regional settings of a locale: its decimal separator, the separator after the hour in its
// time format, its short date format and its long time format without a zone designation. The C
// locale gives ".", ":", "M/d/yyyy" and "h:mm:ss AP".
TRegionalSettings RegionalSettingsFromLocale(const QLocale& locale);
// The same for the system's locale (LC_ALL, LC_TIME, LC_NUMERIC, LANG).
TRegionalSettings SystemRegionalSettings();

}  // namespace zenthra
