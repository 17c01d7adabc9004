// SPDX-License-Identifier: MIT
#include "report/TimeText.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr int64_t kMillisecondsPerHour = 3'600'000;
constexpr int64_t kMillisecondsPerMinute = 60'000;
// Two-digit years are read as the hundred years that begin this many years before the current.
constexpr int32_t kTwoDigitYearWindowYears = 50;

QLocale LocaleOf(const TRegionalSettings& regional) {
  return QLocale(QString::fromStdString(regional.LocaleName));
}

// Marks every run of the zone designation letter "t" outside quoted literal text.
constexpr char16_t kZoneMark = u'\uFFFF';
QString MarkZoneDesignation(const QString& format) {
  QString marked;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u't') {
      while (i + 1 < format.size() && format[i + 1] == u't') ++i;
      marked += QChar(kZoneMark);
      continue;
    }
    marked += c;
  }
  return marked;
}

// Where a letter at `index` of a date or time pattern stands outside quotes.
std::vector<bool> OutsideQuotes(const QString& format) {
  std::vector<bool> outside(static_cast<size_t>(format.size()), false);
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] == u'\'') {
      quoted = !quoted;
      continue;
    }
    outside[static_cast<size_t>(i)] = !quoted;
  }
  return outside;
}

// Reads an unsigned run of ASCII digits; false when it is empty or longer than `maxDigits`.
bool ReadDigits(std::string_view digits, size_t maxDigits, int32_t& value) {
  if (digits.empty() || digits.size() > maxDigits) return false;
  value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return true;
}

}  // namespace

std::string TwoDigits(int64_t value) {
  if (value >= 0 && value < 100) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  }
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}

std::string HourMinuteText(int64_t seconds) {
  seconds = ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60);
}

std::string IsoClockText(long double hours) {
  // The time of day the report's clock text reads: to the millisecond, halves to the even
  // neighbour, whole days dropped, a negative time counted back from midnight.
  const int64_t seconds = TimeOfDayMilliseconds(hours / 24.0L) / 1000;
  const int64_t parts[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};  // each 0 to 59
  std::string text = "00:00:00";
  for (size_t i = 0; i < 3; ++i) {
    text[3 * i] = static_cast<char>('0' + parts[i] / 10);
    text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return text;
}

std::string RoundedIsoClockText(long double hours) {
  int64_t seconds = TruncToInt64(std::floor(hours * kSecondsPerHour + 0.5L)) % kSecondsPerDay;
  if (seconds < 0) seconds += kSecondsPerDay;
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

std::string IsoDateText(const TCivilDate& date) {
  std::string year = std::to_string(date.Year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + TwoDigits(date.Month) + "-" + TwoDigits(date.Day);
}

std::string IsoDateTimeText(int64_t civilSeconds, int32_t offsetSeconds) {
  // Whole days toward minus infinity, so that a reading before 1970 keeps its time of day.
  const int64_t days = WholeDaysOf(civilSeconds);
  const int64_t seconds = civilSeconds - days * kSecondsPerDay;
  const TCivilDate date = DecodeDateSerial(SerialOfUnixDays(days));
  const int32_t offsetMinutes = std::abs(offsetSeconds) / 60;
  if (date.Year >= 0 && date.Year <= 9999 && offsetMinutes < 100 * 60) {
    // The calendar's years and the zones' offsets: the text's 25 characters written in place
    // (a list of events writes two a line), the same as the pieces joined below.
    char text[] = "0000-00-00T00:00:00+00:00";
    const auto put = [&](size_t at, int64_t value, size_t digits) {
      for (size_t i = digits; i-- > 0; value /= 10) {
        text[at + i] = static_cast<char>('0' + value % 10);
      }
    };
    put(0, date.Year, 4);
    put(5, date.Month, 2);
    put(8, date.Day, 2);
    put(11, seconds / 3600, 2);
    put(14, seconds / 60 % 60, 2);
    put(17, seconds % 60, 2);
    text[19] = offsetSeconds < 0 ? '-' : '+';
    put(20, offsetMinutes / 60, 2);
    put(23, offsetMinutes % 60, 2);
    return std::string(text, sizeof text - 1);
  }
  return IsoDateText(date) + "T" + TwoDigits(seconds / 3600) + ":" +
         TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60) + OffsetText(offsetSeconds);
}

std::string OffsetText(int32_t offsetSeconds) {
  const int32_t minutes = std::abs(offsetSeconds) / 60;
  return std::string(offsetSeconds < 0 ? "-" : "+") + TwoDigits(minutes / 60) + ":" +
         TwoDigits(minutes % 60);
}

std::string ClockText(long double hours, const TRegionalSettings& regional) {
  const int64_t ms = TimeOfDayMilliseconds(hours / 24.0L);
  const int64_t hour = ms / kMillisecondsPerHour;
  const int64_t minute = ms / kMillisecondsPerMinute % 60;
  const int64_t hourOnDial = hour % 12 == 0 ? 12 : hour % 12;
  return TwoDigits(hourOnDial) + regional.TimeSeparator + TwoDigits(minute) +
         (hour < 12 ? " AM" : " PM");
}

std::string LongTimeText(long double days, const TRegionalSettings& regional) {
  const QTime time =
      QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMilliseconds(days)));
  return LocaleOf(regional)
      .toString(time, QString::fromStdString(regional.LongTimeFormat))
      .toStdString();
}

