#!/usr/bin/env bash
# The whole suite with simulated lights, for a machine without lights: TavrimelHub, which starts
# and watches the daemon host and the capture program, with four simulated lights already
# registered. Everything runs inside the private test LAN (as root), so nothing reaches the
# machine's real network, and from a user folder of its own (HOME and the XDG folders in a
# temporary folder), so the user's own settings, data and logs stay untouched.
#
#   scripts/demo.sh [--xvfb] [--shots DIR] [--seconds N] [--lights FILE] [BIN_DIR]
#
#   BIN_DIR      the program folder (default build/bin, made by scripts/build.sh release)
#   --xvfb       use a virtual display (Xvfb) even when a display is there
#   --shots DIR  where the screenshots and the run's logs go (default: BIN_DIR/../demo-screenshots)
#   --seconds N  end by itself N seconds after the lights show (default: when the program ends,
#                by its tray menu's Exit, or on Ctrl+C)
#   --lights FILE  the simulated lights (default scripts/demo-lights.json; see kivlightsim --help)
#
# On the display when there is one, else under Xvfb, where nobody sees the window: the
# screenshots show it (after the window is up, after the lights show, after two lights changed,
# and at the end).
set -euo pipefail
self=$(readlink -f "$0")
root=$(cd "$(dirname "$self")/.." && pwd)
# A sanitizer build (scripts/build.sh test) reports leaks of system libraries at exit otherwise.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
WindowName="Tavrimel Hub"
Programs=(TavrimelHub KivDaemonService KivDesktopCapturer kivdaemonctl)
Tools=(kivlightsim kivscreenshot)

# Output may go to a pipe whose reader a Ctrl+C has ended (demo.sh | tee): a failed write must not
# end the demo before it has stopped what it started.
trap '' PIPE
say() { echo "demo $(date +%T): $*" 2>/dev/null || true; }
warn() { echo "demo: $*" >&2 2>/dev/null || true; }
fail() { warn "$*"; exit 2; }

usage() {
    sed -n '8,15p' "$self" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# ---- The caller's side: checks, the display, the test LAN; Ctrl+C reaches the inside as SIGTERM.
outside() {
    local bin="" shots="" seconds="" lights="$root/scripts/demo-lights.json" xvfb=0
    while [ $# -gt 0 ]; do
        case "$1" in
            --xvfb) xvfb=1 ;;
            --shots) [ $# -ge 2 ] || usage; shots=$2; shift ;;
            --seconds) [ $# -ge 2 ] || usage; seconds=$2; shift ;;
            --lights) [ $# -ge 2 ] || usage; lights=$2; shift ;;
            -h|--help) usage ;;
            -*) usage ;;
            *) [ -z "$bin" ] || usage; bin=$1 ;;
        esac
        shift
    done
    [ -z "$seconds" ] || [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || fail "--seconds must be a positive number, not '$seconds'"
    bin=$(readlink -f "${bin:-$root/build/bin}")
    [ -r "$lights" ] || fail "no lights file $lights"
    lights=$(readlink -f "$lights")

    for program in "${Programs[@]}" "${Tools[@]}"; do
        [ -x "$bin/$program" ] || fail "$bin/$program is missing; build first (scripts/build.sh release)"
    done
    if [ "$(id -u)" -ne 0 ]; then
        fail "the simulated lights live in a private test LAN (network namespaces), and creating it needs root: run it as root (sudo $self ...)"
    fi
    for command in unshare nsenter ip xdotool; do
        command -v "$command" >/dev/null || fail "'$command' is missing; scripts/setup.sh installs it"
    done

    local display=()
    if [ "$xvfb" = 0 ] && [ -n "${DISPLAY:-}" ] && timeout -k 1 10 xprop -root >/dev/null 2>&1; then
        say "on display $DISPLAY"
    else
        if [ "$xvfb" = 1 ]; then
            say "on a virtual display (Xvfb), as asked: nothing shows on the screen, see the screenshots"
        elif [ -n "${DISPLAY:-}" ]; then
            say "DISPLAY=$DISPLAY cannot be reached (as root, the display may need 'xhost +si:localuser:root');"
            say "running on a virtual display (Xvfb) instead: nothing shows on the screen, see the screenshots"
        else
            say "no display (DISPLAY is empty): running on a virtual display (Xvfb): nothing shows on the screen, see the screenshots"
        fi
        for command in Xvfb openbox; do
            command -v "$command" >/dev/null || fail "'$command' is missing for the virtual display; scripts/setup.sh installs it"
        done
        display=("$root/scripts/xvfb.sh")
    fi

    shots=${shots:-$(dirname "$bin")/demo-screenshots}
    mkdir -p "$shots"
    shots=$(readlink -f "$shots")
    rm -f "$shots"/demo-*.png
    rm -rf "$shots/logs"

    local state
    state=$(mktemp -d)
    # Its own session: Ctrl+C reaches only this script, which asks the inside to end in order
    # (the program first, then its display), instead of every process at once.
    setsid --wait "$root/scripts/testlan.sh" "${display[@]}" "$self" --inside "$bin" "$lights" "$shots" "${seconds:-0}" "$state" $$ &
    local inner=$! stopping=0 asked=0 status=0
    trap 'stopping=1' INT TERM HUP
    # The inside takes a moment to say who it is; it is asked to end once it has.
    while [ -n "$(jobs -rp)" ]; do
        if [ "$stopping" = 1 ] && [ "$asked" = 0 ] && [ -s "$state/pid" ]; then
            say "ending the demo"
            kill -TERM "$(cat "$state/pid")" 2>/dev/null || true
            asked=1
        fi
        sleep 0.2
    done
    wait "$inner" || status=$?
    trap - INT TERM HUP
    rm -rf "$state"
    return "$status"
}

