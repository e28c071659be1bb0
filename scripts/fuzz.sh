#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan into build-fuzz/ and runs them all
# at once for SECONDS each (default 60). Fails when any target crashes, leaks, hangs or breaks
# its check; the input that did it is kept in build-fuzz/artifacts/<target>/ and belongs, once
# fixed, in fuzz/regressions/<target>/, where test_fuzz replays it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/install-deps.sh

# The fuzz preset: clang, ASan and UBSan, into build-fuzz/, building fuzz_all.
out=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t" "$out/logs"
  # New inputs go to the first folder (build-fuzz's own); the committed ones are only read.
  dirs=("$out/corpus/$t" "fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  extra=()
  [ -f "fuzz/$t.dict" ] && extra+=("-dict=fuzz/$t.dict")
  "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" "${extra[@]}" "${dirs[@]}" >"$out/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/logs/$t.log")
    echo "fuzz $t: ok, ${runs:-?} inputs in ${seconds} s (${rate:-?}/s)"
  else
    failed=1
    echo "fuzz $t: FAILED; log $out/logs/$t.log, input in $out/artifacts/$t/"
    tail -n 40 "$out/logs/$t.log"
  fi
done
exit "$failed"
