#!/bin/bash
# What a player's machine pays for the game in a window, against a bare window loop on the same
# drivers (tools/BareWindow.cpp: clears and presents at the same 60 frames a second), all under
# Xvfb on Mesa's software rasteriser, run alternately; prints the medians and the game's ratios:
#
# - the home screen left alone for 10 s (600 frames): CPU time (user + sys), busy time per frame
#   (frame start to the end of its present, pauses left out) and the frames drawn, also with
#   --redraw-every-frame (a still screen drawn again every frame) beside it;
# - the first drawn frame: launch to exit after the first frame, wall time and peak memory, of
#   the home screen (a returning player) and of the consent dialog (a fresh data folder);
# - a makeup level played by the autoplay (--autoplay makeup:1): busy time per frame and peak
#   memory, against the bare loop and the home screen.
#
#   scripts/window-ratio.sh [RUNS [BUILD_DIR [BARE_BUILD_DIR]]]   (default: 5 runs of build/release)
#
# An older game build that knows neither --frame-stats nor --redraw-every-frame is measured too
# (its busy times and drawn frames show as 0; the bare loop then comes from BARE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)"; exit 1; }
exec xvfb-run -a -s "-screen 0 1280x1024x24" python3 - "${1:-5}" "${2:-build/release}" \
  "${3:-${2:-build/release}}" <<'PY'
import os, re, shutil, statistics, subprocess, sys, tempfile, time

runs, build, bareBuild = int(sys.argv[1]), sys.argv[2], sys.argv[3]
game, bare = os.path.join(build, "blushbox"), os.path.join(bareBuild, "blushbox_bare_window")
for p in (game, bare):
    if not os.access(p, os.X_OK):
        sys.exit(f"{p} is missing: cmake --build --preset release")
env = dict(os.environ, SDL_AUDIODRIVER="dummy")

def measure(args):
    """Wall s, CPU s, max RSS MiB and the --frame-stats line's (frames, drawn, busy ms)."""
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = proc.stdout.read().decode()
    _, status, use = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(args))
    m = re.search(r"frames (\d+) drawn (\d+) busy_ms_per_frame ([\d.]+)", out)
    stats = (int(m[1]), int(m[2]), float(m[3])) if m else (0, 0, 0.0)
    return wall, use.ru_utime + use.ru_stime, use.ru_maxrss / 1024, stats

work = tempfile.mkdtemp()
try:
    # A returning player: consent given, then the home screen for a second.
    returning = os.path.join(work, "returning")
    os.mkdir(returning)
    with open(os.path.join(returning, "prefs.json"), "w") as f:
        f.write('{"UserChooseAgree":1}')
    measure([game, "--headless", "--local-config", "--frames", "60", "--data-dir", returning])

    def folder(kind):
        data = tempfile.mkdtemp(dir=work)
        if kind != "fresh":
            shutil.copytree(returning, data, dirs_exist_ok=True)
        return data

    help = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
    stats = ["--frame-stats"] if "--frame-stats" in help else []

    def play(kind, *extra):
        if "--redraw-every-frame" in extra and "--redraw-every-frame" not in help:
            extra = tuple(a for a in extra if a != "--redraw-every-frame")
        return measure([game, "--local-config", *stats, "--data-dir", folder(kind), *extra])

    rows = {k: [] for k in ("bare600", "home600", "homeRedraw600", "bare1", "home1", "fresh1",
                            "level")}
    for i in range(runs):
        rows["bare600"].append(measure([bare, "--frames", "600", "--frame-stats"]))
        rows["home600"].append(play("home", "--frames", "600"))
        rows["homeRedraw600"].append(play("home", "--frames", "600", "--redraw-every-frame"))
        rows["bare1"].append(measure([bare, "--frames", "1", "--frame-stats"]))
        rows["home1"].append(play("home", "--frames", "1"))
        rows["fresh1"].append(play("fresh", "--frames", "1"))
        rows["level"].append(play("home", "--autoplay", "makeup:1", "--seed", "7"))
finally:
    shutil.rmtree(work)

def med(kind, f):
    return statistics.median(f(r) for r in rows[kind])

wall = lambda r: r[0]
cpu = lambda r: r[1]
rss = lambda r: r[2]
busy = lambda r: r[3][2]
drawn = lambda r: r[3][1]
frames = lambda r: r[3][0]

print(f"Xvfb, {runs} alternating runs, medians")
print(f"{'':44} {'cpu s':>7} {'busy ms/frame':>14} {'drawn':>6} {'max RSS MiB':>12}")
for kind, label in (("bare600", "bare window loop, 600 frames"),
                    ("home600", "home screen left alone, 600 frames"),
                    ("homeRedraw600", "  same, --redraw-every-frame")):
    line = (f"{label:44} {med(kind, cpu):7.3f} {med(kind, busy):14.3f} {med(kind, drawn):6.0f}"
            f" {med(kind, rss):12.1f}")
    if kind != "bare600":
        line += (f"   cpu {med(kind, cpu) / med('bare600', cpu):.2f}x (limit 2)"
                 f"  busy {med(kind, busy) / med('bare600', busy):.2f}x")
    print(line)
print(f"{'':44} {'wall s':>7} {'':>14} {'':>6} {'max RSS MiB':>12}")
for kind, label in (("bare1", "bare window, first frame"),
                    ("home1", "home screen, first drawn frame"),
                    ("fresh1", "consent dialog, first drawn frame")):
    line = f"{label:44} {med(kind, wall):7.3f} {'':>14} {'':>6} {med(kind, rss):12.1f}"
    if kind != "bare1":
        line += (f"   wall {med(kind, wall) / med('bare1', wall):.2f}x (limit 1.5)"
                 f"  RSS {med(kind, rss) / med('bare1', rss):.2f}x (limit 1.5)")
    print(line)
print(f"{'':44} {'frames':>7} {'busy ms/frame':>14} {'drawn':>6} {'max RSS MiB':>12}")
print(f"{'makeup level (autoplay, one level)':44} {med('level', frames):7.0f}"
      f" {med('level', busy):14.3f} {med('level', drawn):6.0f} {med('level', rss):12.1f}"
      f"   busy {med('level', busy) / med('bare600', busy):.2f}x bare (limit 2)"
      f"  RSS {med('level', rss) / med('home600', rss):.2f}x home (limit 1.5)")
PY