# ---- Inside the test LAN, on the display: the lights, the user folder, the program.
inside() {
    # Globals: the EXIT trap runs after this function has returned.
    bin=$1 lights=$2 shots=$3 seconds=$4 caller=$6
    echo $$ >"$5/pid"
    work=$(mktemp -d)
    folder=$work/bin
    home=$work/home
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
    # The local sockets live in the runtime folder, and a socket's path has at most 107 bytes: a short
    # folder of its own, whatever the temporary folder.
    runtime=$(mktemp -d /tmp/kivdemo.XXXXXX)
    # The program draws nothing with OpenGL: no GL driver is loaded for its windows, on any display.
    export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none
    mkdir -p "$XDG_CONFIG_HOME/Tavrimel" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$folder"
    printf '[General]\nenableLog=1\n' >"$XDG_CONFIG_HOME/Tavrimel/TavrimelHub.ini"

    sim_pid=
    host_pid=
    window_pid=
    hub_pid=
    ending=0
    trap 'ending=1' TERM INT
    trap finish EXIT

    copy_program_folder
    start_lights
    register_lights
    [ "$ending" = 0 ] || exit 0

    say "starting TavrimelHub (it starts the daemon host and the capture program)"
    "$folder/TavrimelHub" >"$work/hub.out" 2>&1 &
    hub_pid=$!
    until_true 120 "the main window" window_shown
    shoot 01-window
    until_true 120 "every light connected in the daemon host" lights_connected
    say "the lights show in My Lights"
    shoot 02-lights
    # As another app on the LAN would: the program shows what the lights report. My Lights lists
    # the last light first.
    local count=${#dids[@]}
    local last=${dids[count - 1]} first=${dids[count > 1 ? count - 2 : 0]}
    say "switching $last off and dimming $first to 40 %"
    ctl "switching the lights" send \
        "{\"id\":3,\"method\":\"set_power\",\"nodes\":[{\"did\":\"$last\",\"params\":[\"off\",\"smooth\",500]}]}" \
        "{\"id\":4,\"method\":\"set_bright\",\"nodes\":[{\"did\":\"$first\",\"params\":[40,\"smooth\",500]}]}"
    until_true 30 "the last light off" light_reports "$last" power '"off"'
    until_true 30 "the dimmed light at 40 %" light_reports "$first" bright '"40"'
    sleep 1
    shoot 03-changed

    { echo; } 2>/dev/null || true
    say "TavrimelHub runs with ${#dids[@]} simulated lights. Screenshots: $shots"
    say "this run's folder: $work (program copy, user folder $home, logs $folder/Resources/Logs)"
    say "what the lights received: $work/records/"
    if [ "$seconds" -gt 0 ]; then
        say "it ends in $seconds s"
    else
        say "end it with the tray menu's Exit, or Ctrl+C here"
    fi
    local left=$((seconds * 10))
    # The caller's script, when killed outright, cannot ask this side to end.
    while [ "$ending" = 0 ] && kill -0 "$hub_pid" 2>/dev/null && kill -0 "$caller" 2>/dev/null; do
        if [ "$seconds" -gt 0 ]; then
            left=$((left - 1))
            [ "$left" -gt 0 ] || break
        fi
        sleep 0.1
    done
    if kill -0 "$hub_pid" 2>/dev/null; then
        shoot 04-end
    else
        say "TavrimelHub has ended"
    fi
}

# The programs and libraries, linked when the file system allows, and a Resources folder of its
# own, so that the logs and the first-start flag of this run stay in it.
copy_program_folder() {
    local file
    for file in "${Programs[@]/#/$bin/}" "$bin"/lib*.so*; do
        [ -e "$file" ] || continue
        ln "$file" "$folder/" 2>/dev/null || cp -p "$file" "$folder/"
    done
    mkdir -p "$folder/Resources/Logs"
    cp -r "$bin/Resources/Configs" "$folder/Resources/"
    rm -f "$folder/Resources/Configs/settings.ini"
    [ ! -d "$bin/Resources/Fonts" ] || cp -r "$bin/Resources/Fonts" "$folder/Resources/"
}

start_lights() {
    # The simulator runs until its control channel (stdin) closes.
    mkfifo "$work/lights.ctl"
    "$KIV_TESTLAN_SCRIPT" --lights "$bin/kivlightsim" --config "$lights" --records "$work/records" \
        <"$work/lights.ctl" >"$work/lights.out" 2>&1 &
    sim_pid=$!
    # Read and write: the open cannot wait for a reader that never comes.
    exec 3<>"$work/lights.ctl"
    until_true 30 "the simulated lights" grep -q '"ready"' "$work/lights.out"
    say "$(grep -c '"address"' "$lights") simulated lights answer on the lights' side of the test LAN"
}

# As a user would with the discovery dialog's "Add All", before the program's first start: a
# daemon host of this user folder finds the lights and registers them; the program's own host
# reads them back.
register_lights() {
    local count
    count=$(grep -c '"address"' "$lights")
    "$folder/KivDaemonService" -e >"$work/register.out" 2>&1 &
    host_pid=$!
    until_true 30 "the daemon host" grep -q "listening on" "$work/register.out"
    "$folder/kivdaemonctl" discover 120 >/dev/null 2>&1 &
    window_pid=$!
    until_true 60 "discovery of every light" topology_counts '"did"' "$count"
    mapfile -t dids < <(ask topology | grep -o '"did":"[^"]*"' | cut -d'"' -f4 | sort)
    local nodes
    nodes=$(printf '{"did":"%s","registered":true},' "${dids[@]}")
    ctl "registering the lights" send "{\"id\":1,\"method\":\"set.toplogy\",\"nodes\":[${nodes%,}]}"
    until_true 60 "registration of every light" topology_counts '"registered":true' "$count"
    stop_pid window_pid
    stop_pid host_pid
    say "registered ${dids[*]}"
}

# until_true SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds.
until_true() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq 1 $((seconds * 5))); do
        [ "$ending" = 0 ] || exit 0
        "$@" 2>/dev/null && return 0
        if [ -n "$hub_pid" ] && ! kill -0 "$hub_pid" 2>/dev/null; then
            warn "TavrimelHub ended while waiting for $what"
            exit 1
        fi
        sleep 0.2
    done
    warn "$what did not happen within $seconds s"
    exit 1
}

