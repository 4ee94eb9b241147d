#!/usr/bin/env bash
# startup_failures.sh: the real game started where no window can be seen.
#
# Each case starts the game with one video environment, as a user would meet
# it (a shell without a display, a display that nobody serves, a video driver
# named that cannot start), with a deadline. The game must end at once with
# a non-zero status, the engine's reason and the game's own line on standard
# error; a game that runs on unseen until the deadline fails the case. The
# last case names the offscreen driver, as the tests do: there the game must
# run, so the check above does not refuse a driver that was asked for.
#
#   startup_failures.sh --list             the case names, one a line
#   startup_failures.sh --game PATH CASE   runs one case
set -uo pipefail

# The table. Columns: the case name; the environment changes (env arguments;
# @free_display is a display number that no X server holds); the status
# wanted (a number, "nonzero", or @runs: still running at the deadline); a
# text the engine's line on standard error must contain.
CASES=$(cat <<'TABLE'
no_display          | -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER               | 1       | korvex: no display: neither DISPLAY nor WAYLAND_DISPLAY is set
display_unserved    | -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=@free_display    | 1       | korvex: no display: no video driver could reach a display
x11_without_server  | -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11              | nonzero | korvex: cannot start SDL video: x11 not available
offscreen_asked     | -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen        | @runs   | on offscreen, renderer software
TABLE
)

# Seconds a failing case may take; seconds the asked-for driver must run.
DEADLINE=10
RUNS_FOR=3
# The game's line after an engine that returned without loading.
GAME_LINE="The engine could not open the game's window"

field() { cut -d'|' -f"$1" <<<"$2" | sed 's/^ *//; s/ *$//'; }

# A display number with neither a lock file nor a socket.
free_display() {
    local n
    for _ in $(seq 50); do
        n=$((2000 + RANDOM % 60000))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo ":$n"; return; }
    done
    echo ":65533"
}

run_case() {
    local name=$1 row env wanted text
    row=$(grep -E "^$name +\|" <<<"$CASES") || { echo "no case $name" >&2; return 2; }
    env=$(field 2 "$row")
    wanted=$(field 3 "$row")
    text=$(field 4 "$row")
    env=${env//@free_display/$(free_display)}
    local work log status
    work=$(mktemp -d)
    log=$work/stderr
    # shellcheck disable=SC2086  # the environment column is split on purpose
    if [ "$wanted" = @runs ]; then
        timeout -k 5 "$RUNS_FOR" env $env SDL_AUDIODRIVER=dummy "$GAME" 2>"$log" >/dev/null
    else
        timeout -k 5 "$DEADLINE" env $env SDL_AUDIODRIVER=dummy "$GAME" 2>"$log" >/dev/null
    fi
    status=$?
    echo "== $name: env $env, status $status, standard error:"
    cat "$log"
    local ok=1
    case $wanted in
        @runs) [ "$status" -eq 124 ] || { echo "FAIL: the game ended (status $status)"; ok=0; } ;;
        nonzero)
            if [ "$status" -eq 0 ] || [ "$status" -eq 124 ] || [ "$status" -ge 128 ]; then
                echo "FAIL: status $status, wanted a non-zero exit of the game's own"; ok=0
            fi ;;
        *) [ "$status" -eq "$wanted" ] || { echo "FAIL: status $status, wanted $wanted"; ok=0; } ;;
    esac
    grep -qF -- "$text" "$log" || { echo "FAIL: standard error lacks \"$text\""; ok=0; }
    if [ "$wanted" != @runs ]; then
        grep -qF -- "$GAME_LINE" "$log" || { echo "FAIL: standard error lacks \"$GAME_LINE\""; ok=0; }
    fi
    rm -rf "$work"
    [ "$ok" -eq 1 ]
}

if [ "${1:-}" = --list ]; then
    while IFS= read -r row; do field 1 "$row"; done <<<"$CASES"
    exit 0
fi
[ "${1:-}" = --game ] && [ $# -ge 3 ] || { echo "usage: $0 --list | --game PATH CASE" >&2; exit 2; }
GAME=$2
run_case "$3"
