#!/usr/bin/env bash
# The daemon host with simulated lights, for a machine without lights. Everything runs inside
# the private test LAN (as root), so nothing reaches the machine's real network.
#
#   scripts/demo.sh [BIN_DIR] [LIGHTS]     BIN_DIR: build/bin (scripts/build.sh release), LIGHTS: 3
#
# It starts kivlightsim on the lights' side and KivDaemonService on the daemon's side, opens a
# discovery window, registers every light, switches and reads the first one, and then, on a
# terminal, leaves a shell on the daemon's side with kivdaemonctl on its PATH.
set -euo pipefail
self=$(readlink -f "$0")
root=$(cd "$(dirname "$self")/.." && pwd)

if [ "${1:-}" != "--inside" ]; then
    bin=$(readlink -f "${1:-$root/build/bin}")
    lights=${2:-3}
    for program in KivDaemonService kivlightsim kivdaemonctl; do
        if [ ! -x "$bin/$program" ]; then
            echo "demo: $bin/$program is missing; build first (scripts/build.sh release)" >&2
            exit 2
        fi
    done
    exec "$root/scripts/testlan.sh" "$self" --inside "$bin" "$lights"
fi
bin=$2
lights=$3

work=$(mktemp -d)
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export PATH="$bin:$PATH"
sim_pid=
host_pid=
window_pid=
cleanup() {
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null || true
    [ -n "$host_pid" ] && kill -TERM "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
    exec 3>&- 2>/dev/null || true
    [ -n "$sim_pid" ] && wait "$sim_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() { # FILE TEXT SECONDS
    for _ in $(seq 1 $(($3 * 10))); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "demo: no '$2' in $1:" >&2
    cat "$1" >&2
    return 1
}

# until SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds.
until_true() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq 1 $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    echo "demo: $what did not happen within $seconds s" >&2
    return 1
}

# output_has_all TEXT... < OUTPUT: every TEXT is in the output.
output_has_all() {
    local output
    output=$(cat)
    for text in "$@"; do
        grep -qF -- "$text" <<<"$output" || return 1
    done
}

# The simulator runs until its control channel (stdin) closes.
mkfifo "$work/lights.ctl"
"$KIV_TESTLAN_SCRIPT" --lights "$bin/kivlightsim" --lights "$lights" --records "$work/records" \
    <"$work/lights.ctl" >"$work/lights.out" 2>&1 &
sim_pid=$!
exec 3>"$work/lights.ctl"
wait_for "$work/lights.out" '"ready"' 30

KivDaemonService -e >"$work/host.out" 2>&1 &
host_pid=$!
wait_for "$work/host.out" "listening on" 30
cat "$work/host.out"

dids=()
for i in $(seq 0 $((lights - 1))); do
    dids+=("$(printf '0x4b495600%02x%02x%02x%02x' 10 77 0 $((11 + i)))")
done
published_has_all() { kivdaemonctl topology 2>/dev/null | output_has_all "${dids[@]/#/\"}"; }
ready_has_all() { kivdaemonctl send '{"id":2,"method":"get.topology"}' 2>/dev/null | output_has_all "${dids[@]/#/\"}"; }
read_first() {
    kivdaemonctl send "{\"id\":5,\"method\":\"get_prop\",\"did\":\"${dids[0]}\",\"params\":[\"power\",\"bright\",\"rgb\"]}"
}
first_shows_new_colour() { read_first 2>/dev/null | output_has_all '"on"' '"40"' '"65280"'; }

echo "== discovery window open; the lights answer and show up unregistered"
kivdaemonctl discover 60 &
window_pid=$!
until_true 30 "discovery of every light" published_has_all
kivdaemonctl topology
kill "$window_pid" && wait "$window_pid" 2>/dev/null || true
window_pid=

nodes=$(printf '{"did":"%s","registered":true},' "${dids[@]}")
echo "== registering ${dids[*]}"
kivdaemonctl send "{\"id\":1,\"method\":\"set.toplogy\",\"nodes\":[${nodes%,}]}"
until_true 60 "every light ready" ready_has_all
echo "== lights ready for commands"
kivdaemonctl send '{"id":2,"method":"get.topology"}'
echo "== switching ${dids[0]} on, green at 40 %, and reading it back"
kivdaemonctl send \
    "{\"id\":3,\"method\":\"set_power\",\"nodes\":[{\"did\":\"${dids[0]}\",\"params\":[\"on\",\"smooth\",500]}]}" \
    "{\"id\":4,\"method\":\"set_scene\",\"nodes\":[{\"did\":\"${dids[0]}\",\"params\":[\"color\",65280,40,500,\"smooth\"]}]}"
until_true 10 "the new colour" first_shows_new_colour
read_first

if [ -t 0 ]; then
    echo
    echo "A shell on the daemon's side of the test LAN. Try:"
    echo "  kivdaemonctl topology"
    echo "  kivdaemonctl send '{\"id\":1,\"method\":\"set.light\",\"nodes\":[{\"did\":\"${dids[0]}\",\"toggle\":{\"t\":1}}]}'"
    echo "What the lights received: $work/records/. 'exit' ends the demo."
    bash -i || true
fi
