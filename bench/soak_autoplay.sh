#!/usr/bin/env bash
# A long headless autoplay with a big volley every turn, to show that no ball ever leaves the
# field: the game warns "a ball left the field" whenever its last guard has to land a stray.
# Opt-in, never run by the test command.
#
#   bench/soak_autoplay.sh [VOLLEY] [MINUTES] [BALLS] [SEED]
#
# defaults: build/volley, 60 minutes of play (216 000 frames at 60 fps), 1000 balls, seed 1.
# The run starts at the checkpoint of that many balls; it goes on in five-minute pieces on one
# data folder, each with the checkpoint set again, so the first run a piece starts after a loss
# has that many balls too. Fails when a ball left the field, or when a piece did not end cleanly.
set -euo pipefail

volley=${1:-build/volley}
minutes=${2:-60}
balls=${3:-1000}
seed=${4:-1}
piece=5

dir=$(mktemp -d /tmp/volley-soak-XXXXXX)
trap 'rm -rf "$dir"' EXIT
"$volley" --headless --data-dir "$dir/data" --frames 2 >/dev/null 2>&1
checkpoint() {
    sqlite3 "$dir/data/prefs.sqlite3" \
        "INSERT OR REPLACE INTO prefs(key, value) VALUES('CheckPoint', '$balls')"
}

strays=0
turns=0
start=$(date +%s)
for ((done = 0; done < minutes; done += piece)); do
    n=$((minutes - done < piece ? minutes - done : piece))
    checkpoint
    "$volley" --headless --autoplay --seed "$((seed + done))" --data-dir "$dir/data" \
        --frames $((n * 3600)) >"$dir/out" 2>"$dir/err" || {
        echo "soak: the piece at minute $done failed"
        tail -5 "$dir/err"
        exit 1
    }
    summary=$(grep '^autoplay:' "$dir/out" || true)
    left=$(grep -c 'a ball left the field' "$dir/err" || true)
    strays=$((strays + left))
    t=$(sed -n 's/.*turns=\([0-9]*\).*/\1/p' <<<"$summary")
    turns=$((turns + ${t:-0}))
    grep 'a ball left the field' "$dir/err" | head -3 || true
    echo "soak: minutes $done-$((done + n)): $summary; left the field: $left"
done
echo "soak: $minutes minutes of play, $turns turns, $strays balls left the field," \
    "$(($(date +%s) - start)) s"
[ "$strays" -eq 0 ]
