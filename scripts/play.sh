#!/usr/bin/env bash
# Installs what is missing, builds, starts the local promotion server on 127.0.0.1:8787 and
# opens the game window with the demo online parameters (test ads of every network, the
# promotion, reminders, sharing). Extra arguments go to volley; with your own --online-params
# the demo parameters are left out. The server stops when the game does.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

port=8787
log=build/promo-server.log
server=""
stop_server() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  server=""
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

build/volley-promo-server --port "$port" --root assets/promo >"$log" 2>&1 &
server=$!
# Wait until it listens, or say why it does not.
for _ in $(seq 50); do
  grep -q "serving" "$log" 2>/dev/null && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "play: the promotion server did not start (port $port busy?):" >&2
    cat "$log" >&2 || true
    server=""
    break
  fi
  sleep 0.1
done
[ -n "$server" ] && echo "play: promotion server on http://127.0.0.1:$port (log: $log)"

params=(--online-params assets/demo/online_params.json)
for a in "$@"; do
  [ "$a" = "--online-params" ] && params=()
done
status=0
build/volley "${params[@]}" "$@" || status=$?
exit "$status"
