#!/usr/bin/env bash
# Wall time of --simulate: N sessions (default 100) of M game minutes (default 20) under the demo
# parameters, with the local promotion server on a free port answering the filter check. First
# checks that the report is of what was asked: N sessions, each with turns played, and ads loaded
# and shown; a time for sessions that played nothing is no figure.
#   bench/simulate.sh build [N] [M]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [SESSIONS] [MINUTES]}" && pwd)
sessions=${2:-100}
minutes=${3:-20}
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$build/volley-promo-server" --port 0 >"$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's/.* on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the promotion server did not start" >&2; exit 1; }
sed "s/:8787\//:$port\//g" "$repo/assets/demo/online_params.json" >"$work/params.json"

start=$(date +%s.%N)
"$build/volley" --simulate "$sessions" --session-minutes "$minutes" --report "$work/report" \
  --online-params "$work/params.json"
end=$(date +%s.%N)

python3 - "$work/report/report.json" "$sessions" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
sessions = report["sessions"]
assert len(sessions) == int(sys.argv[2]), f"{len(sessions)} sessions in the report"
assert all(s["turns"] > 0 for s in sessions), "a session played no turn"
shows = sum(f["shows"] for p in report["providers"].values() for f in p.values())
assert shows > 0, "no ad was shown: the filter check did not let the networks in"
PY
echo "simulate: $sessions sessions x $minutes min in $(echo "$end - $start" | bc) s (load $(cut -d' ' -f1 /proc/loadavg))"
