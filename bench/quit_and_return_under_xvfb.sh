#!/usr/bin/env bash
# What a user feels of the plovik executable after its start, under a real X
# server (Xvfb) with a session bus, on generated calendars (half of the
# events repeating):
#
# - quit: every file of a calendar of 50,000 events rewritten by another
#   program while Plovik was closed (each file's stamp changed, as after a
#   sync tool's pass), Plovik started, and SIGTERM sent as soon as today's
#   list is painted, while the check behind the start reads the changed
#   files: the time from the signal to the end of the process. "quitsame"
#   is the same with no file changed since the last run.
# - start: on calendars of 50,000 and 200,000 events, pings of the window one
#   after the other from today's list painted to 3 s after it (what the
#   start's work behind the first paint, the reminders of the next 24 hours
#   among it, costs the main thread): the longest; beside it the longest of
#   3 s of pings once that work is over (what the load alone costs).
# - return: on calendars of 50,000 and 200,000 events, the window minimised
#   and restored (WM_STATE set as a window manager sets it) once the start's
#   work is over; then for 3 s pings of the window one after the other, as
#   a window manager sends them (answered on the main thread: the longest
#   is the main thread's longest stall). Then once more away and back, and
#   one watch message sent at once (answered on the main thread with
#   today's events): its round trip. For comparison, the longest ping of 3 s
#   of pings before the window goes away: what the machine's load alone
#   costs the main thread.
# - sync: on calendars of 50,000 or 200,000 events, with the window in
#   front once the start's work is over, another program changes 1, 100 or
#   1,000 files spread over the calendars as a sync tool writes them (each
#   written under a temporary name of its own beside it, then renamed over
#   it); pings of the window one after the other from the first write until
#   the change has gone through (the reminders made anew, the last thing a
#   change sets going on the main thread, and 2 s with nothing more): the
#   longest is the main thread's longest stall; also the time from the first
#   write to those reminders. Then the same files changed back without
#   pings: the main thread's CPU time from the first write until the change
#   has gone through (what the change costs it, whatever the load).
#   "sync200000x100" is 100 files of 200,000.
#
# Each round runs every case with this build and then with the second build
# (A B A B ...), so that a round's differences come from the same moments of
# the machine. Prints the load, then per build and case the median, the
# fastest and the slowest. Not part of CTest: it needs Xvfb, xdotool and
# dbus-run-session.
#
#   bench/quit_and_return_under_xvfb.sh [BUILD_DIR] [BASE_BUILD_DIR] [ROUNDS] [WORK_DIR]
#
# Cases come from PLOVIK_BENCH_CASES (default "quit50000 quitsame50000
# start50000 start200000 return50000 return200000").
set -euo pipefail

