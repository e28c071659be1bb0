#!/usr/bin/env bash
# Builds the browser version into build-web/ (the page, its script, the .wasm and the packed
# assets in build-web/dist/), installing what a fresh Debian 12 machine lacks. With --serve it
# then serves the page and the promotion catalogue from one origin, with the demo parameters.
# --tests also builds the game's logic tests to run under node (ctest -L node in build-web/).
#   scripts/web.sh [--tests] [--serve [PORT]] [--host ADDR]
set -euo pipefail
cd "$(dirname "$0")/.."
serve=false
port=8080
host=127.0.0.1
tests=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=true
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --host) host=${2:?--host takes an address}; shift ;;
    --tests) tests=ON ;;
    *) echo "usage: scripts/web.sh [--tests] [--serve [PORT]] [--host ADDR]" >&2; exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
packages=(emscripten tcl dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The libraries are built from Debian's own sources, so apt needs their index.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version: 2.26.5'; then
  echo "web: adding Debian 12's source index"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    "${sudo[@]}" tee /etc/apt/sources.list.d/volley-web-src.sources >/dev/null
  "${sudo[@]}" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

export NODE_PATH=/usr/share/nodejs
sysroot=$(scripts/web_sysroot.sh | tail -1)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# Built for size: the page downloads it (-Os keeps the .wasm under 4 MB).
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DWEB_SYSROOT="$sysroot" \
  -DVOLLEY_WEB_TESTS="$tests" >/dev/null
cmake --build build-web -j "$jobs"

$serve || exit 0
cmake --preset release >/dev/null
cmake --build build -j "$jobs" --target volley-promo-server >/dev/null
echo "web: open http://$host:$port/?online-params=demo/online_params.json"
exec build/volley-promo-server --host "$host" --port "$port" --root assets/promo \
  --page build-web/dist
