"""Kills the autoplay at random moments and checks what each kill leaves in the data folder.

A reference run (save probe preloaded, on the same slowed disk as the killed runs) records the
sequence of saved preference states S1..Sn and how long the whole run takes; the kills are drawn
from that time, so they reach the last saves and the gallery picture too. The run is
deterministic (fixed seed, fixed frame time), so every killed run saves the same sequence. After a kill that came after c completed saves (the probe's count), prefs.json must hold
S(c) (the save in progress did not land) or S(c+1) (it landed, the count had not been written);
no file at all only before the first save. The last good copy must parse and be no newer than
the store and at most one save behind it. Every gallery .png must be a complete 512 x 421 PNG.
Then the game is started again on the folder: it must start cleanly, keep the progress and
leave no temporary file behind.

Each kill is counted by what it interrupted, judged by what it left: before the first save,
during a save (a preference temporary file), during the picture write (a gallery temporary file),
between saves, or after the last save (including runs that ended before their kill).
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402

GAME_ARGS = ["--headless", "--local-config", "--seed", "7"]


PHASES = [("before", "before the first save"), ("during", "during a save"),
          ("picture", "during the picture write"), ("between", "between saves"),
          ("after", "after the last save")]


def temp_files(data, folders=("", "gallery")):
    out = []
    for sub in folders:
        folder = os.path.join(data, sub)
        if os.path.isdir(folder):
            out += [os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".tmp")]
    return out


def slowed(args):
    """The environment of a run on the slowed disk."""
    return {"SAVE_PROBE_FSYNC_US": str(args.fsync_us),
            "SAVE_PROBE_PICTURE_FSYNC_US": str(args.picture_fsync_us)}


def read_events(probe):
    try:
        with open(os.path.join(probe, "events")) as f:
            return [line.split() for line in f.read().splitlines() if line.strip()]
    except FileNotFoundError:
        return []


def run_reference(args, work):
    data, probe = os.path.join(work, "data"), os.path.join(work, "probe")
    os.makedirs(probe)
    # Slowed as the killed runs are: a window drawn from a faster run never reaches its end.
    env = dict(os.environ, SAVE_PROBE_DIR=probe, LD_PRELOAD=args.probe, **slowed(args))
    start = time.monotonic()
    done = subprocess.run([args.game, *GAME_ARGS, "--autoplay", f"makeup:{args.levels}",
                           "--data-dir", data], env=env, capture_output=True)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"reference run failed (exit {done.returncode}):\n{done.stderr.decode()[-2000:]}")
    events = read_events(probe)
    states = [savecheck.load_prefs(os.path.join(probe, f"prefs-{k:05d}.json"))
              for k in range(1, sum(e[0] == "prefs" for e in events) + 1)]
    pictures = [e[1] for e in events if e[0] == "gallery"]
    return wall, events, states, pictures


def check_kill(args, ref, index, work):
    """(kind, problems) for one killed run."""
    wall, ref_events, states, ref_pictures = ref
    rnd = random.Random(args.seed * 1_000_003 + index)
    delay = rnd.uniform(0.05, wall * 1.05)
    data, probe = os.path.join(work, "data"), os.path.join(work, "probe")
    os.makedirs(probe)
    env = dict(os.environ, SAVE_PROBE_DIR=probe, LD_PRELOAD=args.probe, **slowed(args))
    game = subprocess.Popen([args.game, *GAME_ARGS, "--autoplay", f"makeup:{args.levels}",
                             "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        game.wait(timeout=delay)
        killed = False
    except subprocess.TimeoutExpired:
        game.send_signal(signal.SIGKILL)
        game.wait()
        killed = True
    problems = []
    events = read_events(probe)
    if events != ref_events[:len(events)]:
        problems.append("the killed run saved in another order than the reference run")
    c = sum(e[0] == "prefs" for e in events)
    pics = sum(e[0] == "gallery" for e in events)
    prefs_leftovers, picture_leftovers = temp_files(data, ("",)), temp_files(data, ("gallery",))

    def state_index(path):
        """k when the file holds S(k); 0 when absent; None when broken or unknown."""
        if not os.path.exists(path):
            return 0
        try:
            state = savecheck.load_prefs(path)
        except (OSError, ValueError) as e:
            problems.append(f"{os.path.basename(path)} does not parse: {e}")
            return None
        matches = [k + 1 for k, s in enumerate(states) if s == state]
        if not matches:
            problems.append(f"{os.path.basename(path)} holds a state the reference never saved")
            return None
        return min(matches, key=lambda k: abs(k - c))

    store = state_index(os.path.join(data, "prefs.json"))
    if store is not None and store not in (c, c + 1):
        problems.append(f"prefs.json holds save {store}, the kill came after {c}")
    good = state_index(os.path.join(data, "prefs.json.good"))
    if store is not None and good is not None and not (store - 1 <= good <= store):
        problems.append(f"the good copy holds save {good}, the store {store}")

    pictures, bad = savecheck.gallery_problems(os.path.join(data, "gallery"))
    problems += bad
    if pictures != sorted(ref_pictures[:len(pictures)]) or len(pictures) not in (pics, pics + 1):
        problems.append(f"gallery holds {pictures}, the probe saw {pics} written")

    if store is not None and store > 0:
        problems += check_restart(args, data, states[store - 1])

    if not killed:
        kind = "after"
    elif picture_leftovers:
        kind = "picture"
    elif prefs_leftovers:
        kind = "during"
    elif c == 0:
        kind = "before"
    elif c >= len(states):
        kind = "after"
    else:
        kind = "between"
    return kind, problems


def check_restart(args, data, state):
    """The game started again on the folder: a clean start that keeps the progress and leaves no
    temporary file."""
    done = subprocess.run([args.game, *GAME_ARGS, "--frames", "3", "--data-dir", data],
                          capture_output=True)
    log = done.stderr.decode(errors="replace") + done.stdout.decode(errors="replace")
    problems = []
    if done.returncode != 0:
        problems.append(f"the restart exited {done.returncode}")
    for word in ("damaged", "restored from", "cannot", "error"):
        if word in log.lower():
            problems.append(f"the restart logged '{word}': " +
                            next(line for line in log.splitlines() if word in line.lower()))
    try:
        after = savecheck.load_prefs(os.path.join(data, "prefs.json"))
        key = "makeup_progress"
        if after.get(key) != state.get(key):
            problems.append(f"the restart moved {key} from {state.get(key)} to {after.get(key)}")
    except (OSError, ValueError) as e:
        problems.append(f"prefs.json after the restart does not parse: {e}")
    if temp_files(data):
        problems.append(f"temporary files left after the restart: {temp_files(data)}")
    return problems


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--game", required=True)
    p.add_argument("--probe", required=True)
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--levels", type=int, default=6)
    p.add_argument("--fsync-us", type=int, default=3000)
    p.add_argument("--picture-fsync-us", type=int, default=60000)
    p.add_argument("--keep", help="folder to copy the data folder of each failing run into")
    args = p.parse_args()
    root = tempfile.mkdtemp(prefix="crash-safety-")
    started = time.monotonic()
    ref = run_reference(args, os.path.join(root, "reference"))
    print(f"reference: makeup:{args.levels}, {ref[0]:.2f} s, {len(ref[2])} saves, "
          f"{len(ref[3])} gallery picture(s)", flush=True)
    counts, failures = {kind: 0 for kind, _ in PHASES}, 0

    def one(i):
        work = os.path.join(root, f"run{i:04d}")
        try:
            return i, work, *check_kill(args, ref, i, work)
        except Exception as e:  # a checker fault counts as a failure, not a crash of the run
            return i, work, "between", [f"checker: {e!r}"]

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for i, work, kind, problems in pool.map(one, range(args.runs)):
            counts[kind] += 1
            if problems:
                failures += 1
                print(f"run {i}: " + "; ".join(problems), flush=True)
                if args.keep:
                    shutil.copytree(work, os.path.join(args.keep, f"run{i:04d}"),
                                    dirs_exist_ok=True)
            shutil.rmtree(work, ignore_errors=True)
            if (i + 1) % 100 == 0:
                print(f"... {i + 1} runs", flush=True)
    shutil.rmtree(root, ignore_errors=True)
    phases = ", ".join(f"{label} {counts[kind]}" for kind, label in PHASES)
    print(f"runs {args.runs} (seed {args.seed}, {args.jobs} at a time, "
          f"{time.monotonic() - started:.0f} s): killed {phases}; failures {failures}")
    empty = [label for kind, label in PHASES if counts[kind] == 0]
    if empty and args.runs >= 200:
        print(f"no kill landed {', '.join(empty)}: the window does not cover the run", flush=True)
    return 1 if failures or (empty and args.runs >= 200) else 0


if __name__ == "__main__":
    sys.exit(main())
