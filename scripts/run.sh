#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts its main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" release | tail -n 1)
bin="$dir/bin"

echo "Built into $bin:"
ls "$bin" | grep -v -E '^(tst_|bench_)' | sed 's/^/  /'
echo
echo "The daemon host and the desktop program are not built yet; the libraries above are what exists."
