// SPDX-License-Identifier: MIT
// Sets Zenthra's moon beside astronomy-engine's: rise, set and transit over a grid of places and
// a year, the principal phases over eleven years, the topocentric altitude, azimuth and lit
// fraction at random instants. Run by scripts/moon-check, which builds the two Zenthra programs
// and installs astronomy-engine into a scratch folder; prints the tables as Markdown.
//
//   node compare.mjs --dump PROGRAM --report PROGRAM --engine DIR [--year 2026]
//                    [--instants 2000] [--seed 29] [--first-phase-year 2020] [--last-phase-year 2030]
//
// The conventions are made the same on both sides: the observer at sea level (astronomy-engine's
// observer height 0, so that its refraction at the horizon is the full 34'), the upper limb on
// the horizon at 34' of refraction with the topocentric semidiameter, the transit the hour angle
// 0, the altitudes topocentric. astronomy-engine takes Delta T from Espenak and Meeus's
// polynomials, Zenthra from the observed values (and their fade into the polynomial after
// 2026); every comparison is made twice, with astronomy-engine's own Delta T and with Zenthra's.
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => {
    if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
    return pairs;
  }, []));
const dumpProgram = args.dump;
const reportProgram = args.report;
const year = Number(args.year ?? 2026);
const instantCount = Number(args.instants ?? 2000);
const firstPhaseYear = Number(args['first-phase-year'] ?? 2020);
const lastPhaseYear = Number(args['last-phase-year'] ?? 2030);
let seed = Number(args.seed ?? 29);
const require = createRequire(import.meta.url);
const engineDir = path.resolve(args.engine);
const Astronomy = require(path.join(engineDir, 'node_modules', 'astronomy-engine'));
const engineVersion = require(path.join(engineDir, 'node_modules', 'astronomy-engine',
  'package.json')).version;

const kJ2000 = 2451545.0;
const kSecondsPerDay = 86400;

function jdOfUtcDate(y, m, d) { return Date.UTC(y, m - 1, d) / 86400000 + 2440587.5; }
function isoOfJd(jd) { return new Date(Math.round((jd - 2440587.5) * 86400000)).toISOString(); }

// A small seeded generator (mulberry32), so that a run can be repeated.
function random() {
  seed = (seed + 0x6D2B79F5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}

function runDump(lines) {
  const r = spawnSync(dumpProgram, [], { input: lines.join('\n') + '\n', maxBuffer: 1 << 28 });
  if (r.status !== 0) throw new Error(`${dumpProgram}: ${r.stderr}`);
  return r.stdout.toString().trim().split('\n').map((l) => l.split(' '));
}

function runReport(reportArgs) {
  const r = spawnSync(reportProgram, reportArgs, { maxBuffer: 1 << 28 });
  if (r.status !== 0) throw new Error(`${reportProgram} ${reportArgs.join(' ')}: ${r.stderr}`);
  return r.stdout.toString();
}

// Zenthra's Delta T for astronomy-engine, sampled daily by the dump program.
function zenthraDeltaT(jd0, jd1) {
  const rows = runDump([`deltat ${jd0 - 2} ${jd1 + 2} 1`]);
  const first = Number(rows[0][1]);
  const values = rows.map((r) => Number(r[2]));
  return (ut) => {
    const x = ut + kJ2000 - first;
    const i = Math.min(Math.max(Math.floor(x), 0), values.length - 2);
    return values[i] + (values[i + 1] - values[i]) * (x - i);
  };
}

function withDeltaT(choice, jd0, jd1, run) {
  Astronomy.SetDeltaTFunction(choice === 'zenthra' ? zenthraDeltaT(jd0, jd1)
                                                   : Astronomy.DeltaT_EspenakMeeus);
  try { return run(); } finally { Astronomy.SetDeltaTFunction(Astronomy.DeltaT_EspenakMeeus); }
}

function quantile(sorted, q) {
  if (sorted.length === 0) return NaN;
  const i = Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1);
  return sorted[Math.max(i, 0)];
}

function summary(diffs) {
  const abs = diffs.map(Math.abs).sort((a, b) => a - b);
  const mean = diffs.reduce((s, d) => s + d, 0) / Math.max(diffs.length, 1);
  return { n: diffs.length, median: quantile(abs, 0.5), p95: quantile(abs, 0.95),
           max: abs.length ? abs[abs.length - 1] : NaN, mean };
}

function fmt(x, digits = 2) { return Number.isFinite(x) ? x.toFixed(digits) : '-'; }

