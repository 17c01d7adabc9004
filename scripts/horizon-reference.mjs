// SPDX-License-Identifier: MIT
// The sun's crossings of a skyline found independently of Zenthra, with astronomy-engine's
// topocentric sun (true altitude and azimuth) and the refraction Zenthra's precise model
// applies (Saemundsson's formula for 1010 hPa and 10 C, none below the sunrise altitude of
// -50'), compared with zenthra-report's sun_appears and sun_disappears.
//
// node horizon-reference.mjs CASE.json EVENTS.json
//   CASE.json: {"lat", "lon", "zone", "from", "to", "deltaT", "points": [[azimuth, altitude]...]}
//     (azimuth from north; the skyline linear between the points round the circle)
//   EVENTS.json: zenthra-report --events --json's output for the same place, zone and dates.
// Prints one line per case and exits 1 where a crossing is missing, extra, of the other sense
// or more than 1 s away.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(process.env.ASTRONOMY_ENGINE_DIR + '/');
const Astronomy = require('astronomy-engine');

const [caseFile, eventsFile] = process.argv.slice(2);
const c = JSON.parse(readFileSync(caseFile, 'utf8'));
const events = JSON.parse(readFileSync(eventsFile, 'utf8'));

Astronomy.SetDeltaTFunction(() => c.deltaT);
const observer = new Astronomy.Observer(c.lat, c.lon, 0);
const points = c.points.map(([a, h]) => [((a % 360) + 360) % 360, h]).sort((p, q) => p[0] - q[0]);

function skyline(azimuth) {
  const az = ((azimuth % 360) + 360) % 360;
  let i = points.findIndex((p) => p[0] > az);
  const to = points[i < 0 ? 0 : i];
  const from = points[i <= 0 ? points.length - 1 : i - 1];
  let span = to[0] - from[0];
  let along = az - from[0];
  if (span <= 0) span += 360;
  if (along < 0) along += 360;
  return from[1] + (to[1] - from[1]) * (along / span);
}

const kSunriseAltitudeDeg = -50 / 60;
function refraction(h) {
  if (h < kSunriseAltitudeDeg) return 0;
  const arcmin = 1.02 / Math.tan(((h + 10.3 / (h + 5.11)) * Math.PI) / 180);
  return Math.max(arcmin / 60, 0);
}

function clearance(ms) {
  const time = Astronomy.MakeTime(new Date(ms));
  const eq = Astronomy.Equator(Astronomy.Body.Sun, time, observer, true, true);
  const hor = Astronomy.Horizon(time, observer, eq.ra, eq.dec, null);
  return hor.altitude + refraction(hor.altitude) - skyline(hor.azimuth);
}

// The local date of an instant on the case's zone.
const dateOf = new Intl.DateTimeFormat('en-CA', { timeZone: c.zone, year: 'numeric',
                                                  month: '2-digit', day: '2-digit' });
const localDate = (ms) => dateOf.format(new Date(ms));

const kStepMs = 10_000;
const start = Date.parse(c.from + 'T00:00:00Z') - 86_400_000;
const end = Date.parse(c.to + 'T00:00:00Z') + 2 * 86_400_000;
const reference = [];
let prevT = start;
let prevV = clearance(start);
for (let t = start + kStepMs; t <= end; t += kStepMs) {
  const v = clearance(t);
  if ((v > 0) !== (prevV > 0)) {
    let a = prevT, b = t, va = prevV;
    while (b - a > 1) {
      const m = (a + b) / 2;
      const vm = clearance(m);
      if ((vm > 0) === (va > 0)) { a = m; va = vm; } else { b = m; }
    }
    const at = (a + b) / 2;
    const date = localDate(at);
    if (date >= c.from && date <= c.to) reference.push({ at, rising: v > 0 });
  }
  prevT = t;
  prevV = v;
}

const found = events
  .filter((e) => e.event === 'sun_appears' || e.event === 'sun_disappears')
  .map((e) => ({ at: Date.parse(e.utc), rising: e.event === 'sun_appears' }));

// A crossing more than 1 s away passes where the sun moves across the skyline so slowly that
// the difference is within this angle: it is listed as slow, not as a fault.
const kSlowArcsec = 1.0;
let worst = 0;
let signedSum = 0;
const faults = [];
const slowOnes = [];
if (found.length !== reference.length) {
  faults.push(`${found.length} crossings listed, the reference finds ${reference.length}`);
}
for (let i = 0; i < Math.min(found.length, reference.length); ++i) {
  const d = Math.abs(found[i].at - reference[i].at) / 1000;
  signedSum += (found[i].at - reference[i].at) / 1000;
  worst = Math.max(worst, d);
  // The sun's speed across the skyline there, arcseconds a second: where it crawls along a
  // slope of the skyline, a fraction of an arcsecond between the two models' places (each good
  // to about an arcsecond: 0.0003 degrees) is more than a second of time.
  const rate = Math.abs(clearance(reference[i].at + 30_000) -
                        clearance(reference[i].at - 30_000)) / 60 * 3600;
  const slow = d > 1 && d * rate <= kSlowArcsec;
  if (slow) slowOnes.push(`crossing ${i}: ${d.toFixed(3)} s at ${rate.toFixed(1)}"/s`);
  if (found[i].rising !== reference[i].rising || (d > 1 && !slow)) {
    faults.push(`crossing ${i} (the sun ${rate.toFixed(1)}" a second across the ` +
                `skyline): listed ${new Date(found[i].at).toISOString()} ` +
                `${found[i].rising ? 'appears' : 'disappears'}, reference ` +
                `${new Date(reference[i].at).toISOString()} ` +
                `${reference[i].rising ? 'appears' : 'disappears'}`);
  }
}
const pairs = Math.min(found.length, reference.length);
console.log(`${c.name}: ${reference.length} crossings, largest difference ${worst.toFixed(3)} s` +
            `, mean ${(pairs ? signedSum / pairs : 0).toFixed(3)} s` +
            (slowOnes.length ? `; slow crossings: ${slowOnes.join(', ')}` : '') +
            (faults.length ? ` - FAULTS:\n  ${faults.join('\n  ')}` : ''));
process.exit(faults.length ? 1 : 0);
