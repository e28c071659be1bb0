#!/usr/bin/env bash
# Our physics frame against Godot's 2D physics running the same field headless (Debian's
# godot3-server, 3.2): the volley of bench_physics_bench at 50, 200, 500 and 1000 balls, side by
# side, RUNS times. Godot runs five rounds of 300 frames (two steps of 1/120 s each) per setting:
# its defaults (broad-phase cells of 128 px, no continuous collision) and the best of the cell
# sizes 16, 32, 64, 128 and 256 with continuous collision off or by ray. Prints, per ball count,
# our median frame, Godot's, and Godot / ours (above 1: we are ahead), with the balls still
# inside Godot's walls. Not part of the test command.
#
#   bench/peers/godot.sh [BUILD_DIR] [RUNS]
#   COUNTS="50 200" bench/peers/godot.sh ...   # only these ball counts
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${2:-3}
project=$here/godot
godot=${GODOT:-godot3-server}
read -r -a counts <<<"${COUNTS:-50 200 500 1000}"

# One Godot run: cell size, continuous mode, balls; prints "median_of_round_medians in_field".
peer() {
    if [ "$1" = default ]; then
        rm -f "$project/override.cfg"
    else
        printf '[physics]\n2d/cell_size=%s\n' "$1" >"$project/override.cfg"
    fi
    "$godot" --path "$project" --fixed-fps 60 -- "balls=$3" "ccd=$2" rounds=5 frames=300 2>/dev/null |
        python3 -c '
import re, statistics, sys
for line in sys.stdin:
    m = re.search(r"medians_us=\[([^\]]*)\] in_field=(\d+)", line)
    if m:
        rounds = [float(x) for x in m.group(1).split(",")]
        print(statistics.median(rounds), m.group(2))
        break
else:
    sys.exit("godot printed no result")'
}
trap 'rm -f "$project/override.cfg" "$project/ours.json"' EXIT

for ((run = 1; run <= runs; ++run)); do
    echo "run $run"
    printf '%6s %10s %10s %16s %10s %12s %12s %12s\n' balls ours_us box2d_us godot_best_us setting \
        godot_default_us best/ours default/ours
    for n in "${counts[@]}"; do
        "$build/bench_physics_bench" --benchmark_filter="BM_VolleyAgainstBareBox2D/$n/" \
            --benchmark_out="$project/ours.json" --benchmark_out_format=json >/dev/null 2>&1
        read -r ours bare < <(python3 -c '
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
if b.get("error_occurred"): sys.exit(b.get("error_message"))
print(b["ours_ms"] * 1000, b["box2d_ms"] * 1000)' "$project/ours.json")
        read -r dflt dfield < <(peer default 0 "$n")
        best=$dflt bestfield=$dfield setting="128/off"
        for cell in 16 32 64 128 256; do
            for ccd in 0 1; do
                read -r t field < <(peer "$cell" "$ccd" "$n")
                if python3 -c "import sys; sys.exit(not $t < $best)"; then
                    best=$t bestfield=$field setting="$cell/$([ "$ccd" = 1 ] && echo ray || echo off)"
                fi
            done
        done
        python3 -c "
n, o, b, g, d = $n, $ours, $bare, $best, $dflt
print(f'{n:6d} {o:10.0f} {b:10.0f} {g:10.0f} ({$bestfield:4d}) {\"$setting\":>10s} {d:8.0f} ({$dfield:4d}) {g/o:12.2f} {d/o:12.2f}')"
    done
done
