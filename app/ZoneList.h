// SPDX-License-Identifier: MIT
// The window's list of time zones, in the order of its drop-down list. Each entry's text is exact
// (entry 7 ends in a blank); ZoneHoursOf reads its offset from characters 4 to 9.
#pragma once

#include <array>
#include <cstdint>

namespace zenthra {

inline constexpr std::array<const char*, 30> kTimeZoneEntries = {
    "GMT-12:00 Eniwetok, Kwajalein",
    "GMT-11:00 Midway Island, Samoa",
    "GMT-10:00 Hawaii",
    "GMT-09:00 Alaska",
    "GMT-08:00 Pacific Time (US & Canada); Tijuana",
    "GMT-07:00 Mountain Time (US & Canada), Arizona",
    "GMT-06:00 Central Time (US & Canada), Mexico City, Tegucigalpa, Saskatchewan",
    "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ",
    "GMT-04:00 Atlantic Time (Canada), Caracas, La Paz",
    "GMT-03:30 Newfoundland",
    "GMT-03:00 Brasilia, Buenos Aires, GeorgeTown",
    "GMT-02:00 Mid-Atlantic",
    "GMT-01:00 Azores, Cape Verdes Is.",
    "GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca",
    "GMT+01:00 Berlin, Stockholm, Rome, Bern, Brussels, Vienna, Paris, Madrid, Amsterdam, "
    "Prague, Warsaw, Budapest",
    "GMT+02:00 Athens, Helsinki, Istanbul, Cairo, Eastern Europe, Harare, Pretoria, Israel",
    "GMT+03:00 Baghdad, Kuwait, Nairobi, Riyadh, Moscow, St. Petersburg, Kazan, Volgograd",
    "GMT+03:30 Tehran",
    "GMT+04:00 Abu Dhabi, Muscat, Tbilisi",
    "GMT+04:30 Kabul",
    "GMT+05:00 Islamabad, Karachi, Ekaterinburg, Tashkent",
    "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo",
    "GMT+06:00 Almaty, Dahka",
    "GMT+07:00 Bangkok, Jakarta, Hanoi",
    "GMT+08:00 Beijing, Chongquing, Urumqi, Hong Kong, Perth, Singapore, Taipei",
    "GMT+09:00 Tokyo, Osaka, Sapporo, Seoul, Yakutsk",
    "GMT+09:30 Adelaide, Darwin",
    "GMT+10:00 Brisbane, Melbourne, Sydney, Guam, Port Moresby, Vladivostok, Hobart",
    "GMT+11:00 Magadan, Solomon Is., New Caledonia",
    "GMT+12:00 Fiji, Kamchatka, Marshall Is., Wellington, Auckland",
};

// The entry the window selects when it is first activated: US Eastern time, GMT-05:00.
inline constexpr int32_t kDefaultZoneIndex = 7;

}  // namespace zenthra
