#!/usr/bin/env bash
# Plays the rooms of online races with two or three games, each on a save of its own, against one server:
#   ./run server --port 7460 &      then      tools/race_rooms.sh http://127.0.0.1:7460 /tmp/rooms
# or against several servers that share one database, the games dealt over them in turn (a, b, c):
#   tools/race_rooms.sh http://127.0.0.1:7460,http://127.0.0.1:7462,http://127.0.0.1:7464 /tmp/rooms
# Screenshots and logs go to OUT/<game>; each game's save to OUT/data_<game>.
set -euo pipefail
IFS=, read -ra servers <<<"${1:?the URL of the server, or several separated by commas}"
out=${2:?a folder for screenshots}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
drive=${DRIVE:-$root/build/release/snoutly-drive}
scripts=$root/tests/scenarios/rooms
[ -x "$drive" ] || { echo "race_rooms: no $drive; build it with ./run build" >&2; exit 1; }
mkdir -p "$out"
# A game left waiting in a room, when a step fails, is stopped with the script.
trap 'kill -KILL $(jobs -p) 2>/dev/null || true' EXIT

play() { # game script [extra...]
    local game=$1 script=$2 seed
    seed=$(printf '%d' "'$game")
    exec stdbuf -oL "$drive" "$script" --data-dir "$out/data_$game" --seed "$seed" --out "$out/$game" --dev "${@:3}" \
        >"$out/$game.log" 2>&1
}
server_of() { # game: a takes the first server, b the second, c the third, starting again when there are fewer
    local index=$(($(printf '%d' "'$1") - $(printf '%d' "'a")))
    echo "${servers[index % ${#servers[@]}]}"
}
code_of() { # log, emptied before its game starts, so that an older game's code is never read
    for _ in $(seq 1 120); do
        grep -o 'your host code : [0-9]*' "$1" | head -1 | grep -o '[0-9]*$' && return
        sleep 1
    done
    return 1
}
# The two in the room wait for ever, and are stopped hard.
stop() { kill -KILL "$@" 2>/dev/null || true; }

for game in a b c; do [ -d "$out/data_$game" ] || play "$game" "$scripts/prepare.txt" & done
wait

echo "Quick race: two games meet"
play a "$scripts/quick.txt" --server "$(server_of a)" & first=$!
play b "$scripts/quick.txt" --server "$(server_of b)" & second=$!
wait $first $second

# A guest's script, with the code typed, goes beside the screenshots, and includes its steps from the tree.
with_code() { # script code
    local typed=$out/$(basename "$1" .txt)_$2.txt
    sed -e "s/^type CODE$/type $2/" -e "s|^include open_menu.txt$|include \"$scripts/open_menu.txt\"|" "$1" >"$typed"
    echo "$typed"
}

echo "Friends room by code"
: >"$out/a.log"
play a "$scripts/friends_host.txt" --server "$(server_of a)" & host=$!
code=$(code_of "$out/a.log") || { echo "race_rooms: the host showed no room code; see $out/a.log" >&2; exit 1; }
play b "$(with_code "$scripts/friends_guest.txt" "$code")" --server "$(server_of b)" & guest=$!
wait $host $guest || true

echo "A private listed room, full for a third"
play a "$scripts/listed_host.txt" --server "$(server_of a)" & host=$!
sleep 40
play b "$scripts/listed_guest.txt" --server "$(server_of b)" & guest=$!
for _ in $(seq 1 120); do [ -f "$out/b/listed_guest.png" ] && break; sleep 1; done
(play c "$scripts/listed_third.txt" --server "$(server_of c)") || true
stop $host $guest

echo "A friends room of three: the host leaves in the middle of the race, and a friend's game is killed"
: >"$out/a.log"
play a "$scripts/friends_host_leaves.txt" --server "$(server_of a)" & host=$!
code=$(code_of "$out/a.log") || { echo "race_rooms: the host showed no room code; see $out/a.log" >&2; exit 1; }
play b "$(with_code "$scripts/friends_stays.txt" "$code")" --server "$(server_of b)" & guest=$!
sleep 20
play c "$(with_code "$scripts/friends_killed.txt" "$code")" --server "$(server_of c)" & killed=$!
wait $host $guest $killed || true
echo "Done: $out"
