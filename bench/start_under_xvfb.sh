#!/usr/bin/env bash
# The start of the plovik executable to today's list painted under a real X
# server (Xvfb) with a session bus, on an empty calendar and on generated
# calendars of 10,000, 50,000 and 200,000 events (half of them repeating).
# Each round starts every size in turn, so that a round's differences come
# from the same moments of the machine; with a second build, its plovik runs
# right after this one's on each calendar (A B A B ...), on a data folder of
# its own (the calendar files linked, not copied), so that neither build's
# cache of parsed files is the other's. The first start of
# each data folder (settings written, every file parsed into the cache) is
# not counted. Prints the load, then for each build and size the median and
# the fastest start, and the start minus the empty calendar's of the same
# round. Not part of CTest: it needs Xvfb and dbus-run-session.
#
#   bench/start_under_xvfb.sh [BUILD_DIR] [BASE_BUILD_DIR] [ROUNDS] [WORK_DIR]
#
# Sizes come from PLOVIK_BENCH_SIZES (default "0 10000 50000 200000").
#
# With PLOVIK_BENCH_FIRST=1, every start is a first start ever: a data folder
# of its own, made anew (no cache), on the generated calendars (through
# PLOVIK_CALENDAR_FOLDERS); each round, per build and size, one start to
# today's events on the list and one sent SIGTERM 1.5 s after it began,
# while the calendars are read. Prints the time to the window (its first
# paint), to today's events on the list, and from the signal to the end,
# with the load beside them.
set -euo pipefail

build=$(cd "${1:-build-rel}" && pwd)
base=${2:-}
[ -n "$base" ] && base=$(cd "$base" && pwd)
rounds=${3:-9}
work=${4:-/tmp/plovik-start-under-xvfb}
sizes=${PLOVIK_BENCH_SIZES:-0 10000 50000 200000}
export TZ=Europe/Berlin
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)"; exit 2; }
mkdir -p "$work"
for n in $sizes; do
  if [ "$n" -gt 0 ] && [ ! -d "$work/home$n/data/calendars" ]; then
    "$build/tools/plovik-calgen" --out "$work/home$n/data/calendars" --events "$n" --recurring 50 >/dev/null
  fi
  mkdir -p "$work/home$n/data"
  if [ -n "$base" ] && [ ! -d "$work/home$n-base" ]; then
    mkdir -p "$work/home$n-base/data"
    [ -d "$work/home$n/data/calendars" ] && cp -al "$work/home$n/data/calendars" "$work/home$n-base/data/"
  fi
done

# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $(date -u +%FT%TZ)"

if [ "${PLOVIK_BENCH_FIRST:-0}" = 1 ]; then
DISPLAY=$display QT_QPA_PLATFORM=xcb dbus-run-session -- python3 - "$work" "$rounds" "$build/shell/plovik" "${base:+$base/shell/plovik}" $sizes <<'PY'
import os, re, shutil, signal, statistics, subprocess, sys, threading, time
work, rounds, builds, sizes = sys.argv[1], int(sys.argv[2]), [b for b in sys.argv[3:5] if b], sys.argv[5:]
sizes = [n for n in sizes if int(n) > 0]

def load():
    return float(open("/proc/loadavg").read().split()[0])