// Pairs the events of one kind by nearest instant, within `toleranceDays`; events of the other
// side beyond the window's edges (less a minute) count as neither missing nor extra.
function pairEvents(zenthra, engine, jd0, jd1, toleranceDays) {
  const z = [...zenthra].sort((a, b) => a.jd - b.jd);
  const e = [...engine].sort((a, b) => a.jd - b.jd);
  const used = new Array(e.length).fill(false);
  const pairs = [];
  const extra = [];
  let j = 0;
  for (const ev of z) {
    while (j < e.length && e[j].jd < ev.jd - toleranceDays) ++j;
    let best = -1;
    for (let k = j; k < e.length && e[k].jd <= ev.jd + toleranceDays; ++k) {
      if (!used[k] && (best < 0 || Math.abs(e[k].jd - ev.jd) < Math.abs(e[best].jd - ev.jd))) best = k;
    }
    if (best >= 0) {
      used[best] = true;
      pairs.push({ z: ev, e: e[best], seconds: (ev.jd - e[best].jd) * kSecondsPerDay });
    } else {
      extra.push(ev);
    }
  }
  const edge = 60 / kSecondsPerDay;
  const missing = e.filter((ev, k) => !used[k] && ev.jd >= jd0 + edge && ev.jd < jd1 - edge);
  return { pairs, extra, missing };
}

// --- Rise, set and transit ------------------------------------------------------------------

function zenthraDayEvents(lat, lon, jd0, days) {
  const lines = [];
  for (let i = 0; i < days; ++i) {
    const d = new Date((jd0 + i - 2440587.5) * 86400000);
    lines.push(`day ${d.getUTCFullYear()} ${d.getUTCMonth() + 1} ${d.getUTCDate()} ${lon} ${lat}`);
  }
  return runDump(lines).map(([kind, date, clock, az]) => {
    const [y, m, d] = date.split('-').map(Number);
    return { kind, jd: jdOfUtcDate(y, m, d) + Number(clock) / 24, az: Number(az) };
  });
}

// The report's own events (--events --csv on the UTC clock): the printed second.
function reportDayEvents(lat, lon) {
  const csv = runReport(['--moon', '--events', '--csv', '--tz', 'UTC', '--place', `${lat},${lon}`,
                         '--year', String(year)]);
  const kinds = { moonrise: 'rise', moonset: 'set', moon_transit: 'transit' };
  const out = [];
  for (const line of csv.trim().split('\n').slice(1)) {
    const f = line.split(',');
    if (!(f[3] in kinds)) continue;
    out.push({ kind: kinds[f[3]], jd: Date.parse(f[2]) / 86400000 + 2440587.5 });
  }
  return out;
}

function engineDayEvents(lat, lon, jd0, jd1) {
  const observer = new Astronomy.Observer(lat, lon, 0);
  const out = [];
  const from = jd0 - 1 - kJ2000;
  const to = jd1 + 1 - kJ2000;
  for (const [kind, dir] of [['rise', +1], ['set', -1]]) {
    let t = Astronomy.MakeTime(from);
    for (;;) {
      const r = Astronomy.SearchRiseSet(Astronomy.Body.Moon, observer, dir, t, to - t.ut);
      if (!r) break;
      out.push({ kind, jd: r.ut + kJ2000 });
      t = r.AddDays(1e-4);
    }
  }
  let t = Astronomy.MakeTime(from);
  for (;;) {
    const h = Astronomy.SearchHourAngle(Astronomy.Body.Moon, observer, 0, t, +1);
    if (h.time.ut > to) break;
    out.push({ kind: 'transit', jd: h.time.ut + kJ2000 });
    t = h.time.AddDays(1e-3);
  }
  return out;
}

