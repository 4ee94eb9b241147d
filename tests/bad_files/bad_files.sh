#!/usr/bin/env bash
# bad_files.sh: the real game and engine against damaged run folders.
#
# Every case copies the run folder (the game and data/) to a fresh temporary
# folder, damages one file in it, starts the game there with a deadline and
# checks how it ends. A damaged file must end the game with a non-zero status
# and a message on standard error that names the file or the procedure; no
# case may crash, hang, or trip a sanitizer. Two control cases start the
# undamaged copy: one headless like the others, which must still be running at
# its deadline with its first wave logged, and one in a private X server,
# which must end with status 0 when Escape is pressed.
#
#   bad_files.sh --list                   the case names, one a line
#   bad_files.sh [options] CASE...        runs the cases (all when none is named)
# Options (all required to run cases):
#   --game PATH        the game executable of the run folder
#   --pack-tool PATH   valdrin-pack
#   --huge-png PATH    the helper that writes a PNG claiming a huge size
#   --pack-walk PATH   the tests' pack walker (where an entry stands)
#   --no-gui-calc PATH an engine library built without gui_Calc
#   --partial PATH     an engine library with only a few procedures
set -uo pipefail

# The table. Columns: the case name; what is done to the copy (a command run
# in the copied run folder, with the helpers below); what must happen. The
# last column is a text the game's standard error must contain, after a
# non-zero exit; or @runs (still running at the deadline, a wave logged, no
# error); or @escape (in an X server, ends with status 0 after Escape); or
# @box SIGNAL TEXT (in an X server: the error box opens with TEXT already on
# standard error, and SIGNAL ends the game at once with a non-zero status); or
# @lean FILE BYTES (with BYTES of junk at the end of FILE, the game runs as the
# undamaged one does, and its peak memory grows by at most twice the junk).
CASES=$(cat <<'TABLE'
control_headless         | true                                      | @runs
control_escape           | true                                      | @escape
pack_missing             | rm data/data.pak                          | picture pack data/data.pak: the file is missing
pack_empty               | : > data/data.pak                         | picture pack data/data.pak: the file is empty
pack_folder              | rm data/data.pak; mkdir data/data.pak     | picture pack data/data.pak: it is a folder, not a file
pack_fifo                | rm data/data.pak; mkfifo data/data.pak    | picture pack data/data.pak: it is a FIFO, not a file
pack_device              | ln -sf /dev/zero data/data.pak            | picture pack data/data.pak: it is a device or other special file
pack_too_large           | truncate -s 5G data/data.pak              | picture pack data/data.pak: it is 5368709120 bytes, more than the 268435456 bytes a data file may have
pack_unreadable          | unreadable data/data.pak                  | picture pack data/data.pak: the file cannot be opened: Permission denied
pack_junk_at_end         | true                                      | @lean data/data.pak 8388608
pack_cut_in_first_length | cut data/data.pak 2                       | picture pack data/data.pak: the pack is damaged
pack_cut_in_length       | cut_in_length data/data.pak 5             | picture pack data/data.pak: the pack is damaged
pack_cut_in_first_image  | cut_in_image data/data.pak 1              | picture pack data/data.pak: the pack is damaged
pack_cut_in_last_image   | cut_in_image data/data.pak 44             | picture pack data/data.pak: the pack is damaged
pack_garbage             | garbage data/data.pak 280000              | picture pack data/data.pak
pack_image_garbage       | garbage_image data/data.pak 1             | picture pack data/data.pak: the engine could not make a picture
pack_huge_png            | huge_entry data/data.pak 10               | entry 10 of the picture pack data/data.pak
pack_zero_length_entry   | zero_length_entry data/data.pak 22        | entry 22 of the picture pack data/data.pak
pack_entries_missing     | keep_entries data/data.pak 30             | picture pack data/data.pak: the pack ends after entry 30
font_missing             | rm data/engine.pak                        | font data/engine.pak: the file is missing
font_empty               | : > data/engine.pak                       | font data/engine.pak: the file is empty
font_fifo                | rm data/engine.pak; mkfifo data/engine.pak | font data/engine.pak: it is a FIFO, not a file
font_page_wrong_size     | page_of_entry 2                           | its glyph page, entry 1 of the picture pack data/data.pak, is 144 x 64 pixels, but the font's glyphs need
font_truncated           | cut data/engine.pak half                  | font data/engine.pak: it is not a valid font file
font_garbage             | garbage data/engine.pak 16000             | font data/engine.pak: it is not a valid font file
engine_missing           | rm data/korvex.dll                        | Error while loading Korvex Engine
engine_empty             | : > data/korvex.dll                       | Error while loading Korvex Engine
engine_truncated         | cut data/korvex.dll 4096                  | Error while loading Korvex Engine
engine_garbage           | garbage data/korvex.dll 100000            | Error while loading Korvex Engine
engine_without_gui_calc  | cp "$NO_GUI_CALC" data/korvex.dll         | lacks the procedure gui_Calc
engine_partial           | cp "$PARTIAL" data/korvex.dll             | lacks the procedure mem_Get
engine_fifo              | rm data/korvex.dll; mkfifo data/korvex.dll | data/korvex.dll: it is a FIFO, not a file
engine_missing_box_term  | rm data/korvex.dll                        | @box TERM data/korvex.dll: No such file or directory
pack_missing_box_int     | rm data/data.pak                          | @box INT picture pack data/data.pak: the file is missing
font_missing_box_term    | rm data/engine.pak                        | @box TERM font data/engine.pak: the file is missing
TABLE
)

