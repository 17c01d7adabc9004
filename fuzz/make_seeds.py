#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzz targets' seed corpora into fuzz/corpus/<target>/.

Each seed is laid out the way the target's FuzzedDataProvider reads it: bytes taken from the
front (texts, 80-bit extended values) come first, the small choices taken from the back
(ConsumeBool, ConsumeIntegralInRange) follow in reverse order of reading.
"""
import math
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def extended(x):
    """Ten bytes of the 80-bit x87 format: 64-bit significand, then sign and exponent."""
    if isinstance(x, tuple):  # (sign, exponent, significand) written as they are
        sign, exponent, significand = x
    elif math.isnan(x):
        sign, exponent, significand = 0, 0x7FFF, 0xC000000000000000
    elif math.isinf(x):
        sign, exponent, significand = (1 if x < 0 else 0), 0x7FFF, 0x8000000000000000
    elif x == 0:
        sign, exponent, significand = (1 if math.copysign(1, x) < 0 else 0), 0, 0
    else:
        m, e = math.frexp(abs(x))  # abs(x) = m * 2^e, m in [0.5, 1)
        sign, exponent, significand = (1 if x < 0 else 0), e - 1 + 16383, int(m * 2**64)
    return struct.pack("<QH", significand, (sign << 15) | exponent)


def in_range(value, low, high):
    """The bytes ConsumeIntegralInRange(low, high) reads as `value`, in the order it reads them."""
    span = high - low
    width = 0
    while width < 8 and (span >> (8 * width)) > 0:
        width += 1
    result = value - low
    return bytes((result >> (8 * (width - 1 - i))) & 0xFF for i in range(width))


def seed(front, *back_in_reading_order):
    back = b"".join(back_in_reading_order)
    return front + back[::-1]


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


SEPARATORS = {".": 0, ",": 1, "arabic": 2, "": 3}

write("fuzz_parse_dms", {
    "latitude": seed(b"32 45 22", in_range(0, 0, 4)),
    "longitude_trailing_blank": seed(b"70 11 ", in_range(0, 0, 4)),
    "negative_minutes": seed(b"10 -30", in_range(0, 0, 4)),
    "hexadecimal": seed(b"$20 0x1F", in_range(0, 0, 4)),
    "comma_seconds": seed(b"-0 90 12,5", in_range(1, 0, 4)),
    "exponent_seconds": seed(b"1 2 3.5e2", in_range(0, 0, 4)),
    "control_blanks": seed(b"\t 45\r\n", in_range(0, 0, 4)),
    "huge_seconds": seed(b"0 0 1e4000", in_range(0, 0, 4)),
    "lone_separator": seed(b"5 6 .", in_range(0, 0, 4)),
    "int_limits": seed(b"-2147483648 2147483647 0", in_range(0, 0, 4)),
    "decimal_degrees": seed(b"-33.8688", in_range(0, 0, 4)),
    "decimal_minutes_comma": seed(b"52 31,2", in_range(1, 0, 4)),
    "point_beside_comma": seed(b"52 31 12.5", in_range(1, 0, 4)),
})


def number(value, width, decimals, separator="."):
    return seed(extended(value), in_range(width, -1, 40), in_range(decimals, -1, 20),
                in_range(SEPARATORS[separator], 0, 4))


write("fuzz_number_text", {
    "report_width": number(70.25, 6, 1),
    "negative_rounds_to_zero": number(-0.004, 0, 2),
    "half_away": number(2.5, 0, 0),
    "dms_carry": number(179.99999999999, 0, 2),
    "negative_half_degree": number(-0.5, 0, 2, ","),
    "negative_zero": number(-0.0, 5, 3),
    "nan": number(float("nan"), 8, 2),
    "infinity": number(float("inf"), 8, 2),
    "minus_infinity": number(float("-inf"), 0, 0),
    "largest": number((0, 0x7FFE, 0xFFFFFFFFFFFFFFFF), 0, 20),
    "smallest_subnormal": number((1, 0, 1), 3, 20),
    "two_to_31": number(2.0**31, 0, 2),
    "two_to_63": number(2.0**63, 0, 2),
    "huge_double": number(1e300, 10, 6),
})


def sun(day, daylight, lon, lat, clock, zone):
    front = b"".join(extended(v) for v in (lon, lat, clock, zone))
    raw = b"\x01"
    if -400 <= day <= 800:
        day_bytes = b"\x01" + in_range(day, -400, 800)
    else:
        day_bytes = b"\x00" + in_range(day, -2**31, 2**31 - 1)
    if 0 <= daylight <= 2:
        daylight_bytes = b"\x01" + in_range(daylight, 0, 2)
    else:
        daylight_bytes = b"\x00" + in_range(daylight, -2**31, 2**31 - 1)
    return seed(front, day_bytes, daylight_bytes, raw, raw, raw, raw)


write("fuzz_compute_sun", {
    "default_place": sun(136, 0, -70.18333333, 32.75611111, 12, -4),
    "polar_day": sun(172, 1, 15, 80, 12, 1),
    "polar_night": sun(355, 0, 15, 80, 12, 1),
    "south": sun(10, 1, 151.2, -33.9, 18.5, 10),
    "equator_midnight": sun(80, 0, 0, 0, 0, 0),
    "pole": sun(1, 2, 0, 90, 6, 0),
    "twilight_only": sun(172, 0, 0, 60, 23.9, 0),
    "nan_longitude": sun(136, 0, float("nan"), 32, 12, -4),
    "infinite_clock": sun(136, 0, -70, 32, float("inf"), -4),
    "huge_latitude": sun(136, 0, -70, 1e300, 12, -4),
    "extreme_day": sun(-2**31, 2**31 - 1, 0, 45, 12, 0),
})


def date(text, format_index, year_index):
    return seed(text, in_range(format_index, 0, 5), in_range(year_index, 0, 6))


write("fuzz_str_to_date", {
    "month_first": date(b"5/16/2001", 0, 0),
    "month_first_short_year": date(b"5/16/01", 0, 0),
    "day_first_dots": date(b"16.05.2001", 1, 0),
    "iso": date(b"2001-05-16", 2, 0),
    "two_numbers": date(b"16/5", 3, 0),
    "two_digit_year_window": date(b"31/12/49", 3, 3),
    "year_first_short": date(b"01/5/16", 4, 0),
    "czech": date(b"16. 5. 2001", 5, 1),
    "leap_day": date(b"2/29/2000", 0, 2),
    "not_a_leap_day": date(b"2/29/1900", 0, 2),
    "month_name": date(b"May 16, 2001", 0, 0),
    "year_one": date(b"1/1/1", 0, 5),
    "last_year": date(b"12/31/9999", 0, 6),
})


def args(*words, comma=False, regional=None):
    """The arguments behind their first byte: 0 the C locale, 1 German with a comma, 2 and up one
    of the locales Qt knows."""
    first = regional if regional is not None else (1 if comma else 0)
    return bytes([first]) + b"\x00".join(w.encode() for w in words)


write("fuzz_report_args", {
    "defaults": args(),
    "full_report": args("--lat", "32 45 22", "--north", "--lon", "70 11 ", "--west",
                        "--date", "2001-05-16", "--time", "12:00", "--zone", "7", "--dst", "0"),
    "comma_locale": args("--lat=51 28 38,5", "--lon=0 0 5", "--east", "--date=2024-06-21",
                         comma=True),
    "south_dst": args("--lat", "33 52", "--south", "--lon", "151 12", "--east", "--zone", "28",
                      "--dst", "1", "--time", "18:30:15"),
    "analemma_csv": args("--analemma", "shadow", "--csv", "--date", "2001-05-16"),
    "analemma_png": args("--analemma", "sun", "--png", "plot.png", "--lat", "-45"),
    "sun_path_png": args("--png=plot.png"),
    "polar": args("--lat", "89 59 59", "--date", "2024-12-21"),
    "bad_latitude": args("--lat", "north", "--lon", "x"),
    "unknown_option": args("--frobnicate"),
    "missing_value": args("--zone"),
    "help": args("--help"),
    "version": args("--version"),
    "huge_coordinate": args("--lat", "0 0 1e4000", "--lon", "2147483647 59 59"),
    "place_tz": args("--place", "-33.8688,151.2093", "--tz", "Australia/Sydney",
                     "--date", "2026-06-21"),
    "tz_skipped_time": args("--place=52.52,13.405", "--tz=Europe/Berlin", "--date", "2026-03-29",
                            "--time", "02:30"),
    "tz_quarter_hour_json": args("--tz", "Asia/Kathmandu", "--json", "--place", "27.7,85.3"),
    "year_table_csv": args("--year", "2026", "--csv", "--lat", "78", "--lon", "15", "--east",
                           "--zone", "14"),
    "range_json_comma": args("--from", "2023-12-30", "--to", "2024-03-01", "--json",
                             "--tz", "America/St_Johns", comma=True),
    "range_text": args("--from", "2026-10-24", "--to", "2026-10-26", "--tz", "Europe/Berlin"),
    "csv_alone": args("--csv", "--date", "2001-12-13", "--lat", "0", "--lon", "88", "--east",
                      "--zone", "13"),
    "analemma_json_tz": args("--analemma", "south", "--json", "--tz", "Australia/Lord_Howe"),
    "conflict": args("--place", "1,2", "--lat", "3"),
    "short_cluster": args("-hv"),
    "list_zones": args("--list-zones"),
    "zone_as_path": args("--tz", "../../../etc/passwd"),
    "long_option": args("--" + "x" * 3000),
    "locale_report": args("--date", "2024-06-21", regional=37),
    "locale_table": args("--from", "2026-03-27", "--to", "2026-03-30", "--tz", "Europe/Berlin",
                         regional=121),
    "locale_json_report": args("--json", "--place", "-33.9,18.4", regional=200),
    "precise_polar_table": args("--precise", "--lat", "68", "--lon", "15", "--east", "--zone",
                                "14", "--from", "2026-05-24", "--to", "2026-05-28", "--csv"),
    "precise_pole_png": args("--precise", "--lat", "90", "--south", "--date", "2026-12-31",
                             "--png", "plot.png"),
    "precise_analemma_json_tz": args("--precise", "--analemma", "sun", "--json", "--tz",
                                     "Asia/Kathmandu", "--place", "27.7,85.3"),
    # A path byte that is no UTF-8 (the target writes its images to a scratch file of its own).
    "png_non_utf8": bytes([0]) + b"--png\x00x\xff.png\x00--date\x002001-05-16",
    "zone_rule_string": args("--tz", "Tokyo", "--json"),
    "zone_alias": args("--tz", "US/Eastern", "--csv"),
    "csv_with_png": args("--csv", "--png", "plot.png", "--time", "10:00"),
    "unwritable_place_table": args("--lon", "0 0 1e26", "--csv", "--date", "2026-06-21",
                                   "--tz", "UTC"),
    "events_two_sunsets": args("--precise", "--events", "--place", "29,-81", "--tz", "UTC",
                               "--date", "2019-08-19"),
    "events_clock_change_json": args("--precise", "--events", "--json", "--tz", "Europe/Berlin",
                                     "--from", "2026-10-24", "--to", "2026-10-26"),
    "observer_options": args("--precise", "--elevation", "3450", "--pressure", "700",
                             "--temperature", "-20", "--blue", "-7,-3", "--golden", "-3,9",
                             "--altitude", "20", "--altitude", "-3.5", "--shadow", "1.8"),
    "observer_table_csv": args("--precise", "--altitude", "89.9", "--altitude", "-89.9",
                               "--lat", "89", "--year", "2026", "--csv"),
    "observer_out_of_range": args("--precise", "--elevation", "10000.0001"),
    "decimal_coordinates": args("--lat", "52.52", "--lon", "13 24.3", "--east", "--tz",
                                "Europe/Berlin", "--json"),
    "latitude_beyond_pole": args("--lat", "95", "--lon", "x", "--year", "2026"),
    "place_seventeen_digits": args("--place", "0.12345678901234568,-1.2345678901234567",
                                   "--csv"),
    # Places of the tests' location file, which the target reads.
    "city_in_its_zone": args("--city", "sao paulo", "--json", "--date", "2026-06-21"),
    "city_of_several": args("--city", "Springfield"),
    "city_named_after_its_zone": args("--city", "Paris", "--year", "2026", "--csv"),
    "city_unknown": args("--city", "Springfield, IL"),
    "station_code": args("--city", "eddt", "--tz", "UTC", "--analemma", "sun"),
    "list_cities": args("--list-cities", "Spring", "--json"),
    "list_cities_of_no_place": args("--list-cities", "Xyz"),
    "chart_year_files": args("--chart", "year", "--place", "78,15", "--tz", "Arctic/Longyearbyen",
                             "--date", "2026-06-21", "--png", "c.png", "--svg", "c.svg",
                             "--size", "640x400"),
    "chart_sunpath_pdf": args("--chart", "sunpath", "--lat", "90", "--south", "--pdf", "c.pdf",
                              "--size", "320x200", "--elevation", "100"),
    "chart_cylindrical_svg": args("--chart=sunpath-cylindrical", "--svg=c.svg", "--tz", "UTC",
                                  "--place", "0,0", "--time", "23:59:59", "--size=400x300"),
    "chart_no_file": args("--chart", "year"),
    "chart_bad_size": args("--chart", "year", "--png", "c.png", "--size", "99999x1"),
    # The commands for scripts, the present of --at, the relative dates and the calendar file.
    "poll_json": args("poll", "--json", "--place", "52.52,13.405", "--tz", "Europe/Berlin",
                      "--at", "2027-06-21T21:00"),
    "poll_is": args("poll", "--is", "night", "--place", "69.65,18.96", "--only", "sunrise"),
    "wait_dry_run": args("wait", "sunset,civil_dusk", "--offset", "-00:30:15", "--dry-run",
                         "--tz", "UTC", "--at", "2027-01-04T23:30:00+09:00"),
    "wait_never": args("wait", "altitude_rising", "--altitude", "50", "--place", "70,20",
                       "--dry-run", "--csv"),
    "relative_dates": args("--date", "+99999", "--time", "now", "--tz", "Asia/Tokyo"),
    "events_only_ics": args("--events", "--year", "2027", "--only", "golden_hour,night",
                            "--ics", "-", "--city", "sao paulo"),
    # An unknown event's name is refused with the list of the names there are.
    "unknown_event_lists_names": args("poll", "--is", "night", "--place", "69.65,18.96",
                                      "--only", "s~unrise"),
    "events_ics_file": args("--events", "--from", "2026-12-30", "--to", "2027-01-02", "--ics",
                            "golden.ics", "--lat", "89.9"),
})
