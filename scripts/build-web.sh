#!/usr/bin/env bash
# Builds Valdrin for the browser and leaves build-web/valdrin-web/: index.html
# and what it loads (the game as WebAssembly, the engine as a side module at
# data/korvex.dll among the preloaded files, the packs), ready for any static
# web server.
#
# usage: scripts/build-web.sh
#
# Installs Debian's emscripten (and chromium, for the browser test) as root,
# or prints the line to run. SDL2, libpng and zlib come from Debian's source
# packages, built with emscripten into build-web/deps/ once; later runs reuse
# them (SDL2's configure alone takes minutes). The packs come from the native
# build in build/ (made there when missing, since the art generator runs on
# this machine). BUILD_WEB_JOBS sets the parallel jobs (at most 6 by default).
set -euo pipefail
if [ $# -gt 0 ]; then
    sed -n '7p' "$0" >&2
    exit 2
fi
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
prefix=$deps/install
jobs=${BUILD_WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6

# ---- packages ----------------------------------------------------------------------
packages=(emscripten chromium python3 dpkg-dev cmake)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The browser build needs these Debian packages, which are not installed:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    exec 9>"${TMPDIR:-/tmp}/valdrin-apt-sources.lock"
    flock 9
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    exec 9>&-
fi

# Debian's emscripten runs its tools on the system's node, which finds the
# toolchain's JavaScript packages only here.
export NODE_PATH=/usr/share/nodejs

step() { echo "[build-web] $*"; }

# ---- libraries from Debian's sources -------------------------------------------------
scripts/fetch-debian-sources.sh "$deps/src" libsdl2 zlib libpng1.6
source_of() {
    local found
    found=$(compgen -G "$deps/src/$1-[0-9]*/" | head -n 1)
    [ -n "$found" ] || { echo "no unpacked source of $1 in $deps/src" >&2; exit 1; }
    echo "${found%/}"
}

# Everything is compiled position-independent (both modules link it), and the
# libraries' own symbols stay inside the module that holds them.
lib_cflags="-O2 -fPIC -fvisibility=hidden"

# A library is built once: its stamp records the source and the flags it was
# built from, so a new source package or new flags build it again, and so
# does an installed archive gone missing.
built() {
    [ -f "$deps/build/$1.stamp" ] && [ "$(cat "$deps/build/$1.stamp")" = "$2" ] &&
        [ -f "$prefix/lib/$3" ]
}
mark_built() { echo "$2" >"$deps/build/$1.stamp"; }
mkdir -p "$deps/build"

zlib_src=$(source_of zlib)
stamp="$zlib_src $lib_cflags"
if ! built zlib "$stamp" libz.a; then
    step "zlib from $(basename "$zlib_src")"
    # zlib's own configure builds in its source folder: a copy of it.
    rm -rf "$deps/build/zlib"
    cp -r "$zlib_src" "$deps/build/zlib"
    (cd "$deps/build/zlib" &&
        CFLAGS="$lib_cflags" emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build/zlib.log" 2>&1 ||
        { tail -n 30 "$deps/build/zlib.log" >&2; exit 1; }
    mark_built zlib "$stamp"
fi

png_src=$(source_of libpng1.6)
stamp="$png_src $lib_cflags"
if ! built libpng "$stamp" libpng16.a; then
    step "libpng from $(basename "$png_src")"
    rm -rf "$deps/build/libpng"
    (emcmake cmake -S "$png_src" -B "$deps/build/libpng" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$lib_cflags" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" &&
        cmake --build "$deps/build/libpng" -j "$jobs" &&
        cmake --install "$deps/build/libpng") >"$deps/build/libpng.log" 2>&1 ||
        { tail -n 30 "$deps/build/libpng.log" >&2; exit 1; }
    mark_built libpng "$stamp"
fi

sdl_src=$(source_of libsdl2)
# SDL2 keeps its symbols visible: the engine, another module, calls them.
sdl_cflags="-fPIC"
stamp="$sdl_src $sdl_cflags"
if ! built sdl2 "$stamp" libSDL2.a; then
    step "SDL2 from $(basename "$sdl_src")"
    # A configure that finished is kept: only a new source or new flags redo it.
    if [ "$(cat "$deps/build/sdl2.configured" 2>/dev/null)" != "$stamp" ]; then
        step "configuring SDL2 (a few minutes, once)"
        rm -rf "$deps/build/sdl2"
        emcmake cmake -S "$sdl_src" -B "$deps/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$sdl_cflags" \
            -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
            -DSDL_THREADS=OFF >"$deps/build/sdl2.log" 2>&1 ||
            { tail -n 30 "$deps/build/sdl2.log" >&2; exit 1; }
        echo "$stamp" >"$deps/build/sdl2.configured"
    fi
    (cmake --build "$deps/build/sdl2" -j "$jobs" && cmake --install "$deps/build/sdl2") \
        >>"$deps/build/sdl2.log" 2>&1 || { tail -n 30 "$deps/build/sdl2.log" >&2; exit 1; }
    mark_built sdl2 "$stamp"
fi

# ---- the packs from the native build ------------------------------------------------
scripts/install-deps.sh play
if [ ! -f build/CMakeCache.txt ]; then
    # Only what the packs need; the test command sets its own options later.
    step "native build folder for the packs"
    cmake -S . -B build -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_TESTS=OFF -DVALDRIN_BENCHMARKS=OFF \
        >/dev/null
fi
step "packs (native build)"
cmake --build build -j "$jobs" --target valdrin_art >/dev/null

# ---- the engine and the game ---------------------------------------------------------
step "engine and game"
emcmake cmake -S . -B "$out/emscripten" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DVALDRIN_WEB_PACKS="$root/build/game/data" -DVALDRIN_WEB_PAGE_DIR="$out/valdrin-web" \
    >/dev/null
cmake --build "$out/emscripten" -j "$jobs"

for file in index.html valdrin.js valdrin.wasm valdrin.data; do
    [ -s "$out/valdrin-web/$file" ] || { echo "build-web/valdrin-web/$file is missing" >&2; exit 1; }
done
step "done: build-web/valdrin-web/ (serve it, e.g. python3 -m http.server -d build-web/valdrin-web)"