std::optional<TClockFace> ClockFaceNamed(std::string_view name) {
  for (const TClockFace face :
       {TClockFace::Regional, TClockFace::Hours12, TClockFace::Hours24, TClockFace::Utc}) {
    if (name == ClockFaceName(face)) return face;
  }
  return std::nullopt;
}

const char* ClockFaceName(TClockFace face) {
  switch (face) {
    case TClockFace::Regional: return "regional";
    case TClockFace::Hours12: return "12h";
    case TClockFace::Hours24: return "24h";
    case TClockFace::Utc: return "utc";
  }
  return "";
}

namespace {

// The hours of the face's clock: UTC's are the civil hours less the offset.
long double FaceHours(TClockFace face, long double hours, int32_t offsetSeconds) {
  return face == TClockFace::Utc ? hours - offsetSeconds / kSecondsPerHour : hours;
}

// "06:15:29 AM" of a time of day in milliseconds, seconds dropped where `seconds` is false.
std::string TwelveHourText(int64_t ms, bool seconds, const std::string& separator) {
  const int64_t hour = ms / kMillisecondsPerHour;
  const int64_t hourOnDial = hour % 12 == 0 ? 12 : hour % 12;
  std::string text = TwoDigits(hourOnDial) + separator + TwoDigits(ms / kMillisecondsPerMinute % 60);
  if (seconds) text += separator + TwoDigits(ms / 1000 % 60);
  return text + (hour < 12 ? " AM" : " PM");
}

}  // namespace

std::string FaceClockText(TClockFace face, long double hours, int32_t offsetSeconds, bool seconds,
                          const TRegionalSettings& regional) {
  if (face == TClockFace::Regional) {
    return seconds ? LongTimeText(hours / 24, regional) : ClockText(hours, regional);
  }
  const int64_t ms = TimeOfDayMilliseconds(FaceHours(face, hours, offsetSeconds) / 24.0L);
  const std::string& separator = regional.TimeSeparator;
  if (face == TClockFace::Hours12) return TwelveHourText(ms, seconds, separator);
  std::string text = TwoDigits(ms / kMillisecondsPerHour) + separator +
                     TwoDigits(ms / kMillisecondsPerMinute % 60);
  if (seconds) text += separator + TwoDigits(ms / 1000 % 60);
  return face == TClockFace::Utc ? text + "Z" : text;
}

std::string FaceIsoClockText(TClockFace face, long double hours, int32_t offsetSeconds) {
  const std::string text = RoundedIsoClockText(FaceHours(face, hours, offsetSeconds));
  if (face == TClockFace::Utc) return text + "Z";
  if (face != TClockFace::Hours12) return text;
  const int64_t hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int64_t hourOnDial = hour % 12 == 0 ? 12 : hour % 12;
  return TwoDigits(hourOnDial) + text.substr(2) + (hour < 12 ? " AM" : " PM");
}

std::string DateText(double serial, const TRegionalSettings& regional) {
  // The whole part toward zero, as the date serial counts days; beyond 32 bits "Range check
  // error", NaN and infinities "Invalid floating point operation".
  const TCivilDate civil = DecodeDateSerial(serial);
  // Qt's calendar has no year 0: the year before 1 is -1.
  const QDate date(civil.Year > 0 ? civil.Year : civil.Year - 1, civil.Month, civil.Day);
  return LocaleOf(regional)
      .toString(date, QString::fromStdString(regional.ShortDateFormat))
      .toStdString();
}

