#!/usr/bin/env bash
# Installs what is missing, builds the game and the promotion server, starts the server on
# 127.0.0.1:8787 and opens the game window with the demo online parameters (test ads of every
# network, the promotion, reminders, sharing). Extra arguments go to volley; with your own
# --online-params the demo parameters are left out. The server stops when the game does, and
# SIGINT or SIGTERM to this script stops both (exit 130 / 143).
set -euo pipefail
cd "$(dirname "$0")/.."

headless=0
for a in "$@"; do
  [ "$a" = "--headless" ] && headless=1
done
# Without a display the window would open nowhere: say so before building anything.
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game window
cannot open. Either play on a virtual display:
    xvfb-run -s '-screen 0 720x1280x24' scripts/play.sh
or run without a window, e.g. the bot for a minute of game time:
    scripts/play.sh --headless --autoplay --frames 3600
MSG
  exit 1
fi

scripts/install-deps.sh
scripts/build.sh volley volley-promo-server

port=8787
log=build/promo-server.log
server=""
game=""
stop() {
  local pid=$1
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}
# The game runs in the background so that a signal to this script is handled at once, not
# when the game happens to end; it gets the same signal and stops after its last save.
on_signal() {
  trap '' INT TERM
  if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then
    kill "-$1" "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  fi
  game=""
  exit "$2"
}
trap 'stop "$server"' EXIT
trap 'on_signal INT 130' INT
trap 'on_signal TERM 143' TERM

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
# Keep the terminal as the game's input: a background job would otherwise get /dev/null.
build/volley "${params[@]}" "$@" <&0 &
game=$!
status=0
wait "$game" || status=$?
game=""
exit "$status"
