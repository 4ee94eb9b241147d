#!/usr/bin/env bash
# Makes the README's pictures from real runs of the game in a private X
# server, played with xdotool like a player:
#   docs/pictures/briefing.png  the briefing screen
#   docs/pictures/battle.png    a battle: tanks, bullets, an explosion, units
#                               under the tree tops, a selected empty cell
#                               (about 1 to 2 minutes)
#   docs/pictures/end.png       game over after letting 11 tanks through (about 3 minutes)
# Each picture is the game window's content.
#
# usage: scripts/make-pictures.sh [--build FOLDER] [--no-end]
#   --build FOLDER  build folder to use (default build); configured and built here
#   --no-end        leave out the long run for the end picture
set -u
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
build=build
want_end=yes
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --no-end) want_end=no; shift ;;
        *) sed -n '2,15p' "$0" >&2; exit 1 ;;
    esac
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh test" >&2; exit 1; }
done

echo "== build ($build)"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DVALDRIN_BENCHMARKS=OFF >/dev/null || exit 1
cmake --build "$build" -j 4 --target valdrin korvex valdrin_art x11shot shotcheck >/dev/null || exit 1
game=$root/$build/game/valdrin
x11shot=$root/$build/tests/e2e/x11shot
shotcheck=$root/$build/tests/e2e/shotcheck
pictures=$root/docs/pictures
work=$(mktemp -d)
mkdir -p "$pictures"

# shellcheck source-path=SCRIPTDIR/..
source tests/e2e/x_session.sh
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

die() {
    echo "make-pictures: $*" >&2
    [ -f "$work/game.log" ] && tail -n 20 "$work/game.log" >&2
    exit 1
}

# Starts Xvfb and the game and waits for the briefing. Argument: longest run in seconds.
open_game() {
    xs_start_xvfb "$work" "$x11shot" $(($1 + 30)) || die "no X server"
    xs_start_game "$game" "$work/game.log" "$1"
    xs_find_window 30 || die "no game window"
    local deadline=$((SECONDS + 15))
    until xs_shot "$x11shot" "$work/briefing.png" &&
          "$shotcheck" briefing "$work/briefing.png" >/dev/null; do
        xs_game_alive || die "the game ended on the briefing screen"
        [ $SECONDS -lt $deadline ] || die "the briefing did not show"
        sleep 0.3
    done
}

# A picture to keep, compressed well. Argument: output file.
keep_picture() { timeout 20 "$x11shot" --window "$XS_WINDOW" "$1" || die "no screenshot for $1"; }

close_game() {
    xs_key Escape
    xs_wait_exit 5 || echo "make-pictures: the game did not end on Escape" >&2
    xs_cleanup
}

# The grid's geometry, read from the grid's own header so that it stands in one place.
grid_value() {
    local value
    value=$(sed -n "s/^constexpr int32_t $1 = \([0-9]*\);.*/\1/p" "$root/battlefield/trench_grid.h")
    [ -n "$value" ] || die "no $1 in battlefield/trench_grid.h"
    echo "$value"
}
trench_left=$(grid_value TrenchLeft) || exit 1
trench_top=$(grid_value TrenchTop) || exit 1
trench_pitch=$(grid_value TrenchPitch) || exit 1
trench_cell=$(grid_value TrenchCellSize) || exit 1
cell_x() { echo $(($1 * trench_pitch + trench_left + trench_cell / 2)); }  # centre of a column
cell_y() { echo $(($1 * trench_pitch + trench_top + trench_cell / 2)); }   # centre of a row

# Selects the cell and buys a grade 1 soldier (or derrick) into it.
buy_soldier() { xs_click "$(cell_x "$2")" "$(cell_y "$1")"; xs_click 824 62; }
buy_derrick() { xs_click "$(cell_x "$2")" "$(cell_y "$1")"; xs_click 824 162; }

# Lanes that have held a tank, in the order the game's log names them: on
# every spawn it writes the twelve lanes' occupied flags as " # TRUE # FALSE ...".
tank_lanes() {
    grep -E '(# (TRUE|FALSE) ?){12}' "$work/game.log" 2>/dev/null |
        awk '{ n = split($0, part, "#"); lane = 0
               for (i = n - 11; i <= n; ++i) { if (part[i] ~ /TRUE/ && !seen[lane]++) print lane; ++lane } }'
}

# ---- Briefing and battle ----------------------------------------------------
echo "== briefing and battle"
open_game 240
# The heads-up line's frame rate counts the last whole second: let one pass.
sleep 1.5
keep_picture "$pictures/briefing.png"
echo "briefing.png"

xs_click 393 416                  # the start button
start=$SECONDS
buy_derrick 2 2                   # 200 of the 1000 to start with
buy_derrick 2 11                  # 200, under the tree top at the bottom right
declare -A covered=()
soldiers=0
# Six soldiers (100 each), first in the lanes where tanks have come, then spread.
place_soldiers() {
    local lane
    for lane in "$@"; do
        [ $soldiers -lt 6 ] || return 0
        [ -n "${covered[$lane]:-}" ] && continue
        buy_soldier 0 "$lane"
        covered[$lane]=1
        soldiers=$((soldiers + 1))
    done
}
place_soldiers 0                  # under the tree top at the left
mapfile -t lanes < <(tank_lanes)
place_soldiers "${lanes[@]}"
while [ $((SECONDS - start)) -lt 30 ] && [ $soldiers -lt 6 ]; do
    sleep 1
    xs_game_alive || die "the game ended during the battle"
    mapfile -t lanes < <(tank_lanes)
    place_soldiers "${lanes[@]}"
done
place_soldiers 5 3 8 1 10 6
# An empty cell in the middle row is selected: its dark veil shows.
xs_click "$(cell_x 4)" "$(cell_y 1)"
xs_point 600 300                  # the pointer away from the buttons

# Screenshots, once several tanks are in view, until one shows an explosion
# at its height; an explosion lasts about 0.4 s.
while [ $((SECONDS - start)) -lt 50 ]; do
    xs_game_alive || die "the game ended during the battle"
    sleep 1
done
best=-1
while [ $((SECONDS - start)) -lt 150 ]; do
    xs_game_alive || die "the game ended during the battle"
    xs_shot "$x11shot" "$work/candidate.png" || continue
    fire=$("$shotcheck" explosion "$work/candidate.png" 0)
    if [ "$fire" -gt "$best" ]; then
        best=$fire
        cp "$work/candidate.png" "$work/battle.png"
    fi
    [ "$best" -ge 150 ] && break
done
[ -f "$work/battle.png" ] || die "no battle screenshot"
cp "$work/battle.png" "$pictures/battle.png"
echo "battle.png (largest fire patch $best of 256, $((SECONDS - start)) s into the battle)"
close_game

# ---- The end ----------------------------------------------------------------
if [ $want_end = yes ]; then
    echo "== the end: 11 tanks let through, this takes about 3 minutes"
    open_game 420
    xs_click 393 416
    start=$SECONDS
    until xs_shot "$x11shot" "$work/end.png" && "$shotcheck" gameover "$work/end.png" >/dev/null; do
        xs_game_alive || die "the game ended before game over"
        [ $((SECONDS - start)) -lt 360 ] || die "no game over after 360 s"
        sleep 2
    done
    keep_picture "$pictures/end.png"
    echo "end.png ($((SECONDS - start)) s after the start)"
    close_game
fi
echo "pictures in $pictures"
