#!/usr/bin/env bash
# One command for engineers and CI. In order:
#   1. the README's play command, bounded (scripts/play-check.sh): play.sh
#      installs the player's packages, builds build-play/ and starts the game
#      in a private X server, which Escape ends;
#   2. installs the test and CI tools, builds build/ with warnings as errors
#      and runs every test headless;
#   3. scripts/ci-extra.sh: the sanitizer build and every test again, the fuzz
#      targets briefly, the Windows cross build.
# Playing and testing have their own build folders, and each command sets
# every option it relies on, so they run in either order on one tree.
#
# Counting the tests. Every step that runs tests keeps what it printed in a
# log of its own under $VALDRIN_TEST_LOGS (build-logs/, emptied at the start).
# The closing line adds up every line of the form
#     N tests failed out of M
# found in those logs (ctest prints it; a step that runs tests without ctest
# writes that line itself), so it counts what ran, never a figure written
# here. A new step: run ctest through scripts/ctest-step.sh NAME FOLDER
# [ctest options], or write NAME.log with that line, and call the step from
# this file or from scripts/ci-extra.sh in one line. No test counted is a
# failure, and so is any test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
export VALDRIN_TEST_LOGS=$PWD/build-logs
rm -rf "$VALDRIN_TEST_LOGS"
mkdir -p "$VALDRIN_TEST_LOGS"

# The closing line, also when a step stopped the run.
count_tests() {
    local status=$? total failed
    read -r failed total < <(cat "$VALDRIN_TEST_LOGS"/*.log 2>/dev/null |
        sed -En 's/(^|.*[^0-9])([0-9]+) tests? failed out of ([0-9]+).*/\2 \3/p' |
        awk '{ f += $1; t += $2 } END { printf "%d %d\n", f, t }')
    echo "tests: $((total - failed)) passed, $failed failed"
    if [ "$total" -eq 0 ]; then
        echo "test.sh: no test ran" >&2
        exit 1
    fi
    if [ "$status" -ne 0 ]; then
        echo "test.sh: stopped by a failed step (status $status)" >&2
        exit "$status"
    fi
    [ "$failed" -eq 0 ] || exit 1
}
trap count_tests EXIT

scripts/play-check.sh

scripts/install-deps.sh test
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

echo "== build (warnings are errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDRIN_WERROR=ON -DVALDRIN_TESTS=ON \
    -DVALDRIN_BENCHMARKS=ON -DVALDRIN_SANITIZE=OFF -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_FUZZ=OFF
cmake --build build -j "$jobs"

echo "== tests"
# Headless: no test may open a window on the user's display.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
scripts/ctest-step.sh tests build -j "$jobs"

# The sanitizer build with every test again, the fuzz targets briefly, and the
# Windows cross build of the game (about six minutes more).
scripts/ci-extra.sh
