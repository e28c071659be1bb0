#!/usr/bin/env bash
# Runs a command while the disk is kept busy, as a phone's storage is when another app copies
# files: a loop of `dd if=/dev/zero of=FILE bs=1M count=4000 oflag=direct` on the same file
# system as the data (the folder of DISK_LOAD_DIR, default the system's temporary folder).
# Opt-in: nothing else runs it.
#   bench/disk_load.sh build/bench_save_bench
#   bench/disk_load.sh build/volley --headless --autoplay --frames 108000 --print-fps
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
work=$(mktemp -d "${DISK_LOAD_DIR:-${TMPDIR:-/tmp}}/volley-disk-load.XXXXXX")
dd=
(
  trap 'kill $dd 2>/dev/null; exit 0' TERM
  while :; do
    dd if=/dev/zero of="$work/load.bin" bs=1M count=4000 oflag=direct 2>/dev/null &
    dd=$!
    wait "$dd" || true
  done
) &
loop=$!
cleanup() {
  kill "$loop" 2>/dev/null || true
  wait "$loop" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1  # the disk's queue fills first
"$@"
