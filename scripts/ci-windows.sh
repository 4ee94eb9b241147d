#!/usr/bin/env bash
# The Windows release in CI: builds build-win/valdrin-win32.zip and the
# Windows tests with scripts/build-windows.sh, then runs them under Wine on a
# private X server:
#   1. the unzipped game: the briefing (heads-up bar and briefing panel on a
#      screenshot), START, a grade 1 soldier bought into a trench cell, and
#      Escape ends it with status 0;
#   2. a copy without data/korvex.dll: the error box shows, a key press
#      dismisses it, the reason is printed and the status is 1; started as
#      from the desktop, with no standard error, the reason is in valdrin.log;
#   3. the game's and the engine's tests, cross-built, under ctest, each
#      program under Wine.
# Wine keeps its state in a prefix of its own under build-win/wine/, so
# nothing here touches another Wine on this machine; every wait is bounded
# and everything started here is ended by its id, the prefix's wineserver
# with wineserver -k.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-windows-deps.sh build wine
started=$SECONDS
scripts/build-windows.sh --tests
echo "[ci-windows] build took $((SECONDS - started)) s"

win=$root/build-win
work=$win/wine
native=$root/build
x11shot=$native/tests/e2e/x11shot
shotcheck=$native/tests/e2e/shotcheck
cmake --build "$native" -j 4 --target x11shot shotcheck >/dev/null

