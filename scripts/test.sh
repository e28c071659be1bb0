#!/usr/bin/env bash
# Installs what is missing, builds the game, its tests and benchmarks, and runs every test and
# each benchmark once. --sanitize uses an ASan/UBSan build. --web builds the browser version
# instead and runs its tests in headless Chromium (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  scripts/web.sh --tests
  # The game's logic tests under node; those that need a server, a process or curl are left
  # out (cmake/web.cmake says which and why).
  ctest --test-dir build-web -L node --output-on-failure
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  cmake --preset release >/dev/null
  cmake --build build -j "$jobs" --target volley-promo-server
  need=()
  command -v chromium >/dev/null || need+=(chromium)
  command -v npm >/dev/null || need+=(npm)
  if [ ${#need[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
  fi
  # puppeteer-core as the lock file pins it, outside the source tree.
  node_dir=build-web/node
  mkdir -p "$node_dir"
  if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json"; then
    cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
    (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  NODE_PATH=$PWD/$node_dir/node_modules exec node --test --test-concurrency=1 tests/web/
fi
scripts/install-deps.sh
scripts/build.sh --benchmarks "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