# ask ARGS...: kivdaemonctl, which talks to the daemon host, for at most 20 s.
ask() { timeout -k 2 20 "$folder/kivdaemonctl" "$@"; }

# ctl STEP ARGS...: a request of the demo's own that must go through; a failure names its step.
ctl() {
    local what=$1
    shift
    ask "$@" >/dev/null || { warn "$what: kivdaemonctl $1 failed or did not answer within 20 s"; exit 1; }
}

# topology_counts TEXT N: the published topology holds TEXT N times.
topology_counts() {
    [ "$(ask topology | grep -o "$1" | wc -l)" -eq "$2" ]
}

lights_connected() { topology_counts '"connected":true' "${#dids[@]}"; }

# light_reports DID PROPERTY VALUE: the light answers VALUE (JSON) for PROPERTY.
light_reports() {
    ask send "{\"id\":5,\"method\":\"get_prop\",\"did\":\"$1\",\"params\":[\"$2\"]}" \
        | grep -qF "[$3]"
}

# Its own window: a real display may show other windows of that name.
window_shown() {
    [ -n "$(timeout -k 1 10 xdotool search --all --onlyvisible --pid "$hub_pid" --name "$WindowName" 2>/dev/null)" ]
}

shoot() {
    sleep 1
    if timeout -k 2 30 "$bin/kivscreenshot" "$shots/demo-$1.png"; then
        say "screenshot $shots/demo-$1.png"
    else
        warn "no screenshot $1"
    fi
}

