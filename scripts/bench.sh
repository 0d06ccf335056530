#!/usr/bin/env bash
# Runs every benchmark once and prints its figures (they are printed, not judged).
#
#   scripts/bench.sh                      builds the benchmarks optimised (scripts/build.sh bench)
#                                         and runs them at full size from build/bin/
#   scripts/bench.sh [--small] BIN_DIR    runs the benchmarks found in BIN_DIR, at their small
#                                         size with --small
#
# Benchmarks that talk to lights (bench_*_net) run inside the private test LAN (as root). Every
# benchmark runs even when an earlier one fails; a benchmark that fails or crashes fails the command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

size=()
if [ "${1:-}" = "--small" ]; then
    size=(--small)
    shift
fi
if [ $# -gt 1 ]; then
    echo "usage: $0 [--small] [BIN_DIR]" >&2
    exit 2
fi
if [ $# -eq 1 ]; then
    bin=$1
else
    "$root/scripts/build.sh" bench
    bin=$root/build/bin
fi
# A sanitizer build given as BIN_DIR: the same known leaks of system libraries as the tests.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}

shopt -s nullglob
benchmarks=()
for b in "$bin"/bench_*; do
    [ -x "$b" ] && benchmarks+=("$b")
done
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "bench: no benchmarks in $bin" >&2
    exit 1
fi

# Each benchmark gets private temporary and runtime folders, as each test does: the programs it
# starts find its named blocks and sockets there whatever home folders it gives them.
folders=$(mktemp -d)
trap 'rm -rf "$folders"' EXIT

failed=()
count=0
for b in "${benchmarks[@]}"; do
    name=$(basename "$b")
    echo "== $name"
    start=$SECONDS
    # Numbered, not named: a local socket's path holds at most 107 bytes, and a benchmark nests
    # its own folders below these.
    count=$((count + 1))
    own=$folders/$count
    mkdir -m 0700 "$own" "$own/tmp" "$own/runtime"
    set +e
    case "$name" in
        *_net) TMPDIR=$own/tmp XDG_RUNTIME_DIR=$own/runtime "$root/scripts/testlan.sh" "$b" "${size[@]}" ;;
        *)     TMPDIR=$own/tmp XDG_RUNTIME_DIR=$own/runtime "$b" "${size[@]}" ;;
    esac
    status=$?
    set -e
    echo "== $name: $((SECONDS - start)) s$([ $status -eq 0 ] || echo ", FAILED with status $status")"
    [ $status -eq 0 ] || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "bench: failed: ${failed[*]}" >&2
    exit 1
fi
