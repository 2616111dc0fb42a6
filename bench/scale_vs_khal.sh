#!/usr/bin/env bash
# The calendar store against khal (a command-line calendar on the same
# folders, with its own cache warm), on generated calendars of 10,000, 50,000
# and 200,000 events, half of them repeating. Not part of CTest: it needs
# khal (apt-get install khal), a Release build and minutes to hours (khal
# builds its cache of 200,000 events once, for a long while).
#
#   bench/scale_vs_khal.sh [BUILD_DIR] [WORK_DIR] [BASE_BUILD_DIR]
#
# 1. Day rows: for yesterday, today and tomorrow, the rows the day list shows
#    (plovik-dayquery --rows: every event on every day it covers) against
#    `khal list` of that day, compared as multisets of (start, end, title);
#    prints the counts and whether they are identical (10k, 50k and 200k;
#    PLOVIK_BENCH_ROW_SIZES to change).
# 2. One day's query as a whole command, warm (both caches filled):
#    plovik-dayquery against `khal list`, run in turn A B A B ... (7 pairs
#    after one warm-up each, PLOVIK_BENCH_PAIRS to change) and timed as whole
#    processes; prints min and median wall and CPU seconds and page faults,
#    peak memory, and the pairwise ratio A/B (10k and 50k); quote the
#    medians. With a second build (BASE_BUILD_DIR), its plovik-dayquery runs
#    in the same turns (A B C A B C ..., each build with a cache of its own),
#    and the ratios A/B and A/C are printed: before and after side by side.
# The machine's load is printed first. Times in the zone Europe/Berlin.
set -euo pipefail

build=$(cd "${1:-build-rel}" && pwd)
work=${2:-/tmp/plovik-scale-vs-khal}
dayquery=$build/tools/plovik-dayquery
calgen=$build/tools/plovik-calgen
base=${3:-}
[ -n "$base" ] && base=$(cd "$base" && pwd)
basehome=$work/home-base
export TZ=Europe/Berlin
export PLOVIK_HOME=$work/home
mkdir -p "$work" "$PLOVIK_HOME"
command -v khal >/dev/null || { echo "khal is not installed (apt-get install khal)"; exit 2; }
[ -x "$dayquery" ] || { echo "no $dayquery: build plovik-dayquery in $build"; exit 2; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $(date -u +%FT%TZ)"
today=$(date +%F)
days=("$(date -d yesterday +%F)" "$today" "$(date -d tomorrow +%F)")

khalconf() { # events
  local n=$1 conf=$work/khal$1.conf
  if [ ! -f "$conf" ]; then
    {
      echo "[calendars]"
      for c in 1 2 3 4; do printf '[[c%s]]\npath = %s/cal%s/calendar%s\n' "$c" "$work" "$n" "$c"; done
      printf '[locale]\nlocal_timezone = %s\ndefault_timezone = %s\n' "$TZ" "$TZ"
      printf 'timeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n'
      printf 'datetimeformat = %%Y-%%m-%%dT%%H:%%M\nlongdatetimeformat = %%Y-%%m-%%dT%%H:%%M\n'
      printf '[sqlite]\npath = %s/khal%s.db\n' "$work" "$n"
    } >"$conf"
  fi
  echo "$conf"
}

prepare() { # events: the calendar, both caches warm
  local n=$1
  [ -d "$work/cal$n" ] || "$calgen" --out "$work/cal$n" --events "$n" --recurring 50
  khal -c "$(khalconf "$n")" list "$today" 1d >/dev/null 2>&1
  "$dayquery" --root "$work/cal$n" --from "$today" >/dev/null 2>&1
  if [ -n "$base" ]; then
    mkdir -p "$basehome"
    PLOVIK_HOME=$basehome "$base/tools/plovik-dayquery" --root "$work/cal$n" --from "$today" >/dev/null 2>&1
  fi
}

# (start, end, title) of plovik's rows, all-day ones by their dates as khal
# writes them; khal's lines are that already.
compare() { # plovik-rows khal-list
  python3 - "$1" "$2" <<'EOF'
import collections, sys
def plovik(path):
    rows = collections.Counter()
    for line in open(path, encoding='utf-8'):
        fields = line.rstrip('\n').split(' ', 4)
        if len(fields) == 5:
            _, start, end, allday, title = fields
            rows[(start[:10], end[:10], title) if allday == '1' else (start, end, title)] += 1
    return rows
def khal(path):
    rows = collections.Counter()
    for line in open(path, encoding='utf-8'):
        fields = line.rstrip('\n').split(' ', 2)
        if len(fields) == 3:
            rows[tuple(fields)] += 1
    return rows
p, k = plovik(sys.argv[1]), khal(sys.argv[2])
missing, extra = sum((k - p).values()), sum((p - k).values())
print(f"plovik {sum(p.values())} khal {sum(k.values())} missing {missing} extra {extra} "
      + ("identical" if missing == 0 and extra == 0 else "DIFFERENT"))
EOF
}

for n in ${PLOVIK_BENCH_ROW_SIZES:-10000 50000 200000}; do
  prepare "$n"
  for day in "${days[@]}"; do
    "$dayquery" --root "$work/cal$n" --from "$day" --rows >"$work/rows.txt" 2>/dev/null
    khal -c "$(khalconf "$n")" list --format '{start} {end} {title}' --day-format '' "$day" 1d \
      >"$work/khal.txt" 2>/dev/null
    echo "day rows $((n / 1000))k $day: $(compare "$work/rows.txt" "$work/khal.txt")"
  done
done

# Whole-process times of commands run in turn, and the ratios of the first
# to each other one, turn by turn.
paired() { # runs command-a command-b [command-c]
  python3 - "$@" <<'EOF'
import resource, shlex, statistics, subprocess, sys, time
runs, commands = int(sys.argv[1]), [shlex.split(c) for c in sys.argv[2:]]
def once(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    faults = after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt
    return wall, cpu, faults, after.ru_maxrss / 1024
for command in commands:
    once(command)
figures = [[] for _ in commands]
for _ in range(runs):
    for i, command in enumerate(commands):
        figures[i].append(once(command))
for name, rows in zip("ABC", figures):
    for j, what in enumerate(["wall s", "cpu s", "faults"]):
        values = [row[j] for row in rows]
        print(f"{name} {what:8} min {min(values):.3f} median {statistics.median(values):.3f}")
    print(f"{name} peak MiB (largest so far) {max(row[3] for row in rows):.1f}")
for other, name in zip(figures[1:], "BC"):
    for j, what in enumerate(["wall", "cpu", "faults"]):
        ratios = [a[j] / b[j] for a, b in zip(figures[0], other)]
        print(f"A/{name} {what:6} min {min(ratios):.3f} median {statistics.median(ratios):.3f}")
EOF
}

for n in 10000 50000; do
  prepare "$n"
  echo "one day's query, $((n / 1000))k events: A plovik-dayquery, B khal list (warm)${base:+, C plovik-dayquery of the base build}; load $(cut -d' ' -f1-3 /proc/loadavg)"
  paired "${PLOVIK_BENCH_PAIRS:-7}" "$dayquery --root $work/cal$n --from $today" \
    "khal -c $(khalconf "$n") list --format '{start} {end} {title}' --day-format '' $today 1d" \
    ${base:+"env PLOVIK_HOME=$basehome $base/tools/plovik-dayquery --root $work/cal$n --from $today"}
done
