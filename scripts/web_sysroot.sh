#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType and zlib,
# SDL2_image, SDL2_mixer, Box2D, SQLite) from Debian 12's source packages with emscripten, once:
# the result is kept in the user's cache folder under a key made of the versions, the flags and
# this recipe, so a fresh clone reuses it and a change here builds a new one.
#   scripts/web_sysroot.sh      prints the sysroot's folder on its last line
set -euo pipefail

# Debian 12's source packages, pinned.
sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  box2d=2.4.1-3
  sqlite3=3.40.1-2+deb12u2
  zlib=1:1.2.13.dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
)
cflags="-O2 -fwasm-exceptions"
sqlite_flags="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL"

export NODE_PATH=/usr/share/nodejs
key=$( (echo "${sources[*]}" "$cflags" "$sqlite_flags"; emcc --version 2>/dev/null | sed -n 1p; cat "$0") |
  sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/volley-web
prefix=$cache/sysroot-$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
work=$(mktemp -d "${TMPDIR:-/tmp}/volley-sysroot.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix"
echo "web_sysroot: building the libraries into $prefix" >&2

cd "$work"
for s in "${sources[@]}"; do
  apt-get source -q --download-only "$s" >/dev/null
done
for t in *.orig.tar.*; do
  case "$t" in *-ft2d*) continue ;; esac
  tar xf "$t"
done

# Each library once: a build cut short goes on from the first library it lacks.
built() { [ -f "$prefix/.built-$1" ]; }
stamp() { touch "$prefix/.built-$1"; }

export CFLAGS="$cflags" CXXFLAGS="$cflags"
# Every CMake project finds our libraries first, never emscripten's ports.
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
cmake_build() {  # folder, options...
  local dir=$1
  shift
  built "$dir" && return
  emcmake cmake -S "$dir" -B "$dir/_build" "${cmake_common[@]}" "$@" >"$dir.log" 2>&1 ||
    { tail -30 "$dir.log" >&2; exit 1; }
  cmake --build "$dir/_build" -j "$jobs" >>"$dir.log" 2>&1 || { tail -30 "$dir.log" >&2; exit 1; }
  cmake --install "$dir/_build" >>"$dir.log" 2>&1
  stamp "$dir"
}

if ! built zlib; then
  (cd zlib-1.2.13.dfsg && emconfigure ./configure --static --prefix="$prefix" >../zlib.log 2>&1 &&
    emmake make -j "$jobs" install >>../zlib.log 2>&1) || { tail -30 zlib.log >&2; exit 1; }
  stamp zlib
fi

cmake_build freetype-2.12.1 -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

cmake_build SDL2-2.26.5 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF

cmake_build SDL2_ttf-2.20.1 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

cmake_build SDL2_image-2.6.3 -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON

cmake_build SDL2_mixer-2.6.2 -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF

cmake_build box2d-2.4.1 -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF

# SQLite's amalgamation is made by its own tools (tclsh, built for this machine), then compiled
# as one file.
if ! built sqlite; then
  (cd sqlite3-3.40.1 && env -u CFLAGS -u CXXFLAGS ./configure >../sqlite.log 2>&1 &&
    env -u CFLAGS -u CXXFLAGS make sqlite3.c >>../sqlite.log 2>&1) ||
    { tail -30 sqlite.log >&2; exit 1; }
  # shellcheck disable=SC2086
  emcc $cflags $sqlite_flags -c sqlite3-3.40.1/sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3-3.40.1/sqlite3.h "$prefix/include/"
  stamp sqlite
fi

# nlohmann::json is headers only: Debian's copy serves both builds.
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$prefix/.done"
echo "$prefix"
