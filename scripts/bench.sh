#!/usr/bin/env bash
# Runs every benchmark once at its small size; figures are printed, not judged.
# Usage: scripts/bench.sh BIN_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/bin}
# Sanitizer builds: the same known leaks of system libraries as the tests.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
shopt -s nullglob
for b in "$bin"/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    case "$(basename "$b")" in
        *_net) "$root/scripts/testlan.sh" "$b" --small ;;
        *)     "$b" --small ;;
    esac
done
