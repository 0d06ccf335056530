#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts its main job: the daemon host
# KivDaemonService, which finds the lights on this machine's network and serves the suite's
# requests on 127.0.0.1 (port from Resources/Configs/appsettings.kiv). Ctrl+C stops it.
#
# A machine without lights: scripts/demo.sh runs the host with simulated lights inside the
# private test LAN instead (as root), and shows a few requests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
bin="$root/build/bin"

echo "Built into $bin:"
ls "$bin" | grep -v -E '^(tst_|bench_)' | sed 's/^/  /'
echo
echo "Starting the daemon host. With no lights on this network, stop it (Ctrl+C) and run"
echo "  $root/scripts/demo.sh $bin"
echo "for the host with simulated lights in the test LAN. Talk to a running host with"
echo "  $bin/kivdaemonctl topology | discover SECONDS | send JSON"
exec "$bin/KivDaemonService" -e
