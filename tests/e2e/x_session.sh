# shellcheck shell=bash
# shellcheck disable=SC2034  # the XS_ variables are read by the callers
# x_session.sh: runs the game in a private X server and plays it like a player.
# Sourced by play_session.sh (the end-to-end test), scripts/make-pictures.sh,
# scripts/play-check.sh and tests/bad_files/bad_files.sh.
#
# Positions are game screen pixels (1024 x 768); they are mapped into the
# game's window, which the engine may have made larger with the picture
# scaled and centred in it. Every wait has a deadline, so a hang fails instead
# of blocking. xs_cleanup ends the game and the X server; callers trap it.

XS_XVFB_PID=""
XS_GAME_PID=""
XS_WINDOW=""
XS_SCALE=1
XS_OFFX=0
XS_OFFY=0
XS_GAME_STATUS=""

xs_log() { echo "[$(date +%T)] $*" >&2; }

# Starts Xvfb on a display number it picks itself (-displayfd: no race with
# other servers) and waits until the display answers. Sets DISPLAY. The
# server ends by itself after the longest run, should nobody end it.
# Arguments: work folder, x11shot path (or "" to ask xdotool whether the
# display answers), longest run in seconds.
xs_start_xvfb() {
    local work=$1 x11shot=$2 limit=$3
    rm -f "$work/display"
    timeout -k 5 "$limit" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    local deadline=$((SECONDS + 15)) number=""
    while [ $SECONDS -lt $deadline ]; do
        number=$(head -n1 "$work/display" 2>/dev/null | tr -dc 0-9)
        [ -n "$number" ] && break
        kill -0 "$XS_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        xs_log "Xvfb did not start:"; cat "$work/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$number"
    while [ $SECONDS -lt $deadline ]; do
        if [ -n "$x11shot" ]; then
            timeout 5 "$x11shot" --probe && { xs_log "Xvfb answers on $DISPLAY"; return 0; }
        else
            timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1 &&
                { xs_log "Xvfb answers on $DISPLAY"; return 0; }
        fi
        sleep 0.1
    done
    xs_log "display $DISPLAY does not answer"
    return 1
}

# Starts the game with a real X window; CI exports the offscreen video driver
# for the other tests, so the driver is named here. Arguments: game path,
# log file, longest run in seconds.
xs_start_game() {
    local game=$1 log=$2 limit=$3
    timeout -k 5 "$limit" env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 \
        SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$game" >"$log" 2>&1 &
    XS_GAME_PID=$!
    xs_log "game started, pid $XS_GAME_PID"
}

xs_game_alive() { [ -n "$XS_GAME_PID" ] && kill -0 "$XS_GAME_PID" 2>/dev/null; }

# Waits for the window "Valdrin" and reads where the game's picture lies in it.
# Argument: seconds to wait.
xs_find_window() {
    local deadline=$((SECONDS + $1)) id=""
    while [ $SECONDS -lt $deadline ]; do
        id=$(timeout 5 xdotool search --onlyvisible --name '^Valdrin$' 2>/dev/null | head -n1)
        [ -n "$id" ] && break
        xs_game_alive || { xs_log "the game ended before its window appeared"; return 1; }
        sleep 0.2
    done
    if [ -z "$id" ]; then
        xs_log "no window \"Valdrin\" after $1 s"
        return 1
    fi
    XS_WINDOW=$id
    local geometry width height
    geometry=$(timeout 5 xdotool getwindowgeometry --shell "$XS_WINDOW")
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    if [ -z "$width" ] || [ -z "$height" ]; then
        xs_log "no size for window $XS_WINDOW"
        return 1
    fi
    read -r XS_SCALE XS_OFFX XS_OFFY < <(awk -v w="$width" -v h="$height" 'BEGIN {
        s = w / 1024; if (h / 768 < s) s = h / 768
        printf "%.6f %.3f %.3f\n", s, (w - 1024 * s) / 2, (h - 768 * s) / 2 }')
    xs_log "window $XS_WINDOW size ${width}x$height, picture scale $XS_SCALE"
}

# Moves the pointer to a game screen position.
xs_point() {
    local wx wy
    read -r wx wy < <(awk -v x="$1" -v y="$2" -v s="$XS_SCALE" -v ox="$XS_OFFX" -v oy="$XS_OFFY" \
        'BEGIN { printf "%d %d\n", ox + x * s + 0.5, oy + y * s + 0.5 }')
    timeout 5 xdotool mousemove --window "$XS_WINDOW" "$wx" "$wy"
}

# Presses and releases a mouse button (1 left, 3 right) at a game screen
# position, held long enough for the game's 20 ms logic tick to see it.
xs_click() {
    local button=${3:-1}
    xs_point "$1" "$2"
    sleep 0.15
    timeout 5 xdotool mousedown "$button"
    sleep 0.12
    timeout 5 xdotool mouseup "$button"
    sleep 0.25
}

# Presses and releases a key (xdotool key name) in the game's window.
xs_key() {
    timeout 5 xdotool windowfocus --sync "$XS_WINDOW" 2>/dev/null || true
    timeout 5 xdotool keydown "$1"
    sleep 0.12
    timeout 5 xdotool keyup "$1"
}

# Screenshot of the game's window, quickly compressed: most are only checked.
# Arguments: x11shot path, output file.
xs_shot() { timeout 10 "$1" --fast --window "$XS_WINDOW" "$2"; }

# Waits for the game to end and keeps its exit status in XS_GAME_STATUS.
# Argument: seconds to wait. Fails when the game still runs then.
xs_wait_exit() {
    local deadline=$((SECONDS + $1))
    while xs_game_alive && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    if xs_game_alive; then
        xs_log "the game still runs $1 s later"
        return 1
    fi
    XS_GAME_STATUS=0
    wait "$XS_GAME_PID" || XS_GAME_STATUS=$?
    XS_GAME_PID=""
    return 0
}

# Ends the game and the X server that this session started, if they still run.
# The game runs under timeout, which passes a TERM on to it; a game that does
# not end then is killed, so that timeout reaps it and ends too.
xs_cleanup() {
    if xs_game_alive; then
        kill "$XS_GAME_PID" 2>/dev/null
        for _ in $(seq 30); do xs_game_alive || break; sleep 0.1; done
        if xs_game_alive; then
            local child
            for child in $(pgrep -P "$XS_GAME_PID"); do kill -9 "$child" 2>/dev/null; done
            for _ in $(seq 20); do xs_game_alive || break; sleep 0.1; done
            xs_game_alive && kill -9 "$XS_GAME_PID" 2>/dev/null
        fi
        wait "$XS_GAME_PID" 2>/dev/null
    fi
    if [ -n "$XS_XVFB_PID" ] && kill -0 "$XS_XVFB_PID" 2>/dev/null; then
        kill "$XS_XVFB_PID" 2>/dev/null
        wait "$XS_XVFB_PID" 2>/dev/null
    fi
    XS_GAME_PID=""
    XS_XVFB_PID=""
}
