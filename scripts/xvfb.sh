#!/usr/bin/env bash
# Runs COMMAND on a private X display (Xvfb) with a small window manager (openbox), and ends
# both by pid afterwards.
#
# Usage: scripts/xvfb.sh [--screens "-screen 0 1920x1080x24 ..."] COMMAND [ARGS...]
# The default is one screen of 1920x1080x24. COMMAND finds DISPLAY set and QT_QPA_PLATFORM=xcb.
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
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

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

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The window manager owns the screen's WM_S0 selection once it manages windows.
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

set +e
"$@"
status=$?
set -e
exit $status
