#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts its main job: the desktop program
# TavrimelHub, which starts the daemon host (KivDaemonService, finds the lights on this machine's
# network and serves the suite's requests on 127.0.0.1) and the capture program, and keeps them
# running. Its tray menu's Exit, or Ctrl+C, stops it and them.
#
# TavrimelHub needs an X display. Without one this says how to run it on a virtual display and
# starts the daemon host alone instead (Ctrl+C stops it).
#
# A machine without lights: scripts/demo.sh runs the whole suite with simulated lights inside the
# private test LAN instead (as root), on this display or a virtual one, and saves screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
bin="$root/build/bin"

echo "Built into $bin:"
ls "$bin" | grep -v -E '^(tst_|bench_)' | sed 's/^/  /'
echo
echo "With no lights on this network, stop it (Ctrl+C) and run, as root,"
echo "  $root/scripts/demo.sh $bin"
echo "for the whole suite with simulated lights in a private test LAN (it saves screenshots)."
echo "Talk to a running daemon host with"
echo "  $bin/kivdaemonctl topology | discover SECONDS | send JSON"
echo

# A display that is named but cannot be reached, or does not answer within 10 s, counts as none.
if [ -n "${DISPLAY:-}" ] && timeout 10 xprop -root >/dev/null 2>&1; then
    echo "Starting TavrimelHub on display $DISPLAY (logs: $bin/Resources/Logs/)."
    exec "$bin/TavrimelHub"
fi

if [ -n "${DISPLAY:-}" ]; then
    echo "TavrimelHub needs an X display, and DISPLAY=$DISPLAY cannot be reached"
    echo "(as root on a user's display, the display may need 'xhost +si:localuser:root')."
elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "TavrimelHub needs an X display (Xwayland), and this Wayland session sets no DISPLAY."
else
    echo "TavrimelHub needs an X display, and none is set (DISPLAY is empty)."
fi
echo "To run it on a virtual display (Xvfb, with a small window manager):"
echo "  $root/scripts/xvfb.sh $bin/TavrimelHub"
echo "or with Debian's xvfb-run:"
echo "  xvfb-run -a -s '-screen 0 1920x1080x24' $bin/TavrimelHub"
echo
echo "Starting the daemon host alone (Ctrl+C stops it)."
exec "$bin/KivDaemonService" -e
