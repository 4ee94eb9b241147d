#!/usr/bin/env bash
# window_cpu.sh: the CPU share of the real game in a real X window under a
# private Xvfb, on the briefing screen and in play, read from /proc over a
# stretch of each (the game's user and system time over the wall time).
#
# usage: window_cpu.sh --game PATH --x11shot PATH [--seconds N]
# Prints two lines: "briefing  X.X %" and "play  X.X %". Play is measured
# after a click on START with nothing bought: tanks come and drive down.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
source "$here/../../tests/e2e/x_session.sh"

game="" x11shot="" seconds=20
while [ $# -gt 0 ]; do
    case $1 in
        --game) game=$2; shift 2 ;;
        --x11shot) x11shot=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        *) echo "usage: $0 --game PATH --x11shot PATH [--seconds N]" >&2; exit 2 ;;
    esac
done
[ -x "$game" ] && [ -x "$x11shot" ] || { echo "usage: $0 --game PATH --x11shot PATH [--seconds N]" >&2; exit 2; }

work=$(mktemp -d)
trap 'xs_cleanup; rm -rf "$work"' EXIT
longest=$((seconds * 2 + 60))
xs_start_xvfb "$work" "$x11shot" "$longest" || exit 1
xs_start_game "$game" "$work/game.log" "$longest"
xs_find_window 30 || { cat "$work/game.log"; exit 1; }

# The game itself runs under timeout: its pid is timeout's child.
pid=$(pgrep -P "$XS_GAME_PID" | head -n1)
[ -n "$pid" ] || { echo "no game process" >&2; exit 1; }
ticks=$(getconf CLK_TCK)

# CPU seconds (user + system) of the game so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# Measures over the given seconds and prints the share of one core.
share() {
    local label=$1 start end t0 t1
    t0=$(cpu_ticks); start=$(date +%s.%N)
    sleep "$seconds"
    t1=$(cpu_ticks); end=$(date +%s.%N)
    awk -v l="$label" -v c="$((t1 - t0))" -v hz="$ticks" -v s="$start" -v e="$end" \
        'BEGIN { printf "%-9s %5.1f %%\n", l, 100 * c / hz / (e - s) }'
}

sleep 2  # past loading and the first frames
share briefing
xs_click 393 416  # START
sleep 1
share play
xs_key Escape
xs_wait_exit 5 >/dev/null || true