rm -rf "$work/run" "$work/shots"
mkdir -p "$work/run" "$work/shots"
cmake -E chdir "$work/run" cmake -E tar xf "$win/valdrin-win32.zip"
game=$work/run/valdrin/valdrin.exe
[ -f "$game" ] || { echo "the zip holds no valdrin/valdrin.exe" >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR/../tests/e2e
source "$root/tests/e2e/x_session.sh"

export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all
# The game finds its own video and audio drivers; the headless choice made
# for the native tests would keep it from opening a window.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
wine_started=no
# The session's checks count in the closing line of scripts/test.sh as
# "N tests failed out of M", written when the session ends.
logs=${VALDRIN_TEST_LOGS:-$root/build-logs}
mkdir -p "$logs"
ran=0 failures=0
passed() { ran=$((ran + 1)); }
fail() { echo "[ci-windows] FAIL: $*"; ran=$((ran + 1)); failures=$((failures + 1)); }
cleanup() {
    echo "$failures tests failed out of $ran (the Windows release under Wine)" \
        >"$logs/windows-session.log"
    xs_cleanup
    if [ $wine_started = yes ]; then
        timeout 30 wineserver -k 2>/dev/null || true
        timeout 30 wineserver -w 2>/dev/null || true
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

give_up() {
    fail "$*"
    echo "---- game log (last 40 lines)"
    tail -n 40 "$work/shots/game.log" 2>/dev/null
    exit 1
}

xs_start_xvfb "$work/shots" "$x11shot" 600 || give_up "no X server"

# A fresh prefix is made once (about 10 s) and kept; no crash dialogs in it,
# so that a fault ends the program instead of waiting for a click.
wine_started=yes
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # No offer to fetch Wine Mono or Gecko: the game needs neither.
    WINEDLLOVERRIDES="mscoree,mshtml=" timeout -k 5 120 wineboot -i >"$work/wineboot.log" 2>&1 || {
        cat "$work/wineboot.log" >&2
        give_up "wineboot did not make the prefix"
    }
    timeout -k 5 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
        /d 0 /f >/dev/null 2>&1 || true
fi
timeout 60 wineserver -p 2>/dev/null || true

# Runs a Windows program under Wine in the background, bounded; like
# xs_start_game, so that the session helpers follow it. Arguments: program,
# log file, longest run in seconds.
start_under_wine() {
    timeout -k 5 "$3" wine "$1" >"$2" 2>&1 &
    XS_GAME_PID=$!
    xs_log "started $1 under Wine, pid $XS_GAME_PID"
}

check() {
    local name=$1
    shift
    "$shotcheck" "$@" >"$work/shots/$name.txt" 2>&1
    local status=$?
    sed "s/^/  [$name] /" "$work/shots/$name.txt"
    if [ $status -eq 0 ]; then passed; else fail "$name checks"; fi
}

# ---- 1. The game ------------------------------------------------------------------
step_started=$SECONDS
start_under_wine "$game" "$work/shots/game.log" 120
xs_find_window 60 || give_up "no game window"
deadline=$((SECONDS + 20))
# SDL may make the window again while it opens its renderer: whenever a
# screenshot fails, the window is looked up anew.
until { xs_shot "$x11shot" "$work/shots/briefing.png" 2>/dev/null || { xs_find_window 10; false; }; } &&
      "$shotcheck" briefing "$work/shots/briefing.png" >/dev/null 2>&1; do
    xs_game_alive || give_up "the game ended on the briefing screen"
    [ $SECONDS -lt $deadline ] || break
    sleep 0.3
done
check briefing briefing "$work/shots/briefing.png"

# The play check: the briefing panel gone, the trench cells and the shop
# shown, the bought cell unlike its empty neighbours, the money changed.
xs_log "click the start button"
xs_click 393 416
xs_log "click cell row 0, column 5, then the grade 1 soldier"
xs_click 366 608
xs_click 824 62
sleep 0.5
xs_game_alive || give_up "the game ended after the purchase"
xs_shot "$x11shot" "$work/shots/bought.png" || fail "no screenshot after the purchase"
check play play "$work/shots/briefing.png" "$work/shots/bought.png" 0 5

xs_log "Escape"
xs_key Escape
if xs_wait_exit 15; then
    xs_log "the game ended with status $XS_GAME_STATUS"
    if [ "$XS_GAME_STATUS" -eq 0 ]; then passed; else
        fail "the game ended with status $XS_GAME_STATUS, not 0"
    fi
else
    fail "the game did not end within 15 s of Escape"
fi
echo "[ci-windows] the game under Wine took $((SECONDS - step_started)) s"

# ---- 2. No engine ----------------------------------------------------------------
step_started=$SECONDS
broken=$work/run/no-engine
rm -rf "$broken"
cp -r "$work/run/valdrin" "$broken"
rm "$broken/data/korvex.dll"

# Waits for the error box, takes its picture and dismisses it with a key.
# Argument: picture file.
dismiss_error_box() {
    local box="" deadline=$((SECONDS + 30))
    while [ -z "$box" ] && [ $SECONDS -lt $deadline ] && xs_game_alive; do
        box=$(timeout 5 xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n1) || true
        [ -n "$box" ] || sleep 0.2
    done
    if [ -z "$box" ]; then
        fail "no error box within 30 s"
        return
    fi
    passed
    XS_WINDOW=$box
    timeout 10 "$x11shot" --fast --window "$box" "$1" || true
    xs_log "error box $box shown: press Return"
    xs_key Return
}

# Argument: what the run was.
expect_status_1() {
    if xs_wait_exit 15; then
        if [ "$XS_GAME_STATUS" -eq 1 ]; then passed; else
            fail "$1: the status was $XS_GAME_STATUS, not 1"
        fi
    else
        fail "$1: the game still ran 15 s after the box"
    fi
}

# From a console: the reason on standard error.
start_under_wine "$broken/valdrin.exe" "$work/shots/no-engine.log" 60
dismiss_error_box "$work/shots/error-box.png"
expect_status_1 "without the engine"
if grep -q 'Error while loading Korvex Engine' "$work/shots/no-engine.log" &&
   grep -q 'data/korvex.dll' "$work/shots/no-engine.log"; then
    grep -i 'korvex' "$work/shots/no-engine.log" | head -n 3 | sed 's/^/  [no engine] /'
    passed
else
    fail "without the engine the reason was not printed; the game printed:"
    cat "$work/shots/no-engine.log"
fi

# As from the desktop, with no standard error (Wine's start, unlike a plain
# wine, hands the program none): the reason in valdrin.log. start /wait ends
# with the program's status.
rm -f "$broken/valdrin.log"
timeout -k 5 60 wine start /wait /unix "$broken/valdrin.exe" >/dev/null 2>&1 &
XS_GAME_PID=$!
dismiss_error_box "$work/shots/error-box-desktop.png"
expect_status_1 "without the engine and standard error"
if grep -q 'data/korvex.dll' "$broken/valdrin.log" 2>/dev/null; then
    sed 's/^/  [valdrin.log] /' "$broken/valdrin.log"
    passed
else
    fail "without standard error valdrin.log beside valdrin.exe does not name data/korvex.dll"
fi
echo "[ci-windows] the missing engine under Wine took $((SECONDS - step_started)) s"
xs_cleanup

# ---- 3. The Windows tests --------------------------------------------------------
step_started=$SECONDS
# Headless, as natively; Wine needs no display for them.
unset DISPLAY
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A test program under Wine has now and then faulted while exiting after its
# test passed (about one run in several hundred, not seen alone): a failed
# test runs once more, and fails only when it fails again.
tests_failed=no
scripts/ctest-step.sh windows "$win" -j 4 --repeat until-pass:2 || tests_failed=yes
echo "[ci-windows] the Windows tests under Wine took $((SECONDS - step_started)) s"

if [ $failures -gt 0 ] || [ $tests_failed = yes ]; then
    echo "[ci-windows] failed: $failures of the session's $ran checks, Windows tests failed: $tests_failed;"
    echo "[ci-windows] screenshots and logs in $work/shots"
    exit 1
fi
echo "[ci-windows] passed in $((SECONDS - started)) s"
