#!/usr/bin/env bash
# play_session.sh: the end-to-end test. Starts a private X server, runs the
# real game with the real engine in a real window and plays a short session
# with xdotool as a player would: the briefing, the start button, a cell, the
# grade 1 soldier in the shop, the first shot, the soldier selected and the
# selection cleared with the right mouse button, the engine's pause (P, then
# the Pause key to go on), Escape. The screenshots are
# checked with shotcheck; the game must end with status 0 soon after Escape.
#
# usage: play_session.sh --game PATH --x11shot PATH --shotcheck PATH --out FOLDER
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/x_session.sh"

game="" x11shot="" shotcheck="" out=""
while [ $# -gt 0 ]; do
    case $1 in
        --game) game=$2; shift 2 ;;
        --x11shot) x11shot=$2; shift 2 ;;
        --shotcheck) shotcheck=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        *) echo "usage: $0 --game PATH --x11shot PATH --shotcheck PATH --out FOLDER" >&2; exit 1 ;;
    esac
done
if [ -z "$game" ] || [ -z "$x11shot" ] || [ -z "$shotcheck" ] || [ -z "$out" ]; then
    echo "usage: $0 --game PATH --x11shot PATH --shotcheck PATH --out FOLDER" >&2
    exit 1
fi
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
for file in "$game" "$x11shot" "$shotcheck"; do
    [ -x "$file" ] || { echo "FAIL: $file is missing"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt "$out"/*.log

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Shows the game's log and ends the test as failed.
give_up() {
    fail "$*"
    echo "---- game log (last 40 lines)"
    tail -n 40 "$out/game.log" 2>/dev/null
    exit 1
}

trap xs_cleanup EXIT
trap 'exit 1' INT TERM

# Runs a shotcheck command, prints its report and counts a failure.
# Arguments: report name, shotcheck arguments.
check() {
    local name=$1
    shift
    "$shotcheck" "$@" >"$out/$name.txt" 2>&1
    local status=$?
    sed "s/^/  [$name] /" "$out/$name.txt"
    [ $status -eq 0 ] || fail "$name checks"
}

alive_or_give_up() { xs_game_alive || give_up "the game ended by itself $*"; }

xs_start_xvfb "$out" "$x11shot" 170 || give_up "no X server"
xs_start_game "$game" "$out/game.log" 90
xs_find_window 30 || give_up "no game window"

# The briefing. The first frames may take a moment: take screenshots until
# the briefing checks pass, for at most 15 s.
deadline=$((SECONDS + 15))
until xs_shot "$x11shot" "$out/briefing.png" &&
      "$shotcheck" briefing "$out/briefing.png" >/dev/null 2>&1; do
    alive_or_give_up "on the briefing screen"
    [ $SECONDS -lt $deadline ] || break
    sleep 0.3
done
check briefing briefing "$out/briefing.png"

# Start, select the cell in row 0, column 5, buy a grade 1 soldier into it.
xs_log "click the start button"
xs_click 393 416
xs_log "click cell row 0, column 5"
xs_click 366 608
xs_log "click the grade 1 soldier in the shop"
xs_click 824 62
alive_or_give_up "after the purchase"

# The soldier fires once in every 151 ticks of 20 ms, the first time about
# 3 s after the purchase; the cartridge figure then drops. Wait up to 12 s.
deadline=$((SECONDS + 12))
fired=no
while [ $SECONDS -lt $deadline ]; do
    sleep 0.5
    alive_or_give_up "while waiting for the first shot"
    xs_shot "$x11shot" "$out/play.png" || continue
    if "$shotcheck" fired "$out/briefing.png" "$out/play.png" >/dev/null 2>&1; then
        fired=yes
        break
    fi
done
xs_log "first shot: $fired"
[ $fired = yes ] || fail "the cartridge figure did not change: no shot in 12 s"
[ -f "$out/play.png" ] || give_up "no screenshot of the play"
check play play "$out/briefing.png" "$out/play.png" 0 5

# Select the soldier, then clear the selection with the right mouse button,
# pressed over the open battlefield.
xs_log "select the soldier"
xs_click 366 608
sleep 0.3
xs_shot "$x11shot" "$out/selected.png" || fail "no screenshot of the selection"
xs_log "right mouse button"
xs_click 400 200 3
sleep 0.3
xs_shot "$x11shot" "$out/cleared.png" || fail "no screenshot after the right button"
check selection selection "$out/play.png" "$out/selected.png" "$out/cleared.png"
alive_or_give_up "before the pause"

# P pauses: the sign, and a picture that stands still over 3.5 s, in which a
# running game's soldier would have fired. The Pause key goes on; the next
# shot then changes the cartridge figure again.
xs_log "P"
xs_key p
sleep 0.5
xs_shot "$x11shot" "$out/paused.png" || fail "no screenshot of the pause"
sleep 3.5
xs_shot "$x11shot" "$out/paused-later.png" || fail "no second screenshot of the pause"
xs_log "Pause"
xs_key Pause
sleep 0.5
xs_shot "$x11shot" "$out/resumed.png" || fail "no screenshot after the pause"
check paused paused "$out/cleared.png" "$out/paused.png" "$out/paused-later.png" "$out/resumed.png"
deadline=$((SECONDS + 6))
until xs_shot "$x11shot" "$out/going-on.png" &&
      "$shotcheck" fired "$out/resumed.png" "$out/going-on.png" >/dev/null 2>&1; do
    alive_or_give_up "after the pause"
    [ $SECONDS -lt $deadline ] || { fail "no shot within 6 s of going on"; break; }
    sleep 0.5
done
alive_or_give_up "before Escape"

xs_log "Escape"
xs_key Escape
if xs_wait_exit 5; then
    xs_log "the game ended with status $XS_GAME_STATUS"
    [ "$XS_GAME_STATUS" -eq 0 ] || fail "the game ended with status $XS_GAME_STATUS, not 0"
else
    fail "the game did not end within 5 s of Escape"
fi

if [ $failures -gt 0 ]; then
    echo "---- game log (last 40 lines)"
    tail -n 40 "$out/game.log"
    echo "$failures check(s) failed; screenshots in $out"
    exit 1
fi
echo "PASS: screenshots in $out"
