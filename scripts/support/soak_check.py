"""Judges a soak run: its log, its gallery, and every preference state it saved.

Every state the save probe copied must parse, and at every level boundary (a state whose
makeup progress differs from the one before) the progress must have moved one level on in
roster order, every character before it must be finished, and the looks kept (their "Likes_"
keys and "last_gallery_num") must match the finished characters and the pictures on disk.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import savecheck  # noqa: E402

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")


def level_count(assets, name):
    with open(os.path.join(assets, "CharacterDesc", name + ".json")) as f:
        plan = json.load(f)["levels"]
    return max(int(entry.split(",")[1]) for entry in plan)


def progress_of(state):
    c, l = state.get("makeup_progress", "0,0").split(",")
    return int(c), int(l)


def check_state(state, roster, levels, pictures, wrapped):
    """What is wrong with one state saved at a level boundary."""
    problems = []
    c, l = progress_of(state)
    if not (0 <= c < len(roster) and 0 <= l <= levels[roster[c]]):
        return [f"progress {c},{l} is outside the roster"]
    finished = {n for n in roster if state.get(n + "_finished", 0) == 1}
    expected = set(roster) if wrapped else set(roster[:c])
    if not expected <= finished:
        problems.append(f"characters {sorted(expected - finished)} played but not finished")
    # The look in progress is named after the number of looks kept so far and the character.
    kept = state.get("last_gallery_num", 0)
    current = f"{kept:08d}-{roster[c]}"
    looks = sorted(k[len("Likes_"):] for k in state if k.startswith("Likes_"))
    done = [look for look in looks if look != current]
    if len(done) != kept:
        problems.append(f"last_gallery_num {kept} for the kept looks {done}")
    for look in looks:
        if not isinstance(state["Likes_" + look], int) or state["Likes_" + look] <= 0:
            problems.append(f"look {look} has no likes")
    for look in done:
        if look + ".png" not in pictures:
            problems.append(f"kept look {look} has no picture in the gallery")
        if re.sub(r"^\d+-", "", look) not in finished:
            problems.append(f"kept look {look} belongs to a character not finished")
    return problems


def main(data, probe, log, assets, roster_file):
    problems = []
    with open(log, errors="replace") as f:
        text = f.read()
    for mark in SANITIZER_MARKS:
        if mark in text:
            problems.append(f"sanitizer report in the log: {mark}")
    played = re.search(r"autoplay: played (\d+) level", text)
    with open(roster_file) as f:
        roster = json.load(f)["levels"]
    levels = {name: level_count(assets, name) for name in roster}
    pictures, bad = savecheck.gallery_problems(os.path.join(data, "gallery"))
    problems += bad
    if len(pictures) != len(roster):
        problems.append(f"{len(pictures)} gallery pictures for {len(roster)} characters")
    temps = [n for n in os.listdir(os.path.join(data, "gallery")) + os.listdir(data)
             if n.endswith(".tmp")]
    if temps:
        problems.append(f"temporary files left: {temps}")

    snapshots = sorted(n for n in os.listdir(probe) if n.startswith("prefs-"))
    previous, boundaries, wrapped = None, 0, False
    for name in snapshots:
        try:
            state = savecheck.load_prefs(os.path.join(probe, name))
        except (OSError, ValueError) as e:
            problems.append(f"save {name} does not parse: {e}")
            continue
        if previous is not None and progress_of(state) != progress_of(previous):
            boundaries += 1
            (pc, pl), (c, l) = progress_of(previous), progress_of(state)
            on = (c, l) == (pc, pl + 1) or (l == 0 and c == (pc + 1) % len(roster))
            if not on:
                problems.append(f"save {name}: progress went from {pc},{pl} to {c},{l}")
            wrapped = wrapped or (c < pc)
            problems += [f"save {name}: {p}" for p in
                         check_state(state, roster, levels, pictures, wrapped)]
        if previous is not None:
            if not set(previous) <= set(state):
                problems.append(f"save {name} lost keys {sorted(set(previous) - set(state))}")
            for key in (k for k in previous if k.startswith("Likes_") and k in state):
                if state[key] < previous[key]:
                    problems.append(f"save {name}: {key} fell from {previous[key]} to {state[key]}")
        previous = state
    final = savecheck.load_prefs(os.path.join(data, "prefs.json"))
    if final != previous:
        problems.append("prefs.json is not the last state saved")
    if savecheck.load_prefs(os.path.join(data, "prefs.json.good")) != final:
        problems.append("the good copy differs from prefs.json")

    print(f"levels played {played.group(1) if played else '?'}; level boundaries checked "
          f"{boundaries} of {len(snapshots)} saves; gallery pictures checked {len(pictures)}")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems or not played else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
