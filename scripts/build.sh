#!/usr/bin/env bash
# Configures and builds with a preset of CMakePresets.json: release into build/, or sanitize into
# build-sanitize/ with --sanitize; the benchmarks only with --benchmarks. Every target, or only
# the targets named.
#   scripts/build.sh [--sanitize] [--benchmarks] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
benchmarks=OFF
targets=()
for a in "$@"; do
  case "$a" in
    --sanitize) preset=sanitize ;;
    --benchmarks) benchmarks=ON ;;
    *) targets+=(--target "$a") ;;
  esac
done
cmake --preset "$preset" -DVOLLEY_BENCHMARKS="$benchmarks" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
