#!/usr/bin/env bash
# Builds one kind of build into its fixed folder; prints nothing but the build's own output.
#
#   scripts/build.sh release   the programs, optimised (RelWithDebInfo), into build/bin/
#   scripts/build.sh bench     the benchmarks and what they need, optimised, into build/bin/
#   scripts/build.sh test      programs and tests with AddressSanitizer and UndefinedBehaviorSanitizer,
#                              into build-test/bin/ (no benchmarks)
#
# The optimised build builds no tests (only the helper programs a benchmark starts) and the
# sanitizer build no benchmarks. KIV_JOBS sets the number of parallel jobs (default: the number
# of processors). ccache is used when present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${KIV_JOBS:-$(nproc)}

usage() {
    echo "usage: $0 release|bench|test   (KIV_JOBS=N for N parallel jobs)" >&2
    exit 2
}
[ $# -le 1 ] || usage
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "build: KIV_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }

# Debug information is line tables only (-g1): stack traces, sanitizer reports and profiles keep
# their files and lines, and the builds take a sixth less time. A debugging session that needs
# local variables configures its own folder with -g.
optimised=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           -DKIV_SANITIZE=OFF -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCHMARKS=ON)
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
           -DKIV_SANITIZE=ON -DKIV_BUILD_TESTS=ON -DKIV_BUILD_BENCHMARKS=OFF)
case "$kind" in
    release) dir="$root/build";      opts=("${optimised[@]}"); target=all ;;
    bench)   dir="$root/build";      opts=("${optimised[@]}"); target=kiv_benchmarks ;;
    test)    dir="$root/build-test"; opts=("${sanitized[@]}"); target=all ;;
    *) usage ;;
esac

export CCACHE_DIR=${CCACHE_DIR:-$root/.ccache}
cmake -S "$root" -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs" --target "$target"