# stop_pid VARIABLE: SIGTERM to the process whose id the variable holds, and its end awaited.
stop_pid() {
    local pid=${!1}
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        warn "process $pid did not end within 60 s of SIGTERM; killed"
        kill -KILL "$pid" 2>/dev/null || true
        leftover=1
    fi
    stopped_status=0
    wait "$pid" 2>/dev/null || stopped_status=$?
    printf -v "$1" '%s' ""
}

# Processes still running a program of this run's folder (none were started by anyone else).
programs_left() {
    local exe pid
    for exe in /proc/[0-9]*/exe; do
        pid=${exe#/proc/}
        pid=${pid%/exe}
        case "$(readlink "$exe" 2>/dev/null)" in
            "$folder"/*) echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" ;;
        esac
    done
}

finish() {
    local status=$?
    trap - TERM INT
    leftover=0
    stop_pid window_pid
    if [ -n "$hub_pid" ]; then
        kill -0 "$hub_pid" 2>/dev/null && say "stopping TavrimelHub"
        stop_pid hub_pid
        if [ "$stopped_status" -ne 0 ]; then
            warn "TavrimelHub ended with status $stopped_status; its output:"
            tail -n 40 "$work/hub.out" >&2 2>/dev/null || true
            status=1
        fi
    fi
    stop_pid host_pid
    local left
    left=$(programs_left)
    if [ -n "$left" ]; then
        warn "left running after TavrimelHub ended, now killed:"
        warn "$left"
        while read -r pid _; do kill -KILL "$pid" 2>/dev/null || true; done <<<"$left"
        leftover=1
    fi
    exec 3>&- 2>/dev/null || true
    if [ -n "$sim_pid" ]; then
        for _ in $(seq 1 100); do
            kill -0 "$sim_pid" 2>/dev/null || break
            sleep 0.1
        done
        stop_pid sim_pid
    fi
    if [ -d "$folder/Resources/Logs" ]; then
        cp -r "$folder/Resources/Logs" "$shots/logs"
        say "the run's logs: $shots/logs"
    fi
    rm -rf "$work" "$runtime"
    [ "$leftover" = 0 ] || status=1
    [ "$status" -ne 0 ] || say "ended cleanly: no program of the suite left running"
    exit "$status"
}

main() {
    if [ "${1:-}" = "--inside" ]; then
        shift
        inside "$@"
    else
        outside "$@"
    fi
}

# One line, read whole before it runs: an edit of this file during a run cannot change what follows.
main "$@"; exit $?
