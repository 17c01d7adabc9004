# The Python peers' side of the peers' benchmark (bench/peers/run): PyEphem's or astral's full
# set of one date's events for every date of a year at each place of the grid, timed over
# rounds (median time per date), then one line per event: place, date, kind, seconds of UTC.
#
#   /usr/bin/python3 peers.py ephem|astral YEAR ROUNDS LAT,LON ...
import calendar
import datetime
import statistics
import sys
import time

tool, year, rounds = sys.argv[1], int(sys.argv[2]), max(1, int(sys.argv[3]))
places = [tuple(float(v) for v in t.split(',')) for t in sys.argv[4:]]
days = 366 if calendar.isleap(year) else 365
first = datetime.date(year, 1, 1)
TWILIGHTS = [(-6, 'civil_dawn', 'civil_dusk'), (-12, 'nautical_dawn', 'nautical_dusk'),
             (-18, 'astronomical_dawn', 'astronomical_dusk'),
             (-4, 'minus4_rising', 'minus4_setting'), (6, 'plus6_rising', 'plus6_setting')]

if tool == 'ephem':
    import ephem
    sun = ephem.Sun()
    unix_epoch = ephem.Date('1970/1/1')

    def compute(lat, lon, day, out):
        # From the local mean midnight of the date, as the reference searches.
        o = ephem.Observer()
        o.lat, o.lon, o.elevation = str(lat), str(lon), 0
        start = ephem.Date(first + datetime.timedelta(days=day - 1)) - lon / 360.0
        o.date = start
        o.pressure = 0
        o.horizon = '-0:34'  # the upper limb 34' below, the standard refraction, as USNO
        for kind, f in (('sunrise', o.next_rising), ('sunset', o.next_setting)):
            try:
                out.append((day, kind, (f(sun, start=start) - unix_epoch) * 86400))
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                pass
        for altitude, dawn, dusk in TWILIGHTS:
            o.horizon = str(altitude)
            for kind, f in ((dawn, o.next_rising), (dusk, o.next_setting)):
                try:
                    out.append((day, kind, (f(sun, start=start, use_center=True) - unix_epoch) * 86400))
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    pass
        out.append((day, 'solar_noon', (o.next_transit(sun, start=start) - unix_epoch) * 86400))
elif tool == 'astral':
    import astral
    a = astral.Astral()

    def compute(lat, lon, day, out):
        date = first + datetime.timedelta(days=day - 1)
        def add(kind, f, *args):
            try:
                out.append((day, kind, f(*args).timestamp()))
            except astral.AstralError:
                pass
        add('sunrise', a.sunrise_utc, date, lat, lon)
        add('sunset', a.sunset_utc, date, lat, lon)
        for altitude, dawn, dusk in TWILIGHTS:
            add(dawn, a.time_at_elevation_utc, altitude, astral.SUN_RISING, date, lat, lon)
            add(dusk, a.time_at_elevation_utc, altitude, astral.SUN_SETTING, date, lat, lon)
        add('solar_noon', a.solar_noon_utc, date, lon)
else:
    sys.exit('unknown tool ' + tool)

per_date = []
for _ in range(rounds):
    found = []
    start = time.perf_counter_ns()
    for i, (lat, lon) in enumerate(places):
        out = []
        for day in range(1, days + 1):
            compute(lat, lon, day, out)
        found.append(out)
    per_date.append((time.perf_counter_ns() - start) / (len(places) * days))
lines = ['# per_date_ns %.1f' % statistics.median(per_date)]
for i, out in enumerate(found):
    lines += ['%d,%d,%s,%.3f' % (i, day, kind, s) for day, kind, s in out]
sys.stdout.write('\n'.join(lines) + '\n')
