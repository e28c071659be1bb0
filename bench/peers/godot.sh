#!/usr/bin/env bash
# Our physics frame against Godot's 2D physics running the same field headless (Debian's
# godot3-server, 3.2): the volley of bench_physics_bench at 50, 200, 500 and 1000 balls. A Godot
# run is five rounds of 300 frames (two steps of 1/120 s each). Each measuring round runs ours
# once and Godot once in each setting, the order turning every round so load from the rest of
# the machine falls on all alike: its defaults (128 px broad-phase cells, no continuous
# collision) and the cells 16, 32, 64, 128 and 256 px with continuous collision off or by ray.
# Godot's best is the setting with the lowest median over the rounds; picking the lowest of ten
# single noisy runs instead would flatter it. Prints each round, then per ball count the
# medians and Godot / ours as min and median of the rounds (above 1: we are ahead), with the
# fewest balls still inside Godot's walls. Not part of the test command.
#
#   bench/peers/godot.sh [BUILD_DIR] [RUNS]     # RUNS: measuring rounds, default 5
#   COUNTS="50 200" bench/peers/godot.sh ...   # only these ball counts
#   SETTINGS="32/0 64/1" bench/peers/godot.sh  # only these of Godot's settings (cells/continuous)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
runs=${2:-5}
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

# Our median frame and bare Box2D's, in microseconds.
ours() {
    "$build/bench_physics_bench" --benchmark_filter="BM_VolleyAgainstBareBox2D/$1/" \
        --benchmark_out="$project/ours.json" --benchmark_out_format=json >/dev/null 2>&1
    python3 -c '
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
if b.get("error_occurred"): sys.exit(b.get("error_message"))
print(round(b["ours_ms"] * 1000, 1), round(b["box2d_ms"] * 1000, 1))' "$project/ours.json"
}

read -r -a settings <<<"ours default ${SETTINGS:-16/0 16/1 32/0 32/1 64/0 64/1 128/0 128/1 256/0 256/1}"
summary=()
for n in "${counts[@]}"; do
    echo "$n balls, $runs rounds: frame in us (Godot's balls in the field)"
    rows=""
    for ((run = 0; run < runs; ++run)); do
        line="" k=${#settings[@]}
        for ((i = 0; i < k; ++i)); do
            s=${settings[$(((i + run * 5) % k))]}  # each round starts elsewhere in the list
            o="" t=""
            case $s in
                ours) read -r o b < <(ours "$n") || true; r="ours=$o box2d=$b" t=$o ;;
                default) read -r t f < <(peer default 0 "$n") || true; r="default=$t,$f" ;;
                *) read -r t f < <(peer "${s%/*}" "${s#*/}" "$n") || true; r="$s=$t,$f" ;;
            esac
            [ -n "$t" ] || { echo "$n balls, $s: no figure" >&2; exit 1; }
            line+="$r "
        done
        rows+="$line"$'\n'
        echo "  round $((run + 1)): $line"
    done
    summary+=("$(python3 -c '
import statistics as st, sys
n = sys.argv[1]
rounds = [dict(kv.split("=") for kv in line.split()) for line in sys.stdin if line.strip()]
ours = [float(r["ours"]) for r in rounds]
def times(key): return [float(r[key].split(",")[0]) for r in rounds]
def field(key): return min(int(r[key].split(",")[1]) for r in rounds)
tried = [k for k in rounds[0] if "/" in k]
best = min(tried, key=lambda k: st.median(times(k)))
name = best.split("/")[0] + ("/ray" if best.endswith("/1") else "/off")
def ratio(key):
    q = [t / o for t, o in zip(times(key), ours)]
    return f"{min(q):.2f} / {st.median(q):.2f}"
box2d = st.median(float(r["box2d"]) for r in rounds)
d = "default"
# Its fastest setting in each round on its own: the figure that luck can flatter.
anyq = [min(float(r[k].split(",")[0]) for k in tried) / o for r, o in zip(rounds, ours)]
print(f"{n:>6} {st.median(ours):8.0f} {box2d:9.0f} {st.median(times(best)):8.0f} {name:>8}"
      f" {st.median(times(d)):9.0f}   {ratio(best):11s}   {ratio(d):11s}"
      f"   {min(anyq):.2f} / {st.median(anyq):.2f}    {field(best)} / {field(d)}")
' "$n" <<<"$rows")")
done

echo
echo "medians of the rounds; Godot / ours as min / median of the rounds; fewest Godot balls in"
echo "the field. Godot's best: the setting with the lowest median (cells px / continuous);"
echo "round's best: its fastest setting in each round, whichever it was."
printf '%6s %8s %9s %8s %8s %9s   %-11s   %-11s   %-12s   %s\n' balls ours_us box2d_us best_us \
    setting dflt_us best/ours default/ours round\'s_best in_field
printf '%s\n' "${summary[@]}"