build=$(cd "${1:-build-rel}" && pwd)
base=${2:-}
[ -n "$base" ] && base=$(cd "$base" && pwd)
rounds=${3:-5}
work=${4:-/tmp/plovik-quit-and-return}
cases=${PLOVIK_BENCH_CASES:-quit50000 quitsame50000 start50000 start200000 return50000 return200000}
export TZ=Europe/Berlin
for tool in Xvfb xdotool dbus-run-session; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 2; }
done
mkdir -p "$work"
# The quit's calendars are rewritten at each round: they are a copy of
# their own, so that the other cases start on calendars that did not change.
for c in $cases; do
  n=${c%%x*}
  n=${n//[a-z]/}
  folder="$work/calendars$n"
  [ "${c#quit[0-9]}" != "$c" ] && folder="$work/quit-calendars$n"
  if [ ! -d "$folder" ]; then
    "$build/tools/plovik-calgen" --out "$folder" --events "$n" --recurring 50 >/dev/null
  fi
done

# shellcheck source=bench/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $(date -u +%FT%TZ)"

DISPLAY=$display QT_QPA_PLATFORM=xcb dbus-run-session -- python3 - "$work" "$rounds" "$build/shell/plovik" "${base:+$base/shell/plovik}" $cases <<'PY'
import ctypes, json, os, shutil, signal, socket, statistics, struct, subprocess, sys, threading, time

work, rounds, builds, cases = sys.argv[1], int(sys.argv[2]), [b for b in sys.argv[3:5] if b], sys.argv[5:]

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
display = x11.XOpenDisplay(None)
wm_state = x11.XInternAtom(display, b"WM_STATE", 0)
wm_protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
net_wm_ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
# The application answers a ping on the root window (structure events).
x11.XSelectInput(display, x11.XDefaultRootWindow(display), (1 << 17) | (1 << 19))
pings = [0]

def ping(window):
    # What a window manager sends to tell a window that does not answer:
    # the toolkit answers on the main thread, between two of its events.
    pings[0] += 1
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = wm_protocols
    event.xclient.format = 32
    event.xclient.l[0] = net_wm_ping
    event.xclient.l[1] = pings[0]
    event.xclient.l[2] = window
    began = time.monotonic()
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    while True:
        answer = XEvent()
        x11.XNextEvent(display, ctypes.byref(answer))
        if answer.type == 33 and answer.xclient.l[0] == net_wm_ping and answer.xclient.l[1] == pings[0]:
            return (time.monotonic() - began) * 1000

def set_wm_state(window, state):
    # What a window manager writes when it iconifies (3) or restores (1) a window.
    data = (ctypes.c_long * 2)(state, 0)
    x11.XChangeProperty(display, window, wm_state, wm_state, 32, 0, data, 2)
    x11.XFlush(display)

def load():
    return float(open("/proc/loadavg").read().split()[0])

class Plovik:
    def __init__(self, plovik, home, calendars, logged=None):
        # The generated calendars are another program's folder, shared by
        # both builds; each build keeps its own settings and cache.
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, PLOVIK_HOME=home, PLOVIK_CALENDAR_FOLDERS=calendars)
        # Lines of a logging category turned on, counted as they come, with the time of the last.
        self.logged, self.seen, self.last_seen = logged, 0, 0.0
        if logged:
            env["QT_LOGGING_RULES"] = f"{logged[0]}.debug=true"
        self.began = time.monotonic()
        self.child = subprocess.Popen([plovik], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.painted = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.painted.wait(600):
            sys.exit(f"{plovik} did not paint today's list")

    def _read(self):
        for line in self.child.stderr:
            if "today's list painted" in line:
                self.painted_at = time.monotonic()
                self.painted.set()
            if self.logged and self.logged[1] in line:
                self.seen, self.last_seen = self.seen + 1, time.monotonic()

    def window(self):
        for _ in range(200):
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.child.pid),
                                    "--name", "^Plovik"], capture_output=True, text=True).stdout.split()
            if found:
                return int(found[0])
            time.sleep(0.05)
        sys.exit("no window of plovik")

    def main_thread_cpu(self):
        # Milliseconds the main thread ran, to the nanosecond.
        return int(open(f"/proc/{self.child.pid}/task/{self.child.pid}/schedstat").read().split()[0]) / 1e6

    def cpu(self):
        fields = open(f"/proc/{self.child.pid}/stat").read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def settle(self):
        # The start's own work (the check behind it) is over once the
        # process stays idle for a second.
        last = -1
        while True:
            now = self.cpu()
            if now == last:
                return
            last = now
            time.sleep(1.0)

    def quit(self):
        sent = time.monotonic()
        self.child.send_signal(signal.SIGTERM)
        self.child.wait(timeout=600)
        return (time.monotonic() - sent) * 1000

class Watch:
    def __init__(self, home):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"{home}/runtime/watch.sock")
        self.buffer = b""
        self.next_id = 0
        self.send({"kind": "hello"})

    def send(self, message):
        payload = json.dumps(message).encode()
        self.sock.sendall(struct.pack(">I", len(payload)) + payload)

    def frame(self):
        while True:
            if len(self.buffer) >= 4:
                length = struct.unpack(">I", self.buffer[:4])[0]
                if len(self.buffer) >= 4 + length:
                    payload, self.buffer = self.buffer[4:4 + length], self.buffer[4 + length:]
                    return json.loads(payload)
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                sys.exit("the watch session closed")
            self.buffer += chunk

    def round_trip(self):
        # A key that names no event: answered with today's events, on the main thread.
        self.next_id += 1
        began = time.monotonic()
        self.send({"kind": "message", "id": self.next_id,
                   "message": {"COMMAND": "CMD_CHECKEVENT", "EVENTDIC": {"key": "none"}}})
        while True:
            frame = self.frame()
            if frame.get("kind") == "reply" and frame.get("id") == self.next_id:
                return (time.monotonic() - began) * 1000