# Seconds a damaged case may take before it counts as a hang; seconds the
# headless control must keep running: past the first wave (8.9 s after the
# start), whose log line shows that loading ended and the timers run.
DEADLINE=20
CONTROL_RUN=11

# ---- Helpers for the damage column (paths relative to the copy) --------------

file_size() { stat -c %s "$1"; }

# Byte offset of the length in front of entry n (from 1; one past the last
# entry is the end of the pack), and entry n's length, as the tests' pack walker
# reads them.
entry_offset() { "$PACK_WALK" offset "$1" "$2"; }
entry_length() { "$PACK_WALK" length "$1" "$2"; }

# Keeps the first bytes of a file: a count, or "half".
cut() {
    local file=$1 keep=$2
    [ "$keep" = half ] && keep=$(($(file_size "$file") / 2))
    truncate -s "$keep" "$file"
}

# Ends the pack two bytes into the length of entry n.
cut_in_length() { truncate -s $(($(entry_offset "$1" "$2") + 2)) "$1"; }

# Ends the pack in the middle of entry n's image.
cut_in_image() { truncate -s $(($(entry_offset "$1" "$2") + 4 + $(entry_length "$1" "$2") / 2)) "$1"; }

# Writes count pseudo-random bytes (always the same ones) to standard output.
random_bytes() { LC_ALL=C awk -v n="$1" 'BEGIN { srand(7); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }

# Replaces a file by count bytes of garbage.
garbage() { random_bytes "$2" > "$1"; }

# Overwrites entry n's image with garbage, keeping its length and the rest.
garbage_image() {
    local offset
    offset=$(entry_offset "$1" "$2")
    random_bytes "$(entry_length "$1" "$2")" |
        dd of="$1" bs=1 seek=$((offset + 4)) conv=notrunc status=none
}

# Puts a PNG claiming 100000 x 100000 pixels in place of entry n.
huge_entry() {
    "$HUGE_PNG" huge.png && "$PACK_TOOL" replace --force "$1" "$2" huge.png >/dev/null && rm huge.png
}

# Makes entry n empty: its length 0 and no image bytes.
zero_length_entry() {
    local offset length
    offset=$(entry_offset "$1" "$2")
    length=$(entry_length "$1" "$2")
    { head -c "$offset" "$1"; printf '\0\0\0\0'; tail -c +$((offset + 4 + length + 1)) "$1"; } > "$1.new"
    mv "$1.new" "$1"
}

# Makes the file unreadable to the game. Root reads any file, so the game then
# runs as the user nobody (see run_headless).
unreadable() {
    chmod 000 "$1"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 755 .. . data
        touch ../as_nobody
    fi
}

# Puts pack entry n (a whole picture of another size) in place of entry 1, the
# font's glyph page.
page_of_entry() {
    "$PACK_TOOL" extract data/data.pak "$1" page.png >/dev/null &&
        "$PACK_TOOL" replace --force data/data.pak 1 page.png >/dev/null && rm page.png
}

# Keeps the first n entries of the pack and nothing after them.
keep_entries() { truncate -s "$(entry_offset "$1" $(($2 + 1)))" "$1"; }

# ---- Running the game -----------------------------------------------------------

log() { echo "bad_files: $*" >&2; }

# The case's row, or nothing.
row_of() { awk -F'|' -v name="$1" '{ n = $1; gsub(/ /, "", n) } n == name' <<<"$CASES"; }
field() { awk -F'|' -v i="$2" '{ f = $i; sub(/^ +/, "", f); sub(/ +$/, "", f); print f }' <<<"$1"; }

# The private X server and the game in it for the case that needs a window.
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$(realpath "$0")")/../e2e/x_session.sh"

# In a sanitizer build, the memory the game keeps on purpose is not a leak.
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Headless: no display, so no message box waits for a click. As the user
# nobody where the damage asked for it (a file root could read anyway).
run_headless() {
    local game=$1 seconds=$2 as=()
    if [ -e "$work/as_nobody" ]; then
        if ! command -v setpriv >/dev/null; then
            log "running as root without setpriv: skipped"
            return 77
        fi
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    (cd / && timeout -k 5 "$seconds" "${as[@]}" env -u DISPLAY -u WAYLAND_DISPLAY \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" >"$work/stdout" 2>"$work/stderr")
}

# Problems every ending must be free of.
check_clean() {
    if grep -qE 'Sanitizer|runtime error:' "$work/stderr"; then
        log "a sanitizer reported a fault"
        return 1
    fi
    return 0
}

expect_failure() {
    local text=$1 status=0
    run_headless "$work/run/valdrin" "$DEADLINE" || status=$?
    [ "$status" -eq 77 ] && return 77
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        log "the game still ran after $DEADLINE s (a hang)"
        return 1
    fi
    if [ "$status" -eq 0 ]; then
        log "the game ended with status 0"
        return 1
    fi
    if [ "$status" -ge 128 ]; then
        log "the game died of signal $((status - 128))"
        return 1
    fi
    check_clean || return 1
    if ! grep -qF -- "$text" "$work/stderr"; then
        log "standard error does not say \"$text\""
        return 1
    fi
    log "status $status, as expected"
}

expect_running() {
    local status=0
    run_headless "$work/run/valdrin" "$CONTROL_RUN" || status=$?
    if [ "$status" -ne 124 ]; then
        log "the undamaged game ended by itself with status $status before $CONTROL_RUN s"
        return 1
    fi
    check_clean || return 1
    if grep -q '^Error' "$work/stderr"; then
        log "the undamaged game reported an error"
        return 1
    fi
    if ! grep -qE '( # (TRUE|FALSE)){12}$' "$work/stderr"; then
        log "no wave's log line in $CONTROL_RUN s"
        return 1
    fi
    log "still running after $CONTROL_RUN s with its first wave logged, as expected"
}

# In a private X server (Xvfb), the window "Valdrin" appears; Escape ends the
# game with status 0. Skipped (status 77) where Xvfb or xdotool is missing.
expect_escape() {
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        log "Xvfb or xdotool missing: skipped"
        return 77
    fi
    xs_start_xvfb "$work" "" 60 || return 1
    # No leak check here in a sanitizer build: at exit the system's X and D-Bus
    # libraries leak, and SDL has unloaded some of them before the check, so
    # their leaks cannot be told apart by a suppression. The headless cases
    # keep the check. Started from / to show the game finds its data anyway.
    cd /
    LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0" \
        xs_start_game "$work/run/valdrin" "$work/stderr" "$DEADLINE"
    cd - >/dev/null
    if ! xs_find_window 15; then
        cat "$work/stderr" >&2
        return 1
    fi
    xs_key Escape
    xs_wait_exit "$DEADLINE" || return 1
    if [ "$XS_GAME_STATUS" -ne 0 ]; then
        log "the game ended with status $XS_GAME_STATUS after Escape"
        return 1
    fi
    check_clean || return 1
    log "the window appeared and Escape ended the game with status 0"
}

# The window "Error" of the error box. xdotool's search by name misses the
# box's title (set as UTF-8 only), so every window's name is read instead.
error_box() {
    local window
    for window in $(timeout 5 xdotool search --onlyvisible --class '' 2>/dev/null); do
        if [ "$(timeout 5 xdotool getwindowname "$window" 2>/dev/null)" = Error ]; then
            echo "$window"
            return 0
        fi
    done
}

# Both in a private X server: the error box, and the signal that must end the
# game while the box waits for OK. Arguments: signal name, text.
expect_box() {
    local signal=$1 text=$2
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        log "Xvfb or xdotool missing: skipped"
        return 77
    fi
    xs_start_xvfb "$work" "" 60 || return 1
    cd /
    LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0" \
        xs_start_game "$work/run/valdrin" "$work/stderr" "$DEADLINE"
    cd - >/dev/null
    local box="" deadline=$((SECONDS + 15))
    while [ -z "$box" ] && [ $SECONDS -lt $deadline ] && xs_game_alive; do
        sleep 0.2
        box=$(error_box)
    done
    if [ -z "$box" ]; then
        log "no error box appeared"
        return 1
    fi
    # The box is open: what standard error says now is there before any OK.
    if ! grep -qF -- "$text" "$work/stderr"; then
        log "with the box open, standard error does not say \"$text\""
        return 1
    fi
    # The game itself, not the timeout that runs it.
    local pid
    pid=$(pgrep -P "$XS_GAME_PID" | head -n1)
    kill -s "$signal" "$pid"
    if ! xs_wait_exit 5; then
        log "SIG$signal did not end the game within 5 s"
        return 1
    fi
    if [ "$XS_GAME_STATUS" -eq 0 ]; then
        log "the game ended with status 0 after SIG$signal"
        return 1
    fi
    check_clean || return 1
    log "the box was open with the reason on standard error; SIG$signal ended the game" \
        "with status $XS_GAME_STATUS"
}

# The peak memory (VmHWM, kB) of the game in the run folder, after it has run
# long enough to load everything.
peak_memory() {
    local game=$1 seconds=$2 pid peak
    (cd / && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$game" >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    sleep "$seconds"
    peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "${peak:-0}"
}

# The undamaged game, then the same with junk at the end of one file, which
# the pack walk never reaches: a reader that kept a copy of the whole file per
# picture would grow by some forty times the junk.
expect_lean() {
    local file=$1 junk=$2 before after
    before=$(peak_memory "$work/run/valdrin" 4)
    head -c "$junk" /dev/urandom >>"$work/run/$file"
    after=$(peak_memory "$work/run/valdrin" 4)
    check_clean || return 1
    if grep -q '^Error' "$work/stderr"; then
        log "the game reported an error with junk at the end of $file"
        return 1
    fi
    if [ "$before" -eq 0 ] || [ "$after" -eq 0 ]; then
        log "no peak memory read (the game ended early?)"
        return 1
    fi
    local grown=$(((after - before) * 1024)) bound=$((2 * junk))
    if [ "$grown" -gt "$bound" ]; then
        log "peak memory grew by $grown bytes for $junk bytes of junk (more than $bound)"
        return 1
    fi
    log "peak memory $before kB, with $junk bytes of junk $after kB (within twice the junk)"
}

run_case() {
    local name=$1 row damage expect signal text file junk
    row=$(row_of "$name")
    if [ -z "$row" ]; then
        log "no case $name"
        return 1
    fi
    damage=$(field "$row" 2)
    expect=$(field "$row" 3)
    work=$(mktemp -d "${TMPDIR:-/tmp}/bad_files.XXXXXX")
    mkdir "$work/run"
    cp "$GAME" "$work/run/valdrin"
    cp -r "$(dirname "$GAME")/data" "$work/run/data"
    log "$name: $damage"
    if ! (cd "$work/run" && eval "$damage"); then
        log "$name: damaging the copy failed"
        return 1
    fi
    local status=0
    case "$expect" in
        @runs) expect_running || status=$? ;;
        @escape) expect_escape || status=$? ;;
        @box\ *) read -r _ signal text <<<"$expect"; expect_box "$signal" "$text" || status=$? ;;
        @lean\ *) read -r _ file junk <<<"$expect"; expect_lean "$file" "$junk" || status=$? ;;
        *) expect_failure "$expect" || status=$? ;;
    esac
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        log "$name failed; the game's standard error was:"
        sed 's/^/    /' "$work/stderr" >&2
    fi
    return "$status"
}