function compareEvents(places, label, withReport) {
  const jd0 = jdOfUtcDate(year, 1, 1);
  const jd1 = jdOfUtcDate(year + 1, 1, 1);
  const days = Math.round(jd1 - jd0);
  const rows = [];
  const totals = {};
  const addTo = (key, result) => {
    const t = (totals[key] ??= { diffs: [], extra: 0, missing: 0, worst: null });
    for (const p of result.pairs) {
      t.diffs.push(p.seconds);
      if (!t.worst || Math.abs(p.seconds) > Math.abs(t.worst.seconds)) t.worst = p;
    }
    t.extra += result.extra.length;
    t.missing += result.missing.length;
  };
  const zenthraOf = new Map();
  const reportOf = new Map();
  for (const [lat, lon] of places) {
    zenthraOf.set(`${lat},${lon}`, zenthraDayEvents(lat, lon, jd0, days));
    if (withReport) reportOf.set(`${lat},${lon}`, reportDayEvents(lat, lon));
  }
  for (const deltaT of ['engine', 'zenthra']) {
    withDeltaT(deltaT, jd0, jd1, () => {
      for (const [lat, lon] of places) {
        const engine = engineDayEvents(lat, lon, jd0, jd1);
        for (const kind of ['rise', 'set', 'transit']) {
          const of = (list) => list.filter((e) => e.kind === kind);
          const tolerance = 1 / 24;
          const z = pairEvents(of(zenthraOf.get(`${lat},${lon}`)), of(engine), jd0, jd1, tolerance);
          const group = kind === 'transit' ? 'transit' : 'rise/set';
          addTo(`${deltaT}|${group}|all`, z);
          addTo(`${deltaT}|${group}|${Math.abs(lat)}`, z);
          for (const m of z.missing) rows.push(`missing ${kind} at ${lat},${lon}: ${isoOfJd(m.jd)}`);
          for (const m of z.extra) rows.push(`extra ${kind} at ${lat},${lon}: ${isoOfJd(m.jd)}`);
          if (withReport) {
            const r = pairEvents(of(reportOf.get(`${lat},${lon}`)), of(engine), jd0, jd1, tolerance);
            addTo(`${deltaT}|${group}|report`, r);
          }
        }
      }
    });
  }
  return { label, totals, notes: rows };
}

function printEventTable(result, latitudes) {
  console.log(`\n### ${result.label}\n`);
  console.log('| Delta T of astronomy-engine | events | latitudes | paired | median s | p95 s | max s | mean (Zenthra - engine) s | Zenthra only | engine only |');
  console.log('|---|---|---|---|---|---|---|---|---|---|');
  for (const deltaT of ['engine', 'zenthra']) {
    for (const group of ['rise/set', 'transit']) {
      for (const band of ['all', 'report', ...latitudes]) {
        const t = result.totals[`${deltaT}|${group}|${band}`];
        if (!t) continue;
        const s = summary(t.diffs);
        const what = band === 'all' ? 'all' : band === 'report' ? 'all, printed second' : `+-${band}`;
        console.log(`| ${deltaT === 'engine' ? 'its own' : "Zenthra's"} | ${group} | ${what} | ${s.n} | ${fmt(s.median)} | ${fmt(s.p95)} | ${fmt(s.max)} | ${fmt(s.mean)} | ${t.extra} | ${t.missing} |`);
      }
    }
  }
  for (const deltaT of ['engine', 'zenthra']) {
    const t = result.totals[`${deltaT}|rise/set|all`];
    if (t?.worst) {
      console.log(`\nLargest rise/set difference (${deltaT} Delta T): ${fmt(t.worst.seconds)} s, ${t.worst.z.kind} ${isoOfJd(t.worst.z.jd)}.`);
    }
  }
  if (result.notes.length) {
    console.log(`\nUnpaired events (${result.notes.length}):\n`);
    for (const n of result.notes.slice(0, 40)) console.log(`- ${n}`);
  }
}

// --- Phases ---------------------------------------------------------------------------------

