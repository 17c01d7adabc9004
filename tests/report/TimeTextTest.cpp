// SPDX-License-Identifier: MIT
#include "report/TimeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/DateSerial.h"
#include "core/Errors.h"

namespace zenthra {
namespace {

// Checks the functions that turn hours, day fractions, date serials and seconds into text, and the
// one that reads a typed date back. The regional functions get their separators and formats from a
// settings value passed with each call, while the ISO and offset texts take none. Most tests run a
// table of inputs and expected texts; those for bad input expect a TRunError with a given message,
// except that StrToDate answers unreadable text with an empty optional. Recurring rules are that
// times are rounded to the millisecond before smaller units are cut, and that whole days are
// dropped.
TRegionalSettings CSettings() { return TRegionalSettings{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"}; }
// The two-digit year and the 24-hour clock set these apart from the C settings. A date written
// this way loses its century.
TRegionalSettings GermanSettings() {
  return TRegionalSettings{",", ":", "dd.MM.yy", "HH:mm:ss", "de_DE"};
}

struct ClockCase {
  long double hours;
  const char* want;
  // Says why the row is there and is printed when it fails; it takes no part in the comparison.
  const char* source;
};

TEST(ClockText, TwelveHourDialWithLeadingZeros) {
  // Hours 0 and 12 both show as 12, and the half of the day decides between AM and PM. 61 hours
  // less two days is 13, so it reads 01:00 PM.
  const ClockCase cases[] = {
      {6.25L, "06:15 AM", "the report's examples"},
      {12.5L, "12:30 PM", "the report's examples"},
      {0.25L, "12:15 AM", "the report's examples: hour 0 shows as 12"},
      {19.75L, "07:45 PM", "the report's examples"},
      {12.0L, "12:00 PM", "noon is PM"},
      {11.0L + 59.0L / 60, "11:59 AM", "last minute of the morning"},
      {0.0L, "12:00 AM", "midnight"},
      {25.5L, "01:30 AM", "whole days dropped"},
      {24.75L, "12:45 AM", "24 hours or more shows the time after midnight"},
      {48.0L + 13.0L, "01:00 PM", "two whole days dropped"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(ClockText(c.hours, CSettings()), c.want) << c.hours << " h: " << c.source;
  }
}

TEST(ClockText, SecondsAreDroppedAfterRoundingToTheMillisecond) {
  // Rounding comes first, then the cut to minutes. 0.4 ms short of a minute is 59999.6 ms, which
  // rounds to 60000 and reads 12:01; 0.6 ms short is 59999.4 ms, which rounds to 59999 and stays
  // at 12:00. Whole days must also be dropped after the rounding, or 24 hours less 0.4 ms would
  // come out as hour 24.
  const ClockCase cases[] = {
      // Rise and set times are single precision: 6.9999 is 6:59:59.639...
      {static_cast<float>(6.9999), "06:59 AM", "a few seconds short of a minute"},
      {6.0L + 59.999L / 3600, "06:00 AM", "59.999 s past six"},
      // 0.4 ms short of the minute rounds up to it; 0.6 ms short stays in the minute before.
      {(60'000.0L - 0.4L) / 3'600'000.0L, "12:01 AM", "rounds up into the next minute"},
      {(60'000.0L - 0.6L) / 3'600'000.0L, "12:00 AM", "rounds to 59.999 s"},
      {24.0L - 0.4L / 3'600'000.0L, "12:00 AM", "rounds up into the next day, which is dropped"},
      {11.0L + 59.0L / 60 + 59.9996L / 3600, "12:00 PM", "rounds up across noon"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(ClockText(c.hours, CSettings()), c.want) << c.hours << " h: " << c.source;
  }
}

// A time below 0 hours reads as the time of day it stands for: whole days are added before the
// rounding, not the magnitude's time of day taken (which would make -0.198 h "12:11 AM").
TEST(ClockText, NegativeTimesReadAsTheTimeOfDayTheyStandFor) {
  // For example, -24.25 h needs two days added: 48 - 24.25 is 23.75, or 11:45 PM. The last row
  // becomes 24 hours less 0.4 ms, rounds up to a full day and has to wrap to midnight.
  const ClockCase cases[] = {
      {-0.198L, "11:48 PM", "23:48:07.2 of the day before"},
      {-0.1L, "11:54 PM", "six minutes before midnight"},
      {-6.25L, "05:45 PM", "a quarter past six before midnight"},
      {-24.25L, "11:45 PM", "a whole day and a quarter hour before"},
      {-24.0L, "12:00 AM", "exactly one day before"},
      {-0.4L / 3'600'000.0L, "12:00 AM", "0.4 ms before midnight rounds to midnight"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(ClockText(c.hours, CSettings()), c.want) << c.hours << " h: " << c.source;
  }
}

TEST(ClockText, UsesTheRegionalTimeSeparatorAndAlwaysAmPm) {
  TRegionalSettings dotted = CSettings();
  dotted.TimeSeparator = ".";
  // The long time format of these settings still has colons, so the point can only come from
  // TimeSeparator.
  EXPECT_EQ(ClockText(6.25L, dotted), "06.15 AM");
  // Whatever designators the locale writes for "AP", the clock text writes AM and PM.
  const TRegionalSettings korean{".", "시", "yy. M. d.", "AP h시 m분 s초", "ko_KR"};
  // Here the format puts the designator first and adds signs for minutes and seconds; the clock
  // text takes nothing but the separator from these settings and keeps its own order.
  EXPECT_EQ(ClockText(19.75L, korean), "07시45 PM");
  EXPECT_EQ(ClockText(19.75L, GermanSettings()), "07:45 PM");
}

TEST(ClockText, NonFiniteAndAbsurdTimesRaiseTheSystemsError) {
  // 2^63 milliseconds are about 2.56e12 hours. The finite values here are far beyond that, so they
  // must be refused before a conversion to a 64-bit count.
  const long double cases[] = {
      std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::infinity(),
      -std::numeric_limits<long double>::infinity(),
      1e30L,   // beyond 2^63 milliseconds
      -1e30L,  // the same below zero: no time of day to bring into the day
      std::numeric_limits<long double>::max(),
  };
  for (long double hours : cases) {
    try {
      // The text is discarded, since the throw is what counts. An exception of another type is not
      // caught here and fails the test.
      ClockText(hours, CSettings());
      ADD_FAILURE() << hours << " h gave no error";
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), kInvalidOpMessage) << hours << " h";
    }
  }
}

struct LongTimeCase {
  // A fraction of a day and not hours as in ClockCase, so 0.5 is noon.
  long double days;
  TRegionalSettings regional;
  const char* want;
};

TEST(LongTimeText, TimeOfDayInTheRegionalLongTimeFormat) {
  // The format decides on padding: "h" gives 1:05:09 PM where ClockText would write 01:05 PM.
  // -0.25 becomes 0.75 of a day, or 18:00. In the last row 59.9996 s rounds to 60.000 s, so the
  // carry must reach the minutes and leave the seconds at 00.
  const LongTimeCase cases[] = {
      {0.5L, CSettings(), "12:00:00 PM"},
      {0.0L, CSettings(), "12:00:00 AM"},
      {(11 * 3600 + 36 * 60 + 59.4L) / 86400, CSettings(), "11:36:59 AM"},
      {(13 * 3600 + 5 * 60 + 9) / 86400.0L, CSettings(), "1:05:09 PM"},
      {(13 * 3600 + 5 * 60 + 9) / 86400.0L, GermanSettings(), "13:05:09"},
      {1.25L, CSettings(), "6:00:00 AM"},    // whole days dropped
      {-0.25L, CSettings(), "6:00:00 PM"},   // brought into the day first
      // 0.4 ms short of a minute rounds to the minute; seconds are then as they stand.
      {(12 * 3600 + 59.9996L) / 86400, CSettings(), "12:01:00 PM"},
  };
  for (const LongTimeCase& c : cases) {
    EXPECT_EQ(LongTimeText(c.days, c.regional), c.want)
        << c.days << " days in " << c.regional.LocaleName;
  }
}

TEST(LongTimeText, NonFiniteSpanRaisesInvalidOperation) {
  try {
    LongTimeText(std::numeric_limits<long double>::quiet_NaN(), CSettings());
    ADD_FAILURE() << "NaN gave no error";
  } catch (const TRunError& e) {
    EXPECT_STREQ(e.what(), kInvalidOpMessage);
  }
}

struct DateCase {
  double serial;
  TRegionalSettings regional;
  const char* want;
};

TEST(DateText, DateSerialInTheRegionalShortDateFormat) {
  // Day 0 is 30 December 1899. -1.5 is cut toward zero to -1, the day before; rounding down would
  // give -2 and 12/28/1899.
  const DateCase cases[] = {
      {37027, CSettings(), "5/16/2001"},       // the report's example
      {37027.75, CSettings(), "5/16/2001"},    // the time of day is no part of the date
      {0, CSettings(), "12/30/1899"},          // day 0
      {-1.5, CSettings(), "12/29/1899"},       // whole part toward zero
      {38524, CSettings(), "6/21/2005"},
      {36585, CSettings(), "2/29/2000"},
      {37027, GermanSettings(), "16.05.01"},
      {37027, TRegionalSettings{".", ":", "yyyy-MM-dd", "HH:mm:ss", "sv_SE"}, "2001-05-16"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(DateText(c.serial, c.regional), c.want) << c.serial << " in " << c.regional.LocaleName;
  }
}

TEST(DateText, SerialsWithoutADateRaiseTheSystemsErrors) {
  // Two different errors are expected: a value that is not finite is an invalid operation, while a
  // finite one too large for the day count fails the range check.
  const struct {
    double serial;
    const char* message;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), kInvalidOpMessage},
      {std::numeric_limits<double>::infinity(), kInvalidOpMessage},
      {1e12, kRangeCheckMessage},  // beyond the 32-bit day count
      {-1e12, kRangeCheckMessage},
  };
  for (const auto& c : cases) {
    try {
      DateText(c.serial, CSettings());
      ADD_FAILURE() << c.serial << " gave no error";
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.serial;
    }
  }
}

struct TypedDateCase {
  const char* text;
  TRegionalSettings regional;
  // Empty means that the text is refused; StrToDate is expected to return this and not to throw.
  std::optional<double> want;
};

TEST(StrToDate, ReadsNumbersInTheOrderOfTheShortDateFormat) {
  // Passed in so that the results do not depend on the day the test runs: it supplies the year of
  // "5/16" and places two-digit years.
  constexpr int32_t kCurrentYear = 2024;
  const TRegionalSettings iso{".", ":", "yyyy-MM-dd", "HH:mm:ss", "sv_SE"};
  // With 2024 as the current year, two-digit years fall between 1974 and 2073, so "74" is 1974 and
  // "73" is 2073. The number of digits matters as well: "0" is read as a short year and gives
  // 2000, but "0000" is the year 0 and is refused. The format fixes the order, and "16/5/2001" is
  // not swapped to make it fit.
  const TypedDateCase cases[] = {
      {"5/16/2001", CSettings(), 37027},
      {"05/16/2001", CSettings(), 37027},
      {" 5/16/2001 ", CSettings(), 37027},
      {"5-16-2001", CSettings(), 37027},       // any separator between the numbers
      {"5/16/01", CSettings(), 37027},         // two digits: within 50 years before 2024
      {"1/1/74", CSettings(), 27030},          // 1974, exactly 50 years before
      {"1/1/73", CSettings(), 63190},          // 2073: 1973 lies more than 50 years before
      {"5/16", CSettings(), 45428},            // 16 May of the current year
      {"16.05.2001", GermanSettings(), 37027},
      {"16.5.01", GermanSettings(), 37027},
      {"2001-05-16", iso, 37027},
      {"2/29/2000", CSettings(), 36585},
      {"2/29/2001", CSettings(), std::nullopt},   // no such day
      {"13/1/2001", CSettings(), std::nullopt},   // no such month
      {"16/5/2001", CSettings(), std::nullopt},   // day first where the month comes first
      {"0/1/2001", CSettings(), std::nullopt},
      {"1/1/0", CSettings(), 36526},              // year "0" of two digits: 2000
      {"1/1/0000", CSettings(), std::nullopt},    // four digits: year 0 does not exist
      {"", CSettings(), std::nullopt},
      {"   ", CSettings(), std::nullopt},
      {"2001", CSettings(), std::nullopt},
      {"5/16/2001/3", CSettings(), std::nullopt},
      {"May 16 2001", CSettings(), std::nullopt},  // names are not read
      {"5/16/2001x", CSettings(), std::nullopt},
      {"5/16/20011", CSettings(), std::nullopt},
      {"123/16/2001", CSettings(), std::nullopt},
  };
  for (const TypedDateCase& c : cases) {
    EXPECT_EQ(StrToDate(c.text, c.regional, kCurrentYear), c.want)
        << "'" << c.text << "' by " << c.regional.ShortDateFormat;
  }
}

TEST(StrToDate, ReadsBackTheDateTextItWrites) {
  // Each format here has a four-digit year. With two digits the round trip would fail, since
  // serial 1, 31 December 1899, would be written as "99" and read back as 1999.
  const TRegionalSettings settings[] = {
      CSettings(), TRegionalSettings{".", ":", "yyyy-MM-dd", "HH:mm:ss", "sv_SE"},
      TRegionalSettings{",", ":", "dd.MM.yyyy", "HH:mm:ss", "de_DE"},
      TRegionalSettings{".", ":", "d/MM/yyyy", "H:mm:ss", "en_NZ"}};
  // 367 is 1 January 1901 and 36585 is 29 February 2000, which exists only because 2000 is a leap
  // year.
  const double serials[] = {1, 367, 36585, 37027, 38524, 2958465 /* 31 December 9999 */};
  for (const TRegionalSettings& regional : settings) {
    for (double serial : serials) {
      EXPECT_EQ(StrToDate(DateText(serial, regional), regional, 2024), serial)
          << DateText(serial, regional) << " by " << regional.ShortDateFormat;
    }
  }
}

// The fixed texts of machine-readable output and of messages.

TEST(TwoDigits, PadsToTwoDigitsAndWritesLargerNumbersInFull) {
  // Two digits are the least width and not a limit: 100 and 1440 must not be cut.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00"}, {7, "07"}, {10, "10"}, {45, "45"}, {99, "99"}, {100, "100"}, {1440, "1440"}};
  for (const auto& [value, want] : cases) EXPECT_EQ(TwoDigits(value), want) << value;
}

TEST(HourMinuteText, ClockReadingOfSecondsWithWholeDaysDropped) {
  // 22559 s is 06:15:59 and still reads 06:15. Negative counts wrap into the day before: -90000 s
  // is -25 hours, and two days added give 23:00. A plain remainder would stay negative.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00"},      {22'500, "06:15"},  {22'559, "06:15"},  // seconds dropped
      {86'399, "23:59"}, {86'400, "00:00"},  {90'000, "01:00"},  // the next day's 01:00
      {-60, "23:59"},    {-86'400, "00:00"}, {-90'000, "23:00"},
  };
  for (const auto& [seconds, want] : cases) EXPECT_EQ(HourMinuteText(seconds), want) << seconds;
}

TEST(IsoClockText, TwentyFourHourClockWithSecondsAfterRoundingToTheMillisecond) {
  // The seconds are cut after the rounding, as the minutes are in ClockText: 58999.6 ms becomes
  // 59000 and shows 59, while 58999.4 ms becomes 58999 and shows 58.
  const ClockCase cases[] = {
      {6.2583L, "06:15:29", "29.88 s past the minute: seconds dropped"},
      {25.5L, "01:30:00", "whole days dropped"},
      {0.0L, "00:00:00", "midnight"},
      {13.0L + 5.0L / 60 + 7.0L / 3600, "13:05:07", "afternoon on the 24-hour clock"},
      {-0.5L, "23:30:00", "a negative time counts back from midnight"},
      {(59'000.0L - 0.4L) / 3'600'000.0L, "00:00:59", "0.4 ms short of 59 s rounds up to it"},
      {(59'000.0L - 0.6L) / 3'600'000.0L, "00:00:58", "0.6 ms short stays in second 58"},
      {24.0L - 0.4L / 3'600'000.0L, "00:00:00", "rounds up into the next day, which is dropped"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(IsoClockText(c.hours), c.want) << c.hours << " h: " << c.source;
  }
}

TEST(IsoDateText, YearInFourDigitsMonthAndDayInTwo) {
  // The braces hold year, month and day. Years below 1000 are filled with zeros to four digits, so
  // that 987 gives "0987".
  const std::pair<TCivilDate, const char*> cases[] = {
      {{2026, 3, 29}, "2026-03-29"}, {{2026, 12, 1}, "2026-12-01"}, {{1, 1, 1}, "0001-01-01"},
      {{987, 7, 4}, "0987-07-04"},   {{9999, 12, 31}, "9999-12-31"},
  };
  for (const auto& [date, want] : cases) EXPECT_EQ(IsoDateText(date), want) << want;
}

TEST(IsoDateTimeText, CivilReadingWithItsOffset) {
  // Seconds from 1970 of a civil reading, counted as if the wall clock were UTC.
  const auto civil = [](int32_t y, int32_t m, int32_t d, int64_t secondsOfDay) {
    // The day count is widened before the multiplication, because the seconds up to the year 9999
    // come to about 2.5e11 and do not fit in 32 bits.
    return static_cast<int64_t>(EncodeDateSerial(y, m, d) - kUnixEpochSerial) * kSecondsPerDay +
           secondsOfDay;
  };
  // The offset is appended and not applied: the reading 03:30 with 7200 stays 03:30 and gains
  // +02:00. For negative seconds the day has to be rounded down, so -1 is the last second of 31
  // December 1969 and -86400 is exactly its midnight.
  const struct {
    int64_t civilSeconds;
    int32_t offsetSeconds;
    const char* want;
  } cases[] = {
      {civil(2026, 3, 29, 3 * 3600 + 30 * 60), 7200, "2026-03-29T03:30:00+02:00"},
      {civil(2026, 6, 21, 12 * 3600 + 5 * 60 + 9), 20'700, "2026-06-21T12:05:09+05:45"},
      {0, 0, "1970-01-01T00:00:00+00:00"},
      {-1, -18'000, "1969-12-31T23:59:59-05:00"},  // before 1970: the day before, not -00:00:01
      {-kSecondsPerDay, -12'600, "1969-12-31T00:00:00-03:30"},
      {civil(1, 1, 1, 0), 0, "0001-01-01T00:00:00+00:00"},
      {civil(9999, 12, 31, kSecondsPerDay - 1), 50'400, "9999-12-31T23:59:59+14:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoDateTimeText(c.civilSeconds, c.offsetSeconds), c.want) << c.civilSeconds;
  }
}

TEST(OffsetText, WritesIsoOffsetsToTheMinute) {
  EXPECT_EQ(OffsetText(20'700), "+05:45");
  // Hours and minutes come from the magnitude, with the sign put in front. Rounding the hours down
  // instead would give -4 hours and 30 minutes.
  EXPECT_EQ(OffsetText(-12'600), "-03:30");
  EXPECT_EQ(OffsetText(0), "+00:00");
  EXPECT_EQ(OffsetText(-18'000), "-05:00");
  EXPECT_EQ(OffsetText(50'400), "+14:00");
  // The leftover 59 s are cut toward zero; rounding down would give -09:31.
  EXPECT_EQ(OffsetText(-34'200 - 59), "-09:30");  // to the minute: seconds are dropped
}

// Each clock of the tables: the local 12-hour and 24-hour dials and UTC, whose hours are the
// civil hours less the offset, a day's wrap on either side of midnight included.
TEST(FaceClockText, TheTimeOnEachClock) {
  const struct {
    TClockFace Face;
    long double Hours;
    int32_t Offset;
    const char* Short;
    const char* Long;
    const char* Iso;
  } cases[] = {
      {TClockFace::Hours12, 18.5L, 7200, "06:30 PM", "06:30:00 PM", "06:30:00 PM"},
      {TClockFace::Hours12, 0.25L, 0, "12:15 AM", "12:15:00 AM", "12:15:00 AM"},
      {TClockFace::Hours12, 12 + 59.6L / 3600, 0, "12:00 PM", "12:00:59 PM", "12:01:00 PM"},
      {TClockFace::Hours24, 18.5L, 7200, "18:30", "18:30:00", "18:30:00"},
      {TClockFace::Hours24, 23.99990L, 0, "23:59", "23:59:59", "00:00:00"},
      {TClockFace::Utc, 18.5L, 7200, "16:30Z", "16:30:00Z", "16:30:00Z"},
      {TClockFace::Utc, 1.0L, 7200, "23:00Z", "23:00:00Z", "23:00:00Z"},
      {TClockFace::Utc, 23.5L, -5 * 3600, "04:30Z", "04:30:00Z", "04:30:00Z"},
      {TClockFace::Utc, 6.0L, 20'700, "00:15Z", "00:15:00Z", "00:15:00Z"},  // +05:45
  };
  for (const auto& c : cases) {
    const std::string face = ClockFaceName(c.Face);
    EXPECT_EQ(FaceClockText(c.Face, c.Hours, c.Offset, false, CSettings()), c.Short) << face;
    EXPECT_EQ(FaceClockText(c.Face, c.Hours, c.Offset, true, CSettings()), c.Long) << face;
    EXPECT_EQ(FaceIsoClockText(c.Face, c.Hours, c.Offset), c.Iso) << face;
    EXPECT_EQ(ClockFaceNamed(face), c.Face);
  }
  // The regional face is each output's own text, the time separator the regional one.
  EXPECT_EQ(FaceClockText(TClockFace::Regional, 6.25L, 3600, false, CSettings()), "06:15 AM");
  EXPECT_EQ(FaceClockText(TClockFace::Regional, 6.25L, 3600, true, GermanSettings()), "06:15:00");
  EXPECT_EQ(FaceIsoClockText(TClockFace::Regional, 6.2583L, 3600), "06:15:30");
  const TRegionalSettings dots{",", ".", "dd.MM.yy", "HH.mm.ss", "fi_FI"};
  EXPECT_EQ(FaceClockText(TClockFace::Hours24, 6.25L, 0, true, dots), "06.15.00");
  EXPECT_EQ(ClockFaceNamed("UTC"), std::nullopt);
}

}  // namespace
}  // namespace zenthra