def first_start(plovik, n, quit_at=None):
    # A data folder never used: no settings, no cache.
    home = f"{work}/first-home"
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = dict(os.environ, PLOVIK_HOME=home, PLOVIK_CALENDAR_FOLDERS=f"{work}/home{n}/data/calendars",
               QT_LOGGING_RULES="plovik.refresh.debug=true")
    began = time.monotonic()
    child = subprocess.Popen([plovik], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = {}
    done = threading.Event()
    def read():
        for line in child.stderr:
            now = (time.monotonic() - began) * 1000
            if "today's list painted" in line and "window" not in seen:
                seen["window"] = now
            found = re.search(r"day 0 loaded: (\d+) events", line)
            if found and int(found.group(1)) > 0 and "list" not in seen:
                seen["list"] = now
                done.set()
    threading.Thread(target=read, daemon=True).start()
    if quit_at is not None:
        time.sleep(quit_at)
    elif not done.wait(900):
        sys.exit(f"{plovik} on {n} events showed nothing")
    sent = time.monotonic()
    child.send_signal(signal.SIGTERM)
    child.wait(timeout=600)
    ended = (time.monotonic() - sent) * 1000
    shutil.rmtree(home, ignore_errors=True)
    return seen.get("window"), seen.get("list"), ended

results = {(b, n): {"window": [], "list": [], "quit": []} for b in range(len(builds)) for n in sizes}
loads = []
for _ in range(rounds):
    for n in sizes:
        for b, plovik in enumerate(builds):
            loads.append(load())
            window, listed, _ = first_start(plovik, n)
            _, _, quit_ms = first_start(plovik, n, quit_at=1.5)
            r = results[(b, n)]
            r["window"].append(window); r["list"].append(listed); r["quit"].append(quit_ms)
            print(f"{'AB'[b]} {int(n) // 1000}k: window {window:.0f} ms, list {listed:.0f} ms, "
                  f"SIGTERM during the first read to exit {quit_ms:.0f} ms (load {loads[-1]:.1f})",
                  file=sys.stderr, flush=True)
print(f"load during the rounds: median {statistics.median(loads):.1f}, from {min(loads):.1f} to {max(loads):.1f}")
for b, plovik in enumerate(builds):
    print(f"{'AB'[b]} = {plovik}")
    for n in sizes:
        r = results[(b, n)]
        for what, label in (("window", "first start: to the window"), ("list", "first start: to today's events"),
                            ("quit", "SIGTERM 1.5 s after the start, to the end")):
            v = r[what]
            print(f"  {int(n) // 1000:>4}k {label:<42} median {statistics.median(v):8.0f} ms, "
                  f"min {min(v):8.0f}, max {max(v):8.0f}  ({', '.join(f'{x:.0f}' for x in v)})")
PY
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit 0
fi

DISPLAY=$display QT_QPA_PLATFORM=xcb dbus-run-session -- python3 - "$work" "$rounds" "$build/shell/plovik" "${base:+$base/shell/plovik}" $sizes <<'PY'
import os, statistics, subprocess, sys, time
work, rounds, builds, sizes = sys.argv[1], int(sys.argv[2]), [b for b in sys.argv[3:5] if b], sys.argv[5:]
def start(plovik, n):
    home = f"{work}/home{n}" + ("-base" if len(builds) == 2 and plovik == builds[1] else "")
    env = dict(os.environ, PLOVIK_HOME=home)
    began = time.monotonic()
    child = subprocess.Popen([plovik, "--exit-after-first-paint"], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    painted = None
    for line in child.stderr:
        if painted is None and "today's list painted" in line:
            painted = (time.monotonic() - began) * 1000
    if child.wait(timeout=300) != 0 or painted is None:
        sys.exit(f"{plovik} on {n} events did not report its first paint and end")
    return painted
for plovik in builds:
    for n in sizes:
        start(plovik, n)  # settings and cache made
times = {(b, n): [] for b in range(len(builds)) for n in sizes}
extra = {(b, n): [] for b in range(len(builds)) for n in sizes}
for _ in range(rounds):
    for b, plovik in enumerate(builds):
        got = {n: start(plovik, n) for n in sizes}
        for n in sizes:
            times[(b, n)].append(got[n])
            extra[(b, n)].append(got[n] - got[sizes[0]])
for b, plovik in enumerate(builds):
    print(f"{'AB'[b]} = {plovik}")
    for n in sizes:
        t, e = times[(b, n)], extra[(b, n)]
        line = f"  {int(n) // 1000:>4}k paint median {statistics.median(t):7.1f} ms min {min(t):7.1f}"
        if n != sizes[0]:
            line += f"   minus empty median {statistics.median(e):+7.1f} ms min {min(e):+7.1f}"
        print(line)
if len(builds) == 2:
    for n in sizes:
        ratios = [a / b for a, b in zip(times[(0, n)], times[(1, n)])]
        print(f"A/B {int(n) // 1000:>4}k paint median {statistics.median(ratios):.3f}")
PY
