#!/bin/bash
# Start-up of the release game to its first screen against a bare SDL2 window with an OpenGL ES 2
# context on the same drivers (tools/BareWindow.cpp: clears, presents one frame, exits), both
# headless, run alternately; prints the medians of wall time, CPU time (user + sys) and peak
# memory (max RSS) of each, and the game's ratios to the bare window.
#
#   scripts/startup-ratio.sh [RUNS [BUILD_DIR]]      (default: 10 runs of build/release)
#
# The game starts with --frames 5 from a data folder of a returning player (the folder a first
# session left after consent: the home screen) and from a fresh one (the consent dialog first),
# each run in a folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "${1:-10}" "${2:-build/release}" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

runs, build = int(sys.argv[1]), sys.argv[2]
game, bare = os.path.join(build, "blushbox"), os.path.join(build, "blushbox_bare_window")
for p in (game, bare):
    if not os.access(p, os.X_OK):
        sys.exit(f"{p} is missing: cmake --build --preset release")

def measure(args):
    """Wall seconds, CPU seconds (user + sys) and max RSS in MiB of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, use = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(args))
    return wall, use.ru_utime + use.ru_stime, use.ru_maxrss / 1024

work = tempfile.mkdtemp()
try:
    # The returning player's folder is what a first session left: consent given, then the home
    # screen for a second, with the keys a first launch records.
    returning = os.path.join(work, "returning")
    os.mkdir(returning)
    with open(os.path.join(returning, "prefs.json"), "w") as f:
        f.write('{"UserChooseAgree":1}')
    measure([game, "--headless", "--local-config", "--frames", "60", "--data-dir", returning])
    results = {"bare": [], "home": [], "fresh": []}
    for i in range(runs):
        results["bare"].append(measure([bare, "--headless"]))
        for kind in ("home", "fresh"):
            data = tempfile.mkdtemp(dir=work)
            if kind == "home":
                shutil.copytree(returning, data, dirs_exist_ok=True)
            results[kind].append(measure([game, "--headless", "--local-config", "--frames", "5",
                                          "--data-dir", data]))
finally:
    shutil.rmtree(work)

med = {k: [statistics.median(r[i] for r in v) for i in range(3)] for k, v in results.items()}
print(f"{runs} alternating runs, medians    wall s    cpu s   max RSS MiB")
labels = {"bare": "bare window", "home": "game, home screen", "fresh": "game, consent (fresh)"}
for kind in ("bare", "home", "fresh"):
    w, c, m = med[kind]
    line = f"{labels[kind]:<30} {w:8.3f} {c:8.3f} {m:12.1f}"
    if kind != "bare":
        bw, bc, bm = med["bare"]
        line += f"   wall {w / bw:.2f}x  cpu {c / bc:.2f}x  RSS {m / bm:.2f}x"
    print(line)
PY
