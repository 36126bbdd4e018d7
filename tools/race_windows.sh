#!/usr/bin/env bash
# Three games in real windows, side by side on a virtual display, each on a save of its own, against one server:
#   ./run server --dev &      then      source tools/race_windows.sh http://127.0.0.1:7350 /tmp/windows
# It starts the display and the games (saves in OUT/data_a, _b, _c), then gives the shell these steps, with places
# from (0, 0) at a window's top left to (1, 1):
#   tap a 0.5 0.9     drag b 0.5 0.7 0.5 0.98     focus c     shot NAME (the whole display, to OUT/NAME.png)
# A window shows an interstitial only while it has the focus, as a phone shows one only in front: `focus` each game
# in turn when a race ends. `quit a` ends a game as its window's close does; `play a` starts it again.
race_server=${1:?the URL of the server}
race_out=${2:?a folder for saves, logs and screenshots}
race_display=${DISPLAY_NUMBER:-:73}
race_game=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/release/snoutly
mkdir -p "$race_out"
[ -e "/tmp/.X11-unix/X${race_display#:}" ] || { Xvfb "$race_display" -screen 0 1650x1000x24 -nolisten tcp & sleep 1; }
export DISPLAY=$race_display

left_of() {
    case $1 in
    a) echo 0 ;;
    b) echo 555 ;;
    c) echo 1110 ;;
    *)
        echo "race_windows: the games are a, b and c, not \"$1\"" >&2
        return 1
        ;;
    esac
}
at() {
    local left
    left=$(left_of "$1") || return 1
    awk "BEGIN { printf \"%d %d\", $left + $2 * 540, 20 + $3 * 960 }"
}
play() {
    left_of "$1" >/dev/null || return 1
    "$race_game" --data-dir "$race_out/data_$1" --size 540x960 --server "$race_server" --dev \
        >"$race_out/$1.log" 2>&1 &
    echo $! >"$race_out/$1.pid"
    local window=
    while [ -z "$window" ]; do
        kill -0 "$(cat "$race_out/$1.pid")" 2>/dev/null ||
            { echo "race_windows: game $1 ended before its window showed; see $race_out/$1.log" >&2 && return 1; }
        sleep 0.5
        window=$(xdotool search --pid "$(cat "$race_out/$1.pid")" | head -1)
    done
    xdotool windowmove "$window" "$(left_of "$1")" 20
}
quit() { kill -TERM "$(cat "$race_out/$1.pid")"; }
focus() { xdotool windowfocus "$(xdotool search --pid "$(cat "$race_out/$1.pid")" | head -1)"; }
# The game reads a press and a release in different frames: each is held a moment.
tap() {
    local place
    place=$(at "$1" "$2" "$3") || return 1
    # shellcheck disable=SC2086 # the place is two words, x and y
    xdotool mousemove $place sleep 0.15 mousedown 1 sleep 0.15 mouseup 1 sleep 0.3
}
drag() {
    local from to x1 y1 x2 y2
    from=$(at "$1" "$2" "$3") && to=$(at "$1" "$4" "$5") || return 1
    read -r x1 y1 <<<"$from"
    read -r x2 y2 <<<"$to"
    xdotool mousemove "$x1" "$y1" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x1 + (x2 - x1) * step / 10)) $((y1 + (y2 - y1) * step / 10)) sleep 0.05
    done
    xdotool sleep 0.2 mouseup 1
}
shot() { xwd -root -silent | convert xwd:- "$race_out/$1.png"; }

for game in a b c; do play "$game"; done
