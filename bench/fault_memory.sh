#!/usr/bin/env bash
# Peak memory and log size of headless launches against a server that sends too much: a 200 MB
# filter-check answer, a 200 MB catalogue, a 12000 x 12000 PNG icon and a 200 MB icon, each
# shown on the more-games board. Give one or more game binaries to compare, e.g. a build of an
# older commit and build/volley. Needs python3 (its http.server serves the files) and GNU time.
#   bench/fault_memory.sh build/volley [other/volley ...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work folder $work"
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

big=$((200 * 1024 * 1024))
files=$work/files
mkdir -p "$files/conf" "$files/icon" "$files/pic"
printf 0 >"$files/check0"
{ printf 0; head -c $((big - 1)) /dev/zero | tr '\0' ' '; } >"$files/check200"
prefix='{"show":"true","icon":[],"app":[],"pad":"'
{ printf '%s' "$prefix"; head -c $((big - ${#prefix} - 2)) /dev/zero | tr '\0' a; printf '"}'; } \
  >"$files/conf/catalogue.json"
for icon in good bomb huge; do
  printf '{"show":"true","icon":["%s.png,1,com.x.y"],"app":[{"id":"com.x.y","url":"market://details?id=com.x.y","priority":1,"title":"T","desc":"D","reward":5,"portrait_pic":["p.png"]}]}' \
    "$icon" >"$files/conf/$icon.json"
done
cp "$repo/assets/promo/icon/comet_hop.png" "$files/icon/good.png"
cp "$repo/tests/data/pictures/bomb_12000.png" "$files/icon/bomb.png"
cp "$repo/assets/promo/icon/comet_hop.png" "$files/icon/huge.png"
truncate -s $big "$files/icon/huge.png"  # a real picture's start, then zeros
cp "$repo/assets/promo/pic/orbit_garden_1.png" "$files/pic/p.png"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$files" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/check0" >/dev/null && break; sleep 0.1; done

base=http://127.0.0.1:$port
# The board opens once the icon has had time to arrive.
printf '1.0 wait GiftIcon/Icon 20\n8.0 tap GiftIcon/Icon\n' >"$work/board.txt"

# The figure is the fault's only if the game asked for it (and, for an icon, opened the board
# that shows it): otherwise say so and fail rather than print a number of the wrong scene.
expect() {
  local what=$1 path=$2 scene=${3:-}
  if ! tail -n +"$((mark + 1))" "$work/server.log" | grep -qE "\"GET $path[ ?]"; then
    echo "fault_memory: the game never asked for $path ($what): not measured" >&2
    exit 1
  fi
  if [ -n "$scene" ] && ! grep -q '"UIMore' "$scene"; then
    echo "fault_memory: the more-games board was not open at the end ($what): not measured" >&2
    exit 1
  fi
}

# launch BINARY DATA CHECK CATALOGUE FRAMES [SCRIPT]: prints max RSS (kB), volley.log bytes
# (with its rotated files) and --log bytes.
launch() {
  local bin=$1 data=$2 check=$3 conf=$4 frames=$5 script=${6:-}
  mkdir -p "$data"
  sed -e "s|http://127.0.0.1:8787/remote_config/conf/index.json|$base/conf/$conf|" \
    -e "s|http://127.0.0.1:8787/remote_config/icon/|$base/icon/|" \
    -e "s|http://127.0.0.1:8787/remote_config/pic/|$base/pic/|" \
    -e "s|http://127.0.0.1:8787/check|$base/$check|" \
    "$repo/assets/demo/online_params.json" >"$data.params.json"
  local args=(--headless --frames "$frames" --seed 1 --data-dir "$data" --online-params
    "$data.params.json" --log "$data.log")
  [ -n "$script" ] && args+=(--script "$script" --dump-scene "$data.scene.json")
  rm -f "$data.log"
  /usr/bin/time -v "$bin" "${args[@]}" >/dev/null 2>"$data.time" || true
  local rss logs
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$data.time")
  logs=$(cat "$data"/volley.log* | wc -c)
  echo "$rss $logs $(wc -c <"$data.log")"
}

printf '%-34s %-10s %14s %16s %14s\n' binary case "max RSS (kB)" "volley.log (B)" "--log (B)"
n=0
for bin in "$@"; do
  n=$((n + 1))
  for c in check200 catalogue bomb huge; do
    data=$work/run$n-$c
    mark=$(wc -l <"$work/server.log")
    case $c in
      check200)
        r=$(launch "$bin" "$data" check200 good.json 100000)
        expect "$c" /check200
        ;;
      catalogue)
        r=$(launch "$bin" "$data" check0 catalogue.json 100000)
        expect "$c" /conf/catalogue.json
        ;;
      bomb | huge)
        # Earlier launches cache what they take (headless frames race ahead of the network, so
        # a launch may end before the icon has arrived); the last opens the board with it.
        for _ in 1 2 3; do
          launch "$bin" "$data" check0 $c.json 100000 >/dev/null
          [ "$(ls "$data" | grep -cE '^[0-9a-f]{32}$')" -ge 2 ] && break
        done
        r=$(launch "$bin" "$data" check0 $c.json 3000 "$work/board.txt")
        expect "$c" /icon/$c.png "$data.scene.json"
        ;;
    esac
    read -r rss logs extra <<<"$r"
    printf '%-34s %-10s %14s %16s %14s\n' "$bin" "$c" "$rss" "$logs" "$extra"
  done
done