def home_of(tag, case):
    # The sync cases of one calendar share a data folder (and its cache).
    return f"{work}/{tag}-{case.split('x')[0]}"

def calendars_of(case):
    n = "".join(ch for ch in case.split("x")[0] if ch.isdigit())
    changed = case.startswith("quit") and not case.startswith("quitsame")
    return f"{work}/quit-calendars{n}" if changed else f"{work}/calendars{n}"

def prime(plovik, tag, case):
    # The first start of a data folder makes its settings and reads every
    # file into its cache: not counted.
    if not os.path.isdir(home_of(tag, case)):
        first = Plovik(plovik, home_of(tag, case), calendars_of(case))
        first.settle()
        first.quit()

def quit_case(plovik, tag, case):
    home = home_of(tag, case)
    calendars = calendars_of(case)
    # Every file's stamp changes, as when another program rewrote it;
    # "quitsame" leaves them as the last run saw them.
    if not case.startswith("quitsame"):
        now = time.time()
        for name in os.listdir(calendars):
            folder = f"{calendars}/{name}"
            if os.path.isdir(folder):
                for file in os.listdir(folder):
                    if file.endswith(".ics"):
                        os.utime(f"{folder}/{file}", (now, now))
    started = Plovik(plovik, home, calendars)
    return started.quit(), None, None

def start_case(plovik, tag, case):
    started = Plovik(plovik, home_of(tag, case), calendars_of(case))
    window = started.window()
    longest = 0.0
    while time.monotonic() < started.painted_at + 3.0:
        longest = max(longest, ping(window))
    started.settle()
    # The same 3 s once the start's work is over: what the load alone costs.
    idle = 0.0
    ended = time.monotonic() + 3.0
    while time.monotonic() < ended:
        idle = max(idle, ping(window))
    started.quit()
    return longest, None, idle

def return_case(plovik, tag, case):
    home = home_of(tag, case)
    started = Plovik(plovik, home, calendars_of(case))
    started.settle()
    window = started.window()
    watch = Watch(home)
    watch.round_trip()

    def away():
        set_wm_state(window, 3)
        started.settle()
        watch.round_trip()
        ping(window)

    def longest_ping(seconds):
        longest = 0.0
        ended = time.monotonic() + seconds
        while time.monotonic() < ended:
            longest = max(longest, ping(window))
        return longest

    # Pings one after the other for 3 s with nothing going on (what the
    # machine's load alone costs), then for 3 s after a return.
    idle = longest_ping(3.0)
    away()
    set_wm_state(window, 1)
    stall = longest_ping(3.0)
    started.settle()
    # One watch message right after another return.
    away()
    set_wm_state(window, 1)
    trip = watch.round_trip()
    started.settle()
    started.quit()
    return stall, trip, idle

# The reminders made anew after a change of the store: the last thing it sets going on the main thread.
REMINDERS = ("plovik.reminders.refresh", "reminders made anew")

