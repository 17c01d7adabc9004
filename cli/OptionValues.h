// SPDX-License-Identifier: MIT
// The values of zenthra-report's options read from their text: numbers, ISO dates, clock times,
// places in decimal degrees, IANA zone names and analemma views. Each reader takes exactly its
// form and nothing around it; none when the text is not one.
#pragma once

#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <string_view>
#include <utility>

#include "cli/DegreesPlace.h"

namespace zenthra {

// The years whose dates the computations take: a date's day of the year counts from the end of
// the year before, which the date serial has only from the year 2 on (its first year is 1); the
// last year of the date serial is 9999.
inline constexpr int32_t kFirstComputableYear = 2;
inline constexpr int32_t kLastComputableYear = 9999;

// A whole number of 1 to `maxDigits` decimal digits, nothing else.
bool ReadUnsigned(std::string_view text, size_t maxDigits, int32_t& value);

// YYYY-MM-DD of years 0002 to 9999 (kFirstComputableYear to kLastComputableYear) as a date
// serial.
std::optional<double> ReadIsoDate(std::string_view text);

// YYYY of years 0002 to 9999, exactly four digits.
std::optional<int32_t> ReadYear(std::string_view text);

// HH:MM or HH:MM:SS of a 24-hour clock as a fraction of a day, as the time picker holds it.
std::optional<double> ReadClockTime(std::string_view text);

// A signed decimal number of degrees: an optional sign, one to three digits, optionally a point
// and any number of digits; no exponent, no blanks. Within [-limit, limit].
std::optional<double> ReadDecimalDegrees(std::string_view text, double limit);

// A decimal number as people type it ("-12", "0.5", "+1013.25": a sign, up to 9 digits, a
// point and any decimals, no exponent) within [low, high]; none for any other text. The
// decimals may also follow the regional decimal separator instead of the point, as the
// coordinates take them: ReadDecimalNumber("0,5", -1, 1, ",") == 0.5.
std::optional<double> ReadDecimalNumber(std::string_view text, double low, double high,
                                        std::string_view decimalSeparator = ".");

// Two such numbers "LOW,HIGH" with LOW below HIGH, each within [low, high]. Where the regional
// separator is the comma too, the pair is split at the one comma that leaves two such numbers
// ("-6,5,-4" is -6.5 to -4); none where no comma or more than one does ("4,5,10").
std::optional<std::pair<double, double>> ReadDecimalPair(std::string_view text, double low,
                                                         double high,
                                                         std::string_view decimalSeparator = ".");

// LAT,LON in signed decimal degrees, latitude first (the order of ISO 6709).
std::optional<TDegreesPlace> ReadPlace(std::string_view text);

// The shape of an IANA zone name: parts of letters, digits, '_', '-' and '+' separated by single
// slashes, each beginning with a letter.
bool IsZoneNameShape(std::string_view name);

// The zone a --tz value names ("system": the system's own); invalid when it names none.
QTimeZone ZoneNamed(const std::string& name);

// The zone's name when TZ names it by the path of a file of the time-zone database ("/usr/share/
// zoneinfo/Asia/Kathmandu", ":/etc/localtime" with the link it is), as the C library reads TZ;
// none when TZ is unset, a name or a rule.
std::optional<std::string> ZoneOfTzPath();

// Zone names of the database near a name it does not hold, for the message that refuses it: the
// zones whose name or last part it is ("Tokyo": Asia/Tokyo), else those that begin with it; at
// most five.
std::vector<std::string> NearZoneNames(const std::string& name);

// The analemma view an --analemma value names ("shadow", "south", "sun") as the index of the
// window's analemma type box; and the name of an index.
std::optional<int32_t> ReadAnalemmaView(std::string_view text);
const char* AnalemmaViewName(int32_t index);

}  // namespace zenthra
