// The npm peers' side of the peers' benchmark (bench/peers/run): each tool's full set of one
// date's events for every date of a year at each place of the grid, timed over rounds (median
// time per date), then one line per event: place, date, kind, seconds of UTC.
//
//   node peers.mjs suncalc|suncalc3|astronomy-engine YEAR ROUNDS LAT,LON ...
import { createRequire } from 'node:module';

const require = createRequire(process.env.PEERS_NODE_MODULES + '/');
const [tool, yearText, roundsText, ...placeTexts] = process.argv.slice(2);
const year = Number(yearText);
const rounds = Math.max(1, Number(roundsText));
const places = placeTexts.map((t) => t.split(',').map(Number));
const days = (Date.UTC(year + 1, 0, 1) - Date.UTC(year, 0, 1)) / 86400000;

// Each tool's names of the compared kinds.
function suncalcDay(SunCalc, lat, lon, day, out) {
  const t = SunCalc.getTimes(new Date(Date.UTC(year, 0, day, 12)), lat, lon);
  const names = [['sunrise', 'sunrise'], ['sunset', 'sunset'], ['dawn', 'civil_dawn'],
    ['dusk', 'civil_dusk'], ['nauticalDawn', 'nautical_dawn'], ['nauticalDusk', 'nautical_dusk'],
    ['nightEnd', 'astronomical_dawn'], ['night', 'astronomical_dusk'],
    ['goldenHourEnd', 'plus6_rising'], ['goldenHour', 'plus6_setting'],
    ['solarNoon', 'solar_noon']];
  for (const [name, kind] of names) {
    const v = t[name];
    if (v instanceof Date && !Number.isNaN(v.valueOf())) out.push([day, kind, v.valueOf() / 1000]);
  }
}

function suncalc3Day(SunCalc, lat, lon, day, out) {
  const t = SunCalc.getSunTimes(Date.UTC(year, 0, day, 12), lat, lon, 0, false, true);
  const names = [['sunriseStart', 'sunrise'], ['sunsetEnd', 'sunset'], ['civilDawn', 'civil_dawn'],
    ['civilDusk', 'civil_dusk'], ['nauticalDawn', 'nautical_dawn'],
    ['nauticalDusk', 'nautical_dusk'], ['astronomicalDawn', 'astronomical_dawn'],
    ['astronomicalDusk', 'astronomical_dusk'], ['blueHourDawnEnd', 'minus4_rising'],
    ['blueHourDuskStart', 'minus4_setting'], ['goldenHourDawnEnd', 'plus6_rising'],
    ['goldenHourDuskStart', 'plus6_setting'], ['solarNoon', 'solar_noon']];
  for (const [name, kind] of names) {
    const v = t[name];
    if (v && v.valid) out.push([day, kind, v.ts / 1000]);
  }
}

// The reference: every event searched from the local mean midnight of the date for one day.
function astronomyDay(Astronomy, observer, lon, day, out) {
  const start = new Astronomy.AstroTime(new Date(Date.UTC(year, 0, day) - lon / 15 * 3600000));
  // Seconds of UTC from the time's days of UT since 2000-01-01 12:00 UTC.
  const push = (kind, t) => { if (t) out.push([day, kind, t.ut * 86400 + 946728000]); };
  const Sun = Astronomy.Body.Sun;
  push('sunrise', Astronomy.SearchRiseSet(Sun, observer, +1, start, 1));
  push('sunset', Astronomy.SearchRiseSet(Sun, observer, -1, start, 1));
  for (const [altitude, dawn, dusk] of [[-6, 'civil_dawn', 'civil_dusk'],
    [-12, 'nautical_dawn', 'nautical_dusk'], [-18, 'astronomical_dawn', 'astronomical_dusk'],
    [-4, 'minus4_rising', 'minus4_setting'], [6, 'plus6_rising', 'plus6_setting']]) {
    push(dawn, Astronomy.SearchAltitude(Sun, observer, +1, start, 1, altitude));
    push(dusk, Astronomy.SearchAltitude(Sun, observer, -1, start, 1, altitude));
  }
  const noon = Astronomy.SearchHourAngle(Sun, observer, 0, start, +1);
  if (noon) push('solar_noon', noon.time);
}