def sync_files(calendars, count):
    # Files spread evenly over every calendar, in the order of their names.
    files = sorted(f"{calendars}/{folder}/{name}" for folder in os.listdir(calendars)
                   if os.path.isdir(f"{calendars}/{folder}") for name in os.listdir(f"{calendars}/{folder}")
                   if name.endswith(".ics"))
    step = max(1, len(files) // count)
    return files[step // 2::step][:count]

def write_as_a_sync_tool(files):
    # Each file's new text (a title changed, and back the next time) under a
    # temporary name of the tool's own beside it, then renamed over it.
    for path in files:
        with open(path, "rb") as f:
            text = f.read()
        text = text.replace(b"SUMMARY:~", b"SUMMARY:", 1) if b"SUMMARY:~" in text else text.replace(b"SUMMARY:", b"SUMMARY:~", 1)
        temporary = f"{os.path.dirname(path)}/tmp{os.urandom(4).hex()}"
        with open(temporary, "wb") as f:
            f.write(text)
        os.rename(temporary, path)

def sync_case(plovik, tag, case):
    home = home_of(tag, case)
    calendars = calendars_of(case)
    started = Plovik(plovik, home, calendars, logged=REMINDERS)
    started.settle()
    window = started.window()
    files = sync_files(calendars, int(case.split("x")[1]))

    def longest_ping_until(done):
        longest = 0.0
        while not done():
            longest = max(longest, ping(window))
        return longest

    # Pings for 3 s with nothing going on (what the machine's load alone costs).
    quiet_until = time.monotonic() + 3.0
    idle = longest_ping_until(lambda: time.monotonic() >= quiet_until)
    made = started.seen
    writer = threading.Thread(target=write_as_a_sync_tool, args=(files,))
    began = time.monotonic()
    writer.start()

    def through():
        now = time.monotonic()
        if now - began > 300:
            sys.exit(f"{case}: the change did not go through within 300 s")
        return not writer.is_alive() and started.seen > made and now - started.last_seen >= 2.0

    stall = longest_ping_until(through)
    writer.join()
    seen = (started.last_seen - began) * 1000
    # The files changed back, with nothing else asked of the main thread.
    made = started.seen
    cpu = started.main_thread_cpu()
    writer = threading.Thread(target=write_as_a_sync_tool, args=(files,))
    began = time.monotonic()
    writer.start()
    while not through():
        time.sleep(0.05)
    writer.join()
    cpu = started.main_thread_cpu() - cpu
    started.quit()
    return stall, seen, idle, cpu

for b, plovik in enumerate(builds):
    for c in cases:
        prime(plovik, "AB"[b], c)
results = {(b, c): [] for b in range(len(builds)) for c in cases}
loads = []
for _ in range(rounds):
    for b, plovik in enumerate(builds):
        for c in cases:
            loads.append(load())
            run = (quit_case if c.startswith("quit") else start_case if c.startswith("start")
                   else sync_case if c.startswith("sync") else return_case)
            figure = run(plovik, "AB"[b], c)
            results[(b, c)].append(figure)
            print(f"{'AB'[b]} {c}: {' / '.join(f'{x:.0f}' for x in figure if x is not None)} ms (load {loads[-1]:.1f})",
                  file=sys.stderr, flush=True)
print(f"load during the rounds: median {statistics.median(loads):.1f}, from {min(loads):.1f} to {max(loads):.1f}")
def line(label, r):
    return (f"  {label:<58} median {statistics.median(r):8.1f} ms, min {min(r):8.1f}, max {max(r):8.1f}"
            f"  ({', '.join(f'{x:.0f}' for x in r)})")

for b, plovik in enumerate(builds):
    print(f"{'AB'[b]} = {plovik}")
    for c in cases:
        r = results[(b, c)]
        if c.startswith("quit"):
            print(line(f"{c}: SIGTERM to exit", [x[0] for x in r]))
        elif c.startswith("start"):
            print(line(f"{c}: longest ping in the 3 s after the first paint", [x[0] for x in r]))
            print(line(f"{c}: longest ping of 3 s once the start's work is over", [x[2] for x in r]))
        elif c.startswith("sync"):
            print(line(f"{c}: longest ping while the files are taken in", [x[0] for x in r]))
            print(line(f"{c}: first write to the reminders made anew", [x[1] for x in r]))
            print(line(f"{c}: longest ping of the idle window (no write)", [x[2] for x in r]))
            print(line(f"{c}: main thread's CPU for the change (no pings)", [x[3] for x in r]))
        else:
            print(line(f"{c}: longest ping of the window after the return", [x[0] for x in r]))
            print(line(f"{c}: watch round trip right after the return", [x[1] for x in r]))
            print(line(f"{c}: longest ping of the idle window (no return)", [x[2] for x in r]))
PY
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
