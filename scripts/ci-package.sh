#!/usr/bin/env bash
# The Debian package as CI checks it: builds the game with Debian's build
# flags in build-deb, makes the .deb with cpack, holds it to lintian (no
# errors), validates the desktop entry, the AppStream metainfo (offline) and
# the manual pages, unpacks it into a scratch root with dpkg -x and runs what
# was installed there: the launcher's --version and --help, then the game
# itself headless for a few seconds, which must still be running when it is
# stopped and must have written the version as its log's first line.
#
# usage: scripts/ci-package.sh     (after scripts/install-deps.sh)
# Prints "ci-package: PASS" or "ci-package: FAIL: ..." and exits 0 or 1.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
build=build-deb
run_seconds=${PACKAGE_RUN_SECONDS:-4}

fail() { echo "ci-package: FAIL: $*" >&2; exit 1; }

echo "[ci-package] build with Debian's build flags"
# Given on the command line, not through the environment, which CMake reads
# only when a build folder is new; CPPFLAGS (the fortify level) goes with the
# compile flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_TESTS=OFF \
    -DVALDRIN_BENCHMARKS=OFF -DVALDRIN_WERROR=ON \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

echo "[ci-package] cpack -G DEB"
rm -f "$build"/valdrin_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/valdrin_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb in $build"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: version $version"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libpng16-16 libc6 libstdc++6; do
    dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "the package does not depend on $lib"
done

echo "[ci-package] lintian"
# Errors fail the package; the remaining tags are printed for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for file in usr/games/valdrin usr/games/valdrin-pack usr/lib/valdrin/valdrin \
            usr/lib/valdrin/data/korvex.dll usr/lib/valdrin/data/data.pak \
            usr/lib/valdrin/data/engine.pak usr/share/applications/org.valdrin.Valdrin.desktop \
            usr/share/metainfo/org.valdrin.Valdrin.metainfo.xml usr/share/man/man6/valdrin.6.gz \
            usr/share/man/man1/valdrin-pack.1.gz usr/share/doc/valdrin/copyright \
            usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/org.valdrin.Valdrin.png; do
    [ -e "$root/$file" ] || fail "the package lacks /$file"
done

echo "[ci-package] desktop entry, metainfo and manual pages"
desktop-file-validate "$root/usr/share/applications/org.valdrin.Valdrin.desktop" ||
    fail "the desktop entry does not validate"
# --no-net: CI has no network, so the screenshot and home page addresses are
# checked for form only.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.valdrin.Valdrin.metainfo.xml" ||
    fail "the metainfo does not validate"
for page in man6/valdrin.6.gz man1/valdrin-pack.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

echo "[ci-package] the installed launcher"
launcher=$root/usr/games/valdrin
out=$("$launcher" --version) || fail "valdrin --version ended with status $?"
[ "$out" = "Valdrin $version" ] || fail "valdrin --version printed '$out', not 'Valdrin $version'"
echo "valdrin --version: $out"
out=$("$launcher" --help) || fail "valdrin --help ended with status $?"
grep -q '^Usage: valdrin' <<<"$out" || fail "valdrin --help printed no usage line"
status=0
"$launcher" --frobnicate 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "an unknown option ended with status $status, not 2"

echo "[ci-package] the installed game, headless for $run_seconds s"
log=$root/game.log
status=0
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout "$run_seconds" "$launcher" \
    >"$log" 2>&1 || status=$?
if [ $status -ne 124 ]; then
    tail -n 20 "$log" >&2
    fail "the installed game ended by itself with status $status within $run_seconds s"
fi
first=$(head -n 1 "$log")
[ "$first" = "korvex: Valdrin $version" ] ||
    fail "the log's first line is '$first', not 'korvex: Valdrin $version'"
grep -q '^korvex: window ' "$log" || fail "the game opened no window: $(head -n 5 "$log")"
echo "ran $run_seconds s; log: $(head -n 2 "$log" | tr '\n' '|')"
echo "ci-package: PASS"
