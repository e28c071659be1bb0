#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need. Safe to run again; when
# nothing is missing it needs no root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth sox lame
  clang clang-format libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Say what is needed before anything starts, rather than failing halfway through.
here=$(cd "$(dirname "$0")" && pwd -P)
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    cat >&2 <<MSG
install-deps: these Debian packages are missing: ${missing[*]}
Installing them needs root, and this machine has no sudo. As root, run
    apt-get update && apt-get install -y ${missing[*]}
(or $here/install-deps.sh), then run this command again as yourself.
MSG
    exit 1
  fi
  sudo=(sudo)
  echo "install-deps: installing with sudo (it may ask for your password): ${missing[*]}"
else
  echo "install-deps: installing: ${missing[*]}"
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