function comparePhases() {
  const jd0 = jdOfUtcDate(firstPhaseYear, 1, 1);
  const jd1 = jdOfUtcDate(lastPhaseYear + 1, 1, 1);
  const zenthra = runDump([`quarters ${jd0} ${jd1}`])
    .map(([, q, jd]) => ({ kind: Number(q), jd: Number(jd) }));
  const csv = runReport(['--moon', '--events', '--csv', '--tz', 'UTC', '--place', '0,0',
                         '--from', `${firstPhaseYear}-01-01`, '--to', `${lastPhaseYear}-12-31`]);
  const names = { new_moon: 0, first_quarter: 1, full_moon: 2, last_quarter: 3 };
  const printed = csv.trim().split('\n').slice(1).map((l) => l.split(','))
    .filter((f) => f[3] in names)
    .map((f) => ({ kind: names[f[3]], jd: Date.parse(f[2]) / 86400000 + 2440587.5 }));
  const out = {};
  for (const deltaT of ['engine', 'zenthra']) {
    withDeltaT(deltaT, jd0, jd1, () => {
      const engine = [];
      let mq = Astronomy.SearchMoonQuarter(Astronomy.MakeTime(jd0 - 1 - kJ2000));
      while (mq.time.ut + kJ2000 < jd1 + 1) {
        engine.push({ kind: mq.quarter, jd: mq.time.ut + kJ2000 });
        mq = Astronomy.NextMoonQuarter(mq);
      }
      // astronomy-engine's phases (PairLongitude) take the Sun's place without the annual
      // aberration (GeoVector(Sun, t, false)); the apparent longitude has it, 20.5" less, and
      // so has Zenthra's. The same phases found again on the apparent longitudes:
      const apparent = engine.map(({ kind, jd }) => {
        const elongation = (t) => {
          const moon = Astronomy.Ecliptic(Astronomy.GeoMoon(t)).elon;
          const sun = Astronomy.Ecliptic(Astronomy.GeoVector(Astronomy.Body.Sun, t, true)).elon;
          return ((moon - sun - 90 * kind + 540) % 360) - 180;
        };
        const found = Astronomy.Search(elongation, Astronomy.MakeTime(jd - kJ2000 - 0.1),
                                       Astronomy.MakeTime(jd - kJ2000 + 0.1),
                                       { dt_tolerance_seconds: 0.01 });
        return { kind, jd: found.ut + kJ2000 };
      });
      for (const [side, list, against] of [['model', zenthra, engine], ['report', printed, engine],
                                           ['apparent', zenthra, apparent]]) {
        const diffs = [];
        let extra = 0;
        let missing = 0;
        for (let q = 0; q < 4; ++q) {
          const r = pairEvents(list.filter((e) => e.kind === q), against.filter((e) => e.kind === q),
                               jd0, jd1, 0.5);
          diffs.push(...r.pairs.map((p) => p.seconds));
          extra += r.extra.length;
          missing += r.missing.length;
        }
        out[`${deltaT}|${side}`] = { ...summary(diffs), extra, missing };
      }
    });
  }
  console.log(`\n### New moon, first quarter, full moon, last quarter, ${firstPhaseYear}-${lastPhaseYear}\n`);
  console.log('| Delta T of astronomy-engine | Zenthra | phases | median s | p95 s | max s | mean (Zenthra - engine) s | Zenthra only | engine only |');
  console.log('|---|---|---|---|---|---|---|---|---|');
  for (const deltaT of ['engine', 'zenthra']) {
    for (const side of ['model', 'report', 'apparent']) {
      const s = out[`${deltaT}|${side}`];
      const against = { model: 'the model', report: 'printed second',
                        apparent: "the model; the engine's Sun with aberration" }[side];
      console.log(`| ${deltaT === 'engine' ? 'its own' : "Zenthra's"} | ${against} | ${s.n} | ${fmt(s.median)} | ${fmt(s.p95)} | ${fmt(s.max)} | ${fmt(s.mean)} | ${s.extra} | ${s.missing} |`);
    }
  }
}

// --- Place and light at random instants -----------------------------------------------------

