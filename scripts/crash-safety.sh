#!/usr/bin/env bash
# Crash safety of the saves: kills the release autoplay with SIGKILL at random moments (seeded,
# so a failing run can be repeated) and checks the data folder each kill leaves. Builds the
# release game if needed. Options go to scripts/support/crash_safety.py: --runs N (1000),
# --jobs N (4 runs at a time), --seed N (1), --levels N (6: the first character to its gallery
# picture and one level more), --fsync-us N (3000: each fsync waits that long, a slow disk),
# --picture-fsync-us N (60000: the gallery picture's fsync, a large file on that disk), --keep DIR
# (copies the folders of failing runs there). The kill moments are drawn from a reference run on
# the same slowed disk; the summary counts the kills by what they interrupted. See README "Soak
# and crash safety".
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/release/blushbox ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target blushbox -j 4
fi
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
cc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$probe_dir/save_probe.so" \
  scripts/support/save_probe.c -ldl
python3 scripts/support/crash_safety.py --game build/release/blushbox \
  --probe "$probe_dir/save_probe.so" "$@"
