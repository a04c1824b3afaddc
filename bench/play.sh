#!/usr/bin/env bash
# Plays 200 lines of 400 bytes into ngircd and prints the times against the floor of its own
# throttle. ngircd handles at most 3 commands of a client in one pass over its input, and a pass
# that leaves input waiting, or that brings the bytes of the second past 256, costs a penalty of
# 1 s (MAX_COMMANDS, COMMAND_LEN / 2 and Conn_SetPenalty in its conn.c; MaxPenaltyTime is -1, no
# limit, by default): 3 lines a second, so 200 lines take at least 66.7 s. The same lines written
# all at once, then a PING, are timed too: its PONG comes when the server has worked through them.
# Then:
#  - the automatic pace into the server with its default flood settings;
#  - a fixed 2 lines a second into a server whose penalties are off (MaxPenaltyTime = 0), which
#    lets that rate through.
# A listener in the channel counts what arrives.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
tintrow=${TINTROW:-build/bench/app/tintrow}
if [ -z "${TINTROW:-}" ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTROW_BENCH=ON \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build build/bench --target tintrow >/dev/null
fi
work=$(mktemp -d)
server_pid=
listener_pid=
cleanup() {
    [ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 20000))
        (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null || { echo "$port"; return; }
    done
}

# start_server PORT LIMITS: an ngircd of this run's own, in the foreground of its process.
start_server() {
    printf '[Global]\nName = bench.local\nInfo = bench\nListen = 127.0.0.1\nPorts = %s\n' "$1" \
        >"$work/ngircd.conf"
    printf 'MotdPhrase = bench\n[Limits]\n%s\n[Options]\nDNS = no\nIdent = no\nPAM = no\n' "$2" \
        >>"$work/ngircd.conf"
    ngircd -n -f "$work/ngircd.conf" >"$work/ngircd.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        (exec 3<>/dev/tcp/127.0.0.1/"$1") 2>/dev/null && return
        sleep 0.1
    done
    echo "ngircd did not start" >&2
    cat "$work/ngircd.log" >&2
    exit 1
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

# listen PORT: joins #bench and counts the lines relayed to it into $work/heard.
listen() {
    : >"$work/heard"
    (
        exec 3<>/dev/tcp/127.0.0.1/"$1"
        printf 'NICK listener\r\nUSER listener 0 * :bench\r\nJOIN #bench\r\n' >&3
        while IFS= read -r line <&3; do
            case "$line" in
            PING*) printf 'PONG %s\r\n' "${line#PING }" >&3 ;;
            *" PRIVMSG #bench :"*) echo >>"$work/heard" ;;
            esac
        done
    ) &
    listener_pid=$!
    sleep 1
}

heard() { wc -l <"$work/heard"; }

# Art of 200 lines of exactly 400 bytes: a colour code, then blocks and shades.
for i in $(seq 200); do
    head -c 396 /dev/zero | tr '\0' 'x' | sed "s/^/\x03$((i % 16))/" | head -c 400
    printf '\r\n'
done >"$work/art.txt"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

port=$(free_port)
start_server "$port" ""
listen "$port"
# Every line at once; the server's answer to the PING after them ends it.
start=$(now)
{
    exec 3<>/dev/tcp/127.0.0.1/"$port"
    printf 'NICK burst\r\nUSER burst 0 * :bench\r\nJOIN #bench\r\n' >&3
    sleep 2
    start=$(now)
    sed 's/^/PRIVMSG #bench :/' "$work/art.txt" >&3
    printf 'PING :burst-end\r\n' >&3
    while IFS= read -r line <&3; do
        case "$line" in *PONG*burst-end*) break ;; esac
    done
    end=$(now)
    echo "$start $end" >"$work/burst"
    printf 'QUIT\r\n' >&3
}
read -r start end <"$work/burst"
burst=$(seconds "$start" "$end")
burst_heard=$(heard)
sleep 1
: >"$work/heard"

start=$(now)
"$tintrow" play "$work/art.txt" --kind art --server "127.0.0.1:$port" --plain \
    --channel '#bench' --nick player 2>"$work/auto.log" && auto_exit=0 || auto_exit=$?
automatic=$(seconds "$start" "$(now)")
sleep 1
auto_heard=$(heard)
stop_server
kill "$listener_pid" 2>/dev/null || true

port=$(free_port)
start_server "$port" "MaxPenaltyTime = 0"
listen "$port"
start=$(now)
"$tintrow" play "$work/art.txt" --kind art --server "127.0.0.1:$port" --plain \
    --channel '#bench' --nick player --rate 2 2>"$work/fixed.log" && fixed_exit=0 || fixed_exit=$?
fixed=$(seconds "$start" "$(now)")
sleep 1
fixed_heard=$(heard)

floor=$(awk 'BEGIN { print 200 / 3 }')
echo "| play (200 lines of 400 bytes) | time | lines heard | exit | ratio |"
echo "|---|---|---|---|---|"
printf '| floor: 3 lines a second, ngircd'"'"'s throttle | %.1f s | - | - | 1.00 |\n' "$floor"
printf '| all at once, then a PING, default ngircd | %.1f s | %s | - | %s x floor |\n' "$burst" \
    "$burst_heard" "$(ratio "$burst" "$floor")"
printf '| automatic pace, default ngircd | %.1f s | %s | %s | %s x floor |\n' "$automatic" \
    "$auto_heard" "$auto_exit" "$(ratio "$automatic" "$floor")"
printf '| fixed 2 lines/s, penalties off | %.1f s | %s | %s | %s x 100 s |\n' "$fixed" \
    "$fixed_heard" "$fixed_exit" "$(ratio "$fixed" 100)"