// The moon's rises, sets and transit: suncalc's of the UTC date (it has no transit), and the
// reference's searched from the local mean midnight of the date for one day.
function suncalcMoonDay(SunCalc, lat, lon, day, out) {
  const t = SunCalc.getMoonTimes(new Date(Date.UTC(year, 0, day)), lat, lon, true);
  if (t.rise instanceof Date) out.push([day, 'moonrise', t.rise.valueOf() / 1000]);
  if (t.set instanceof Date) out.push([day, 'moonset', t.set.valueOf() / 1000]);
}

function astronomyMoonDay(Astronomy, observer, lon, day, out) {
  const start = new Astronomy.AstroTime(new Date(Date.UTC(year, 0, day) - lon / 15 * 3600000));
  const push = (kind, t) => { if (t) out.push([day, kind, t.ut * 86400 + 946728000]); };
  const Moon = Astronomy.Body.Moon;
  push('moonrise', Astronomy.SearchRiseSet(Moon, observer, +1, start, 1));
  push('moonset', Astronomy.SearchRiseSet(Moon, observer, -1, start, 1));
  const transit = Astronomy.SearchHourAngle(Moon, observer, 0, start, +1);
  if (transit && transit.time.ut - start.ut < 1) push('moon_transit', transit.time);
}

let compute;
if (tool === 'suncalc-moon') {
  const SunCalc = require('suncalc');
  compute = (lat, lon, day, out) => suncalcMoonDay(SunCalc, lat, lon, day, out);
} else if (tool === 'astronomy-engine-moon') {
  const Astronomy = require('astronomy-engine');
  const observers = new Map();
  compute = (lat, lon, day, out) => {
    const key = lat + ',' + lon;
    if (!observers.has(key)) observers.set(key, new Astronomy.Observer(lat, lon, 0));
    astronomyMoonDay(Astronomy, observers.get(key), lon, day, out);
  };
} else if (tool === 'suncalc') {
  const SunCalc = require('suncalc');
  compute = (lat, lon, day, out) => suncalcDay(SunCalc, lat, lon, day, out);
} else if (tool === 'suncalc3') {
  const SunCalc = require('suncalc3');
  compute = (lat, lon, day, out) => suncalc3Day(SunCalc, lat, lon, day, out);
} else if (tool === 'astronomy-engine') {
  const Astronomy = require('astronomy-engine');
  const observers = new Map();
  compute = (lat, lon, day, out) => {
    const key = lat + ',' + lon;
    if (!observers.has(key)) observers.set(key, new Astronomy.Observer(lat, lon, 0));
    astronomyDay(Astronomy, observers.get(key), lon, day, out);
  };
} else {
  console.error('unknown tool ' + tool);
  process.exit(2);
}

// A first pass warms the JIT up; the rounds after it are timed.
let found = [];
const perDate = [];
for (let round = 0; round <= rounds; ++round) {
  found = [];
  const start = process.hrtime.bigint();
  for (let i = 0; i < places.length; ++i) {
    const out = [];
    for (let day = 1; day <= days; ++day) compute(places[i][0], places[i][1], day, out);
    found.push(out);
  }
  const ns = Number(process.hrtime.bigint() - start);
  if (round > 0) perDate.push(ns / (places.length * days));
}
perDate.sort((a, b) => a - b);
const lines = [`# per_date_ns ${perDate[Math.floor(perDate.length / 2)].toFixed(1)}`];
found.forEach((out, i) => { for (const [day, kind, s] of out) lines.push(`${i},${day},${kind},${s.toFixed(3)}`); });
process.stdout.write(lines.join('\n') + '\n');
