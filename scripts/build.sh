#!/usr/bin/env bash
# Usage: scripts/build.sh [release|test]
#   release: optimised build in build/           (the programs)
#   test:    sanitizer build in build-test/      (what the tests run against)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}

case "$kind" in
    release) dir="$root/build";      opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    test)    dir="$root/build-test"; opts=(-DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|test]" >&2; exit 2 ;;
esac

export CCACHE_DIR=${CCACHE_DIR:-$root/.ccache}
cmake -S "$root" -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
echo "$dir"
