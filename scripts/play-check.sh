#!/usr/bin/env bash
# The README's play command as a player meets it, bounded: scripts/play.sh
# installs what is missing, builds and starts the game in a private X server
# (Xvfb); once the window "Valdrin" is up, Escape must end the game with
# status 0. scripts/test.sh runs this first, so the README's order (play, then
# test, in one tree) is proven on every run, the other order on every run
# after the first.
# Counts as one test: its result goes to $VALDRIN_TEST_LOGS/play.log in the
# "N tests failed out of M" form the closing count of scripts/test.sh reads.
# PLAY_CHECK_SECONDS bounds the whole run (build included; 1500 s).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
logs=${VALDRIN_TEST_LOGS:-$root/build-logs}
limit=${PLAY_CHECK_SECONDS:-1500}
mkdir -p "$logs"
# The build inside play.sh takes as many jobs as the test builds (at most 4).
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

# What showing the game in a private X server needs; play.sh installs the rest.
scripts/install-deps.sh window

# shellcheck source=../tests/e2e/x_session.sh
source tests/e2e/x_session.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/play-check.XXXXXX")
finish() {
    xs_cleanup
    rm -rf "$work"
}
trap finish EXIT

result() {
    echo "$1 tests failed out of 1" >"$logs/play.log"
    [ "$1" -eq 0 ] && return 0
    echo "play-check: $2; what play.sh printed:" >&2
    sed 's/^/    /' "$work/play.out" >&2
    exit 1
}

echo "== play: scripts/play.sh in a private X server, ended by Escape"
started=$SECONDS
xs_start_xvfb "$work" "" "$limit" || result 1 "no private X server"
xs_start_game scripts/play.sh "$work/play.out" "$limit"
xs_find_window "$limit" || result 1 "the game's window did not appear"
xs_key Escape
xs_wait_exit 15 || result 1 "Escape did not end the game"
[ "$XS_GAME_STATUS" -eq 0 ] || result 1 "the game ended with status $XS_GAME_STATUS after Escape"
if grep -q '^Error' "$work/play.out"; then
    result 1 "the game reported an error"
fi
result 0
echo "play: built, started and ended by Escape with status 0 in $((SECONDS - started)) s"
