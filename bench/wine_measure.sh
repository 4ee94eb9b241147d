#!/usr/bin/env bash
# wine_measure.sh: the Windows release under Wine against the native Linux
# game, on the same private X server, during play (after START and one
# soldier bought): the processor time each takes over the same seconds, read
# from /proc, and a screenshot of each whose heads-up line shows the frame
# rate the engine measured. Under Wine the prefix's wineserver, which serves
# the game's every window call, is counted with the game.
#
# usage: bench/wine_measure.sh [SECONDS]    (10 by default)
# WINE_RENDERER=direct3d (say) names the renderer for the Windows game,
# instead of the engine's own choice.
# Needs build/ (native, with the e2e tools) and build-win/valdrin-win32.zip
# (scripts/build-windows.sh); the prefix of scripts/ci-windows.sh is used.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-10}
work=$root/build-win/measure
x11shot=$root/build/tests/e2e/x11shot
rm -rf "$work"
mkdir -p "$work/run"
cmake -E chdir "$work/run" cmake -E tar xf "$root/build-win/valdrin-win32.zip"

# shellcheck source-path=SCRIPTDIR/../tests/e2e
source "$root/tests/e2e/x_session.sh"
export WINEPREFIX=$root/build-win/wine/prefix WINEARCH=win32 WINEDEBUG=-all
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER
trap 'xs_cleanup; timeout 30 wineserver -k 2>/dev/null || true' EXIT
xs_start_xvfb "$work" "$x11shot" $((seconds * 2 + 120))

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)

# The game's own process under the timeout that xs_start_game puts it in.
game_process() { pgrep -P "$XS_GAME_PID" | head -n1; }
our_wineserver() {
    local pid
    for pid in $(pgrep -x wineserver) $(pgrep -x wineserver32); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"; return
        fi
    done
}

# Arguments: name, then the command that starts the game into XS_GAME_PID.
measure() {
    local name=$1
    shift
    "$@"
    xs_find_window 60 >/dev/null 2>&1 || { echo "$name: no window" >&2; cat "$work/$name.log" >&2; return 1; }
    sleep 3
    xs_find_window 10 >/dev/null 2>&1 || true  # SDL may have made the window again
    xs_click 393 416 2>/dev/null
    xs_click 366 608 2>/dev/null
    xs_click 824 62 2>/dev/null
    sleep 2
    local game server="" g0 g1 s0=0 s1=0
    game=$(game_process)
    [ "$name" = wine ] && server=$(our_wineserver)
    g0=$(ticks "$game")
    [ -n "$server" ] && s0=$(ticks "$server")
    sleep "$seconds"
    g1=$(ticks "$game")
    [ -n "$server" ] && s1=$(ticks "$server")
    xs_shot "$x11shot" "$work/$name.png" 2>/dev/null || true
    awk -v n="$name" -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$seconds" 'BEGIN {
        printf "%-7s game %5.1f %% of a core, wineserver %4.1f %%, together %5.1f %%\n",
               n, 100 * g / hz / t, 100 * s / hz / t, 100 * (g + s) / hz / t }'
    xs_key Escape 2>/dev/null
    xs_wait_exit 15 >/dev/null 2>&1 || true
}

start_native() { xs_start_game "$root/build/game/valdrin" "$work/native.log" $((seconds + 60)) 2>/dev/null; }
start_wine() {
    timeout -k 5 $((seconds + 60)) env ${WINE_RENDERER:+SDL_RENDER_DRIVER=$WINE_RENDERER} wine "$work/run/valdrin/valdrin.exe" >"$work/wine.log" 2>&1 &
    XS_GAME_PID=$!
}
measure native start_native
measure wine start_wine
grep -h 'renderer' "$work/native.log" "$work/wine.log" | sed 's/^/  /'
echo "screenshots (the heads-up line shows the frame rate): $work/native.png $work/wine.png"
