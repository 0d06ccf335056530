#!/usr/bin/env bash
# Runs COMMAND on a private X display (Xvfb) with a small window manager (openbox), and ends
# both by pid afterwards.
#
# Usage: scripts/xvfb.sh [--screens "-screen 0 1920x1080x24 ..."] COMMAND [ARGS...]
# The default is one screen of 1920x1080x24. COMMAND finds DISPLAY set and QT_QPA_PLATFORM=xcb.
# With KIV_XVFB_REPORT_AFTER=S, a run still going after S seconds prints its step and the
# stacks of the command, Xvfb and openbox to standard error (tests set it before their time-out).
set -euo pipefail

screens="-screen 0 1920x1080x24"
if [ "${1:-}" = "--screens" ]; then
    screens=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--screens ARGS] COMMAND [ARGS...]" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
report_pid=
cleanup() {
    if [ -n "$report_pid" ]; then
        pkill -P "$report_pid" 2>/dev/null || true
        kill "$report_pid" 2>/dev/null || true
    fi
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "$1" >"$work/step"; }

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
for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "xvfb: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 2
    fi
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "xvfb: Xvfb did not report a display" >&2
    exit 2
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb

step "starting openbox"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager owns the screen's WM_S0 selection once it manages windows.
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

step "running $1"
set +e
"$@"
status=$?
set -e
exit $status
