#!/usr/bin/env bash
# Runs COMMAND on a private X display (Xvfb) with a small window manager (openbox), and ends
# both by pid afterwards.
#
# Usage: scripts/xvfb.sh [--screens "-screen 0 1920x1080x24 ..."] COMMAND [ARGS...]
# The default is one screen of 1920x1080x24. COMMAND finds DISPLAY set, QT_QPA_PLATFORM=xcb and
# QT_XCB_GL_INTEGRATION=none.
# With KIV_XVFB_REPORT_AFTER=S, a run still going after S seconds prints its step and the
# stacks of the command, Xvfb and openbox to standard error (tests set it before their time-out).
#
# Every wait on Xvfb, openbox or an X client is bounded. A window manager that does not manage
# the screen within a few seconds is ended and started again, twice at most; after that the
# command runs without one when the display answers, and otherwise the script fails at once,
# naming its step.
set -euo pipefail

# How long openbox has to manage the screen (KIV_XVFB_WM_SECONDS shortens it for tests), how
# often it is started, and how long the display may take to answer one X client: a loaded
# machine needs seconds for each.
readonly WmReadySeconds=${KIV_XVFB_WM_SECONDS:-6}
readonly WmStarts=3
readonly ClientSeconds=5

screens="-screen 0 1920x1080x24"
if [ "${1:-}" = "--screens" ]; then
    screens=$2
    shift 2
fi
[[ "$WmReadySeconds" =~ ^[1-9][0-9]*$ ]] || { echo "xvfb: KIV_XVFB_WM_SECONDS must be a positive number" >&2; exit 2; }
if [ $# -eq 0 ]; then
    echo "usage: $0 [--screens ARGS] COMMAND [ARGS...]" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
report_pid=

# stop_pid PID: SIGTERM, then SIGKILL when it has not ended within 5 s; never waits longer.
stop_pid() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    if [ -n "$report_pid" ]; then
        pkill -P "$report_pid" 2>/dev/null || true
        stop_pid "$report_pid"
    fi
    [ -z "$wm_pid" ] || stop_pid "$wm_pid"
    [ -z "$xvfb_pid" ] || stop_pid "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "$1" >"$work/step"; }
fail() {
    echo "xvfb: step \"$(cat "$work/step")\": $*" >&2
    exit 2
}

# until_within SECONDS COMMAND...: runs COMMAND until it succeeds, for at most SECONDS.
until_within() {
    local end=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Everything this script started, thread by thread, and where each thread waits.
report_hang() {
    sleep "$1" </dev/null >/dev/null 2>&1
    echo "xvfb: still running after $1 s, step: $(cat "$work/step" 2>/dev/null)" >&2
    local pid
    for pid in $(pgrep -P $$); do
        [ "$pid" = "$BASHPID" ] && continue
        ps -L -o pid,tid,stat,wchan:32,etime,comm -p "$pid" >&2 || continue
        if command -v gdb >/dev/null; then
            timeout 60 gdb -batch -nx -p "$pid" -ex "thread apply all bt 25" 2>&1 </dev/null \
                | grep -E '^(Thread|#)' >&2 || true
        fi
    done
}
if [[ "${KIV_XVFB_REPORT_AFTER:-}" =~ ^[1-9][0-9]*$ ]]; then
    report_hang "$KIV_XVFB_REPORT_AFTER" &
    report_pid=$!
fi

step "starting Xvfb"
# Xvfb picks a free display itself and writes its number once it accepts clients.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $screens 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
xvfb_reported() {
    [ -s "$work/display" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
    return 1
}
until_within 30 xvfb_reported || fail "Xvfb did not report a display within 30 s"
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# Xvfb has no GPU and the suite draws nothing with OpenGL: no GL driver is loaded for the windows.
export QT_XCB_GL_INTEGRATION=none

# wm_ready SECONDS: whether the window manager manages the screen (it owns the screen's WM_S0
# selection then) within SECONDS; display_answered tells whether any try got an answer. An X
# client may hang: a server held by another client never reads a new connection. Each try gets
# the time that is left.
wm_ready() {
    local end=$((SECONDS + $1)) left answer
    display_answered=0
    while left=$((end - SECONDS)); [ "$left" -gt 0 ]; do
        if answer=$(timeout -k 1 "$left" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null); then
            display_answered=1
            [[ "$answer" == *"window id"* ]] && return 0
        fi
        sleep 0.1
    done
    return 1
}
display_answers() { timeout -k 1 "$ClientSeconds" xprop -root -len 0 _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }

step "starting openbox"
for start in $(seq 1 $WmStarts); do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready $WmReadySeconds && break
    echo "xvfb: openbox (start $start of $WmStarts) does not manage the screen within $WmReadySeconds s; ended" >&2
    stop_pid "$wm_pid"
    wm_pid=
done
if [ -z "$wm_pid" ]; then
    # A window manager that held the server is gone now: the display answers unless Xvfb is stuck.
    [ "$display_answered" = 1 ] || display_answers || fail "the display $DISPLAY does not answer within $ClientSeconds s"
    echo "xvfb: running $1 without a window manager" >&2
fi

step "running $1"
set +e
"$@"
status=$?
set -e
exit $status