cleanup() {
    xs_cleanup
    [ -n "${work:-}" ] && rm -rf "$work"
}
trap cleanup EXIT

names() { awk -F'|' '{ n = $1; gsub(/ /, "", n); print n }' <<<"$CASES"; }

GAME="" PACK_TOOL="" HUGE_PNG="" PACK_WALK="" NO_GUI_CALC="" PARTIAL=""
wanted=()
while [ $# -gt 0 ]; do
    case "$1" in
        --list) names; exit 0 ;;
        --game) GAME=$2; shift 2 ;;
        --pack-tool) PACK_TOOL=$2; shift 2 ;;
        --huge-png) HUGE_PNG=$2; shift 2 ;;
        --pack-walk) PACK_WALK=$2; shift 2 ;;
        --no-gui-calc) NO_GUI_CALC=$2; shift 2 ;;
        --partial) PARTIAL=$2; shift 2 ;;
        *) wanted+=("$1"); shift ;;
    esac
done
for option in GAME PACK_TOOL HUGE_PNG PACK_WALK NO_GUI_CALC PARTIAL; do
    if [ -z "${!option}" ] || [ ! -e "${!option}" ]; then
        log "missing or absent: $option (${!option})"
        exit 2
    fi
    # The cases run the helpers from inside the copy.
    printf -v "$option" '%s' "$(realpath "${!option}")"
done
[ ${#wanted[@]} -eq 0 ] && mapfile -t wanted < <(names)

failed=0
for name in "${wanted[@]}"; do
    status=0
    run_case "$name" || status=$?
    cleanup
    work=""
    [ "$status" -ne 0 ] && failed=$status
done
exit "$failed"
