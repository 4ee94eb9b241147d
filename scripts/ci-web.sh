#!/usr/bin/env bash
# The browser check for CI: builds the page (scripts/build-web.sh), then plays
# it in headless Chromium (tests/web/browser_session.py): the briefing on a
# 1024 x 768 canvas, START, a soldier bought into its cell, Escape ending the
# game, no exception on the page, and the page's messages for a missing file
# and a browser without WebGL. Screenshots and the browser's log are left in
# build-web/session/. WEB_MEASURE_SECONDS, when set, also measures the frame
# rate and the main thread's busy share over that many seconds of play.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
# The screenshot checks come from the native build's end-to-end tools.
cmake --build build -j "$(($(nproc) > 4 ? 4 : $(nproc)))" --target shotcheck >/dev/null
rm -rf build-web/session
exec python3 tests/web/browser_session.py --page build-web/valdrin-web \
    --shotcheck build/tests/e2e/shotcheck --out build-web/session \
    --measure "${WEB_MEASURE_SECONDS:-0}"