std::optional<double> StrToDate(std::string_view text, const TRegionalSettings& regional,
                                int32_t currentYear) {
  // The order of day, month and year is the order of their first letters in the short date
  // pattern; every other character of the pattern is a separator, as are the typed ones.
  const QString format = QString::fromStdString(regional.ShortDateFormat);
  const std::vector<bool> outside = OutsideQuotes(format);
  std::string order;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const char16_t c = format[i].unicode();
    if (outside[static_cast<size_t>(i)] && (c == u'd' || c == u'M' || c == u'y') &&
        order.find(static_cast<char>(c)) == std::string::npos) {
      order += static_cast<char>(c);
    }
  }
  if (order.size() != 3) return std::nullopt;

  std::vector<std::string_view> numbers;
  size_t start = std::string_view::npos;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool digit = i < text.size() && text[i] >= '0' && text[i] <= '9';
    if (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'))) {
      return std::nullopt;  // month names are not read
    }
    if (digit && start == std::string_view::npos) start = i;
    if (!digit && start != std::string_view::npos) {
      numbers.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    }
  }
  // Two numbers are the day and the month of the current year.
  if (numbers.size() == 2) {
    order.erase(order.find('y'), 1);
  } else if (numbers.size() != 3) {
    return std::nullopt;
  }

  int32_t day = 0, month = 0, year = currentYear;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const bool read = order[i] == 'd'   ? ReadDigits(numbers[i], 2, day)
                      : order[i] == 'M' ? ReadDigits(numbers[i], 2, month)
                                        : ReadDigits(numbers[i], 4, year);
    if (!read) return std::nullopt;
    if (order[i] == 'y' && numbers[i].size() <= 2) {
      // The hundred years that begin 50 years before the current one.
      const int32_t firstYear = currentYear - kTwoDigitYearWindowYears;
      year += firstYear / 100 * 100;
      if (year < firstYear) year += 100;
    }
  }
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return std::nullopt;
  return EncodeDateSerial(year, month, day);
}

std::optional<double> StrToDate(std::string_view text, const TRegionalSettings& regional) {
  return StrToDate(text, regional, QDate::currentDate().year());
}

std::string WithoutZoneDesignation(const std::string& timeFormat) {
  QString format = MarkZoneDesignation(QString::fromStdString(timeFormat));
  const QString mark(QChar{kZoneMark});
  if (!format.contains(mark)) return timeFormat;
  // Blanks as CLDR writes them: ordinary, no-break and narrow no-break.
  const QString gap = QStringLiteral("[\\s\\x{00A0}\\x{202F},]*");
  // A designation in brackets goes with its brackets: "H:mm:ss (t)", "APh:mm:ss [t]".
  format.replace(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{202F}]*[(\\[]") + gap +
                                    mark + gap + QStringLiteral("[)\\]]")),
                 mark);
  // At either end it goes with the blanks and commas that set it off ("HH:mm:ss, t",
  // "t HH:mm:ss"); inside, one blank stays between its neighbours.
  format.replace(QRegularExpression(QStringLiteral("^") + gap + mark + gap), QString());
  format.replace(QRegularExpression(gap + mark + gap + QStringLiteral("$")), QString());
  format.replace(QRegularExpression(gap + mark + gap), QStringLiteral(" "));
  return format.toStdString();
}

std::string TimeSeparatorOf(const std::string& timeFormat) {
  const QString format = QString::fromStdString(timeFormat);
  const std::vector<bool> outside = OutsideQuotes(format);
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (!outside[static_cast<size_t>(i)] || (format[i] != u'h' && format[i] != u'H')) continue;
    qsizetype next = i;
    while (next < format.size() && (format[next] == u'h' || format[next] == u'H')) ++next;
    // A quoted separator counts by its first character ("H 'h' mm" has a blank, "H'h'mm" an h).
    if (next < format.size() && format[next] == u'\'') ++next;
    if (next >= format.size()) break;
    return QString(format[next]).toStdString();
  }
  return ":";
}

TRegionalSettings RegionalSettingsFromLocale(const QLocale& locale) {
  TRegionalSettings regional;
  // The C/POSIX locale: the settings' defaults, which the report's own examples are written in.
  if (locale.language() == QLocale::C) return regional;
  regional.DecimalSeparator = locale.decimalPoint().toStdString();
  regional.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat).toStdString();
  // The report's times are clock times of the entered zone, not of the system's: no zone name.
  regional.LongTimeFormat =
      WithoutZoneDesignation(locale.timeFormat(QLocale::LongFormat).toStdString());
  regional.TimeSeparator = TimeSeparatorOf(regional.LongTimeFormat);
  regional.LocaleName = locale.name().toStdString();
  return regional;
}

TRegionalSettings SystemRegionalSettings() { return RegionalSettingsFromLocale(QLocale::system()); }

}  // namespace zenthra
