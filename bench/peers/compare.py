# The peers' table (bench/peers/run): each tool's median time per date and its events' distance
# from astronomy-engine's. Every event a tool lists is matched with the reference's event of the
# same kind at the same place nearest to it in time (the tools take "the date" differently: a
# UTC date, the date around local noon, from local mean midnight); one more than an hour from any
# is counted apart, as missed.
#
#   python3 compare.py [--reference NAME] OUTDIR TOOL ...
#   (OUTDIR/TOOL.txt each; the reference OUTDIR/NAME.txt, astronomy-engine by default)
import bisect
import collections
import statistics
import sys


def read(path):
    per_date, events = None, collections.defaultdict(list)
    with open(path) as f:
        for line in f:
            if line.startswith('# per_date_ns'):
                per_date = float(line.split()[2])
                continue
            place, _day, kind, utc = line.strip().split(',')
            events[(int(place), kind)].append(float(utc))
    for times in events.values():
        times.sort()
    return per_date, events


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def seconds(v):
    return '%.2f s' % v if v < 10 else '%.0f s' % v


args = sys.argv[1:]
reference_name = 'astronomy-engine'
if args[:1] == ['--reference']:
    reference_name, args = args[1], args[2:]
out_dir, tools = args[0], args[1:]
_, reference = read('%s/%s.txt' % (out_dir, reference_name))
first_kind = 'moonrise' if reference_name.endswith('-moon') else 'sunrise'
rows = []
for tool in tools:
    per_date, events = read('%s/%s.txt' % (out_dir, tool))
    all_diffs, sunrise, missed = [], [], 0
    for (place, kind), times in events.items():
        ref = reference.get((place, kind), [])
        for t in times:
            i = bisect.bisect_left(ref, t)
            near = [abs(ref[j] - t) for j in (i - 1, i) if 0 <= j < len(ref)]
            if not near or min(near) > 3600:
                missed += 1
                continue
            all_diffs.append(min(near))
            if kind == first_kind:
                sunrise.append(min(near))
    kinds = sorted({kind for (_, kind) in events})
    rows.append((per_date, tool, sunrise, all_diffs, missed, len(kinds)))

print('| tool | time per date | %s vs %s, median | all events: median | p95 | max | events compared (kinds) | more than an hour from any |' % (first_kind, reference_name))
print('|---|---|---|---|---|---|---|---|')
for per_date, tool, sunrise, diffs, missed, kinds in sorted(rows):
    if tool == reference_name:
        print('| %s | %.2f us | (reference) | | | | %d (%d) | |' % (tool, per_date / 1000, len(diffs), kinds))
        continue
    print('| %s | %.2f us | %s | %s | %s | %s | %d (%d) | %d |' % (
        tool, per_date / 1000, seconds(statistics.median(sunrise)) if sunrise else '-',
        seconds(statistics.median(diffs)), seconds(percentile(diffs, 95)), seconds(max(diffs)),
        len(diffs), kinds, missed))
