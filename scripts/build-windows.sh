#!/usr/bin/env bash
# Builds the 32-bit Windows release: build-win/valdrin-win32.zip, one folder
# valdrin/ with valdrin.exe, data/korvex.dll, data/data.pak, data/engine.pak
# and README.txt, needing only the DLLs every Windows has.
#
# usage: scripts/build-windows.sh [--tests]
#   --tests  also cross-build the game's and the engine's tests for Windows
#            (run them under Wine with scripts/ci-windows.sh)
#
# In order: installs the cross compiler and its tools (as root, or prints
# the line to run); fetches Debian's source packages of zlib, libpng and SDL2
# and builds them static for i686-w64-mingw32 into build-win/deps/ (once:
# a later run finds them there); builds the native tree in build/ for the two
# packs, since the art generator runs on this machine; cross-builds the engine
# and the game in build-win/; packs the zip with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tests=OFF
for argument in "$@"; do
    case $argument in
        --tests) tests=ON ;;
        *) sed -n '6,9p' "$0" >&2; exit 2 ;;
    esac
done

scripts/install-windows-deps.sh build

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
target=i686-w64-mingw32
win=$root/build-win
deps=$win/deps
prefix=$deps/$target
toolchain=$root/cmake/mingw-i686.cmake
started=$SECONDS

say() { echo "[build-windows] $*"; }

# ---- The libraries: zlib, libpng, SDL2 from Debian's sources -------------------
# Each is built once; a stamp names the source folder it was built from, so a
# newer Debian version is built again.
built_from() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$2" ]; }

# Configures, builds and installs one CMake source tree into the prefix.
# Arguments: name, source folder, extra CMake options.
# With --target T only that target is built and nothing is installed.
cross_cmake() {
    local name=$1 source=$2
    shift 2
    local work=$deps/build-$name build_target=()
    if [ "${1:-}" = --target ]; then
        build_target=(--target "$2")
        shift 2
    fi
    rm -rf "$work"
    {
        cmake -S "$source" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DVALDRIN_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$deps/$name.log" 2>&1 &&
            cmake --build "$work" -j "$jobs" "${build_target[@]}" >>"$deps/$name.log" 2>&1 &&
            if [ ${#build_target[@]} -eq 0 ]; then
                cmake --install "$work" >>"$deps/$name.log" 2>&1
            elif [ "$name" = zlib ]; then
                mkdir -p "$prefix/lib" "$prefix/include" &&
                    cp "$work/libzlibstatic.a" "$prefix/lib/libz.a" &&
                    cp "$work/zconf.h" "$source/zlib.h" "$prefix/include/"
            fi
    } || {
            tail -n 40 "$deps/$name.log" >&2
            echo "build-windows.sh: $name did not build (log: $deps/$name.log)" >&2
            exit 1
        }
    rm -rf "$work"
}

mkdir -p "$deps/src" "$prefix"
scripts/fetch-debian-sources.sh "$deps/src" zlib libpng1.6 libsdl2
source_of() {
    local folder
    folder=$(compgen -G "$deps/src/$1-[0-9]*/" | sort | tail -n 1)
    echo "${folder%/}"
}
zlib_src=$(source_of zlib)
png_src=$(source_of libpng1.6)
sdl_src=$(source_of libsdl2)

if ! built_from zlib "$zlib_src"; then
    say "zlib from $(basename "$zlib_src")"
    # Only the static library (the DLL's resource file is not in Debian's
    # source), installed by hand under the name every finder knows.
    cross_cmake zlib "$zlib_src" --target zlibstatic
    echo "$zlib_src" >"$prefix/.built-zlib"
fi
if ! built_from png "$png_src"; then
    say "libpng from $(basename "$png_src")"
    cross_cmake png "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON
    echo "$png_src" >"$prefix/.built-png"
fi
if ! built_from sdl "$sdl_src"; then
    say "SDL2 from $(basename "$sdl_src")"
    cross_cmake sdl "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_INSTALL_TESTS=OFF
    echo "$sdl_src" >"$prefix/.built-sdl"
fi
say "libraries ready (at $((SECONDS - started)) s)"

# ---- The packs, from a native build ---------------------------------------------
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build >/dev/null
fi
cmake --build build -j "$jobs" --target valdrin_art
say "packs ready (at $((SECONDS - started)) s)"

# ---- The game, the engine and the zip ------------------------------------------
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVALDRIN_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_WERROR=ON -DVALDRIN_TESTS="$tests" \
    -DVALDRIN_BENCHMARKS=OFF -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_SANITIZE=OFF -DVALDRIN_FUZZ=OFF \
    -DVALDRIN_HOST_DATA_DIR="$root/build/game/data" >/dev/null
cmake --build "$win" -j "$jobs"
[ "$tests" = ON ] && say "Windows tests built (at $((SECONDS - started)) s)"
scripts/check-windows-imports.sh "$win/game/valdrin.exe" "$win/game/data/korvex.dll"
rm -f "$win/valdrin-win32.zip"
(cd "$win" && cpack -G ZIP --config CPackConfig.cmake >cpack.log) || {
    cat "$win/cpack.log" >&2
    exit 1
}
say "$win/valdrin-win32.zip ($((SECONDS - started)) s)"
