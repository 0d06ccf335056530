#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers, runs every test and the benchmarks at their small size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" test | tail -n 1)

# Benchmarks first, so that CTest's summary closes the output.
"$root/scripts/bench.sh" "$dir/bin"
cd "$dir"
ctest --output-on-failure --parallel "$(nproc)" "$@"
