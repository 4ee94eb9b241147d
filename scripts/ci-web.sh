#!/usr/bin/env bash
# The browser check for CI: builds the page (scripts/build-web.sh), then plays
# it in headless Chromium (tests/web/browser_session.py): the briefing on a
# 1024 x 768 canvas, START, a soldier bought into its cell, Escape ending the
# game, no exception on the page, and the page's messages for a missing file
# and a browser without WebGL. Screenshots, the page's console and the
# browser's log are left in build-web/session/; what the session printed goes
# to $VALDRIN_TEST_LOGS/web.log for the test command's count (scripts/test.sh).
# WEB_MEASURE_SECONDS, when set, also measures the frame rate and the main
# thread's busy share over that many seconds of play.
set -euo pipefail
cd "$(dirname "$0")/.."
logs=${VALDRIN_TEST_LOGS:-$PWD/build-logs}
mkdir -p "$logs"
scripts/install-deps.sh test
scripts/build-web.sh
# The screenshot checks come from the native build's end-to-end tools.
cmake -S . -B build -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_TESTS=ON >/dev/null
cmake --build build -j "$(($(nproc) > 4 ? 4 : $(nproc)))" --target shotcheck >/dev/null
rm -rf build-web/session
python3 tests/web/browser_session.py --page build-web/valdrin-web \
    --shotcheck build/tests/e2e/shotcheck --out build-web/session \
    --measure "${WEB_MEASURE_SECONDS:-0}" 2>&1 | tee "$logs/web.log"
