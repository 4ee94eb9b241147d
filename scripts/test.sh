#!/usr/bin/env bash
# One command for engineers and CI: installs what is missing, builds with
# warnings as errors, and runs every test headless; then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets briefly,
# and the Windows cross build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

echo "== build (warnings are errors)"
cmake -S . -B build -DVALDRIN_WERROR=ON
cmake --build build -j "$jobs"

echo "== tests"
# Headless: no test may open a window on the user's display.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
(cd build && ctest --output-on-failure -j "$jobs") | tee build/ctest.log
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/ctest.log | tail -n 1)

# The sanitizer build with every test again, the fuzz targets briefly, and the
# Windows cross build of the game (about six minutes more).
scripts/ci-extra.sh

echo "tests: ${passed:-0} passed, 0 failed"
