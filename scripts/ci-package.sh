#!/usr/bin/env bash
# The Debian package as CI checks it: builds the game with Debian's build
# flags in build-deb, makes the .deb with cpack, holds it to lintian (no
# errors), validates the desktop entry, the AppStream metainfo (offline) and
# the manual pages, unpacks it into a scratch root with dpkg -x and runs what
# was installed there: the launcher's --version and --help, then the game
# itself headless for a few seconds, which must still be running when it is
# stopped and must have written the version as its log's first line.
#
# usage: scripts/ci-package.sh     (after scripts/install-deps.sh test)
# Each check prints "ok" or "FAIL" with its name; the script ends with
# "ci-package: PASS" or "ci-package: FAIL" and status 0 or 1, and writes
# "N tests failed out of M" (the checks that ran) to
# $VALDRIN_TEST_LOGS/package.log for the closing count of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
build=build-deb
run_seconds=${PACKAGE_RUN_SECONDS:-4}
logs=${VALDRIN_TEST_LOGS:-$PWD/build-logs}
mkdir -p "$logs"

ran=0 failed=0
finish() {
    echo "$failed tests failed out of $ran" | tee "$logs/package.log"
    if [ "$failed" -eq 0 ] && [ "$ran" -gt 0 ]; then
        echo "ci-package: PASS"
    else
        echo "ci-package: FAIL"
        exit 1
    fi
}
# One check: its name, then a command that succeeds when the check passes.
check() {
    local name=$1
    shift
    ran=$((ran + 1))
    if "$@"; then
        echo "ok   $name"
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
}
# A step the later checks cannot do without: on failure, stop here.
require() {
    check "$@"
    [ "$failed" -eq 0 ] || finish
}

echo "[ci-package] build with Debian's build flags"
# Given on the command line, not through the environment, which CMake reads
# only when a build folder is new; CPPFLAGS (the fortify level) goes with the
# compile flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
build_package() {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_TESTS=OFF \
        -DVALDRIN_BENCHMARKS=OFF -DVALDRIN_WERROR=ON \
        -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
        -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null &&
        cmake --build "$build" -j "$jobs" >/dev/null &&
        rm -f "$build"/valdrin_*.deb &&
        (cd "$build" && cpack -G DEB >/dev/null)
}
require "cpack -G DEB builds the package" build_package
debs=("$build"/valdrin_*.deb)
deb=${debs[0]}
require "one .deb in $build" test -f "$deb"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$deb: version $version"
echo "Depends: $depends"
depends_on_libraries() {
    local lib missing=""
    for lib in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6; do
        grep -q "$lib" <<<"$depends" || missing="$missing $lib"
    done
    [ -z "$missing" ] || { echo "no dependency on$missing"; return 1; }
}
check "the package depends on SDL2, libpng and the C and C++ libraries" depends_on_libraries

echo "[ci-package] lintian"
# Errors fail the package; the remaining tags are printed for the record.
check "lintian reports no errors" lintian --fail-on error --tag-display-limit 0 "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
require "dpkg -x unpacks the package" dpkg -x "$deb" "$root"
holds_installed_files() {
    local file missing=""
    for file in usr/games/valdrin usr/games/valdrin-pack usr/lib/valdrin/valdrin \
                usr/lib/valdrin/data/korvex.dll usr/lib/valdrin/data/data.pak \
                usr/lib/valdrin/data/engine.pak \
                usr/share/applications/org.valdrin.Valdrin.desktop \
                usr/share/metainfo/org.valdrin.Valdrin.metainfo.xml \
                usr/share/man/man6/valdrin.6.gz usr/share/man/man1/valdrin-pack.1.gz \
                usr/share/doc/valdrin/copyright \
                usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/org.valdrin.Valdrin.png; do
        [ -e "$root/$file" ] || missing="$missing /$file"
    done
    [ -z "$missing" ] || { echo "missing:$missing"; return 1; }
}
check "the package holds the game, its data, launcher, icons, metainfo and manual pages" \
    holds_installed_files

echo "[ci-package] desktop entry, metainfo and manual pages"
check "the desktop entry validates" \
    desktop-file-validate "$root/usr/share/applications/org.valdrin.Valdrin.desktop"
# --no-net: CI has no network, so the screenshot and home page addresses are
# checked for their form only.
check "the metainfo validates" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.valdrin.Valdrin.metainfo.xml"
man_clean() {
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}
for page in man6/valdrin.6.gz man1/valdrin-pack.1.gz; do
    check "$page formats without warnings" man_clean "$root/usr/share/man/$page"
done

echo "[ci-package] the installed launcher"
launcher=$root/usr/games/valdrin
prints() { # expected output, command...: the command succeeds and prints exactly that
    local expected=$1 out
    shift
    out=$("$@") || return 1
    [ "$out" = "$expected" ] || { echo "printed '$out'"; return 1; }
}
check "valdrin --version prints 'Valdrin $version'" prints "Valdrin $version" "$launcher" --version
help_has_usage() { "$launcher" --help | grep -q '^Usage: valdrin'; }
check "valdrin --help prints its usage, status 0" help_has_usage
refuses_unknown() {
    local status=0
    "$launcher" --frobnicate 2>/dev/null || status=$?
    [ $status -eq 2 ]
}
check "an unknown option ends with status 2" refuses_unknown

# The plain install keeps the launcher in bin/ under any prefix.
installs_under_prefix() {
    local dest=$root/plain
    DESTDIR=$dest cmake --install "$build" --prefix /opt/valdrin >/dev/null &&
        prints "Valdrin $version" "$dest/opt/valdrin/bin/valdrin" --version &&
        test -f "$dest/opt/valdrin/share/man/man6/valdrin.6.gz" &&
        test -f "$dest/opt/valdrin/lib/valdrin/data/korvex.dll"
}
check "cmake --install with a prefix and DESTDIR gives a working bin/valdrin" installs_under_prefix

echo "[ci-package] the installed game, headless for $run_seconds s"
log=$root/game.log
runs_until_stopped() {
    local status=0
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout "$run_seconds" "$launcher" \
        >"$log" 2>&1 || status=$?
    [ $status -eq 124 ] || { echo "status $status:"; tail -n 20 "$log"; return 1; }
}
check "the installed game runs until it is stopped" runs_until_stopped
check "the log's first line is 'korvex: Valdrin $version'" \
    prints "korvex: Valdrin $version" head -n 1 "$log"
check "the game opened its window" grep -q '^korvex: window ' "$log"
finish