function comparePositions() {
  const jd0 = jdOfUtcDate(1950, 1, 1);
  const jd1 = jdOfUtcDate(2050, 1, 1);
  const cases = [];
  for (let i = 0; i < instantCount; ++i) {
    const secondsInto = Math.floor(random() * (jd1 - jd0) * kSecondsPerDay);
    const jd = jd0 + secondsInto / kSecondsPerDay;
    const lat = Math.round((random() * 170 - 85) * 1e4) / 1e4;
    const lon = Math.round((random() * 360 - 180) * 1e4) / 1e4;
    const d = new Date(Math.round((jd - 2440587.5) * 86400000));
    const clock = (d.getUTCHours() * 3600 + d.getUTCMinutes() * 60 + d.getUTCSeconds()) / 3600;
    cases.push({ jd, lat, lon, y: d.getUTCFullYear(), m: d.getUTCMonth() + 1, d: d.getUTCDate(),
                 clock, hms: d.toISOString().slice(11, 19) });
  }
  const rows = runDump(cases.map((c) => `at ${c.y} ${c.m} ${c.d} ${c.clock} ${c.lon} ${c.lat}`));
  cases.forEach((c, i) => {
    const [, trueAlt, alt, az, lit] = rows[i].map(Number);
    Object.assign(c, { trueAlt, alt, az, lit });
  });
  // The report's --json at the same instants (a few): the dump is the report's own chain.
  let reportChecked = 0;
  let reportWorst = 0;
  for (const c of cases.slice(0, 40)) {
    const j = JSON.parse(runReport(['--moon', '--json', '--tz', 'UTC', '--place', `${c.lat},${c.lon}`,
      '--date', `${c.y}-${String(c.m).padStart(2, '0')}-${String(c.d).padStart(2, '0')}`,
      '--time', c.hms])).at_time;
    reportWorst = Math.max(reportWorst, Math.abs(j.moon_true_altitude_deg - c.trueAlt),
                           Math.abs(j.moon_altitude_deg - c.alt), Math.abs(j.moon_azimuth_deg - c.az),
                           Math.abs(j.moon_illumination - c.lit));
    ++reportChecked;
  }
  console.log(`\n### Topocentric place and lit fraction at ${instantCount} random instants 1950-2050, latitudes 85 S to 85 N, sea level\n`);
  console.log(`(The report's --json gives the same values as the model at ${reportChecked} of them, within ${reportWorst.toExponential(1)}.)\n`);
  console.log('| Delta T of astronomy-engine | quantity | cases | median | p95 | max |');
  console.log('|---|---|---|---|---|---|');
  for (const deltaT of ['engine', 'zenthra']) {
    withDeltaT(deltaT, jd0, jd1, () => {
      const d = { trueAlt: [], alt: [], az: [], azLow: [], azCos: [], lit: [] };
      let worstAz = null;
      for (const c of cases) {
        const time = Astronomy.MakeTime(c.jd - kJ2000);
        const observer = new Astronomy.Observer(c.lat, c.lon, 0);
        const eq = Astronomy.Equator(Astronomy.Body.Moon, time, observer, true, true);
        const airless = Astronomy.Horizon(time, observer, eq.ra, eq.dec);
        const refracted = Astronomy.Horizon(time, observer, eq.ra, eq.dec, 'normal');
        const lit = Astronomy.Illumination(Astronomy.Body.Moon, time).phase_fraction;
        d.trueAlt.push(c.trueAlt - airless.altitude);
        // Zenthra refracts down to the rise altitude (about -0.84) and not below; the engine's
        // 'normal' refraction goes on below -1 degree, fading to the nadir: compared above -0.8.
        if (c.trueAlt > -0.8) d.alt.push(c.alt - refracted.altitude);
        const dAz = ((c.az - airless.azimuth + 540) % 360) - 180;
        d.az.push(dAz);
        if (Math.abs(c.trueAlt) < 70) d.azLow.push(dAz);
        if (!worstAz || Math.abs(dAz) > Math.abs(worstAz.dAz)) worstAz = { dAz, alt: c.trueAlt };
        d.azCos.push(dAz * Math.cos(c.trueAlt * Math.PI / 180));
        d.lit.push(c.lit - lit);
      }
      const label = deltaT === 'engine' ? 'its own' : "Zenthra's";
      const line = (name, list, digits) => {
        const s = summary(list);
        console.log(`| ${label} | ${name} | ${s.n} | ${fmt(s.median, digits)} | ${fmt(s.p95, digits)} | ${fmt(s.max, digits)} |`);
      };
      line('true (airless) altitude, degrees', d.trueAlt, 5);
      line("refracted altitude ('normal' against Zenthra's 1010 hPa, 10 C), degrees, above -0.8", d.alt, 5);
      line('azimuth, degrees', d.az, 5);
      line('azimuth, degrees, altitude within +-70', d.azLow, 5);
      line('azimuth x cos(altitude), degrees', d.azCos, 5);
      line('illuminated fraction', d.lit, 6);
      console.log(`| ${label} | (the largest azimuth difference: at altitude ${fmt(worstAz.alt, 2)}) | | | | |`);
    });
  }
}

// --- The run ----------------------------------------------------------------------------------

const started = Date.now();
console.log(`astronomy-engine ${engineVersion}; rise, set and transit over ${year}; seed ${args.seed ?? 29}.`);
const midLatitudes = [0, 15, 30, 45, 55, 65];
const grid = [];
for (const lat of midLatitudes) {
  for (const sign of lat === 0 ? [1] : [1, -1]) {
    for (const lon of [-150, -75, 0, 75, 150]) grid.push([sign * lat, lon]);
  }
}
printEventTable(compareEvents(grid, `Rise, set and transit, ${grid.length} places (latitudes 0, 15, 30, 45, 55, 65 N and S; longitudes 150 W, 75 W, 0, 75 E, 150 E), ${year}, UTC dates`, true),
                midLatitudes);
const north = [70, 75, 80, 85];
const high = [];
for (const lat of north) for (const sign of [1, -1]) for (const lon of [0, 120]) high.push([sign * lat, lon]);
printEventTable(compareEvents(high, `Further north and south: ${high.length} places (70, 75, 80, 85 N and S; longitudes 0, 120 E), ${year}`, false),
                north);
comparePhases();
comparePositions();
console.log(`\n(${((Date.now() - started) / 1000).toFixed(0)} s)`);
