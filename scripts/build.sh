#!/usr/bin/env bash
# Builds one kind of build into its fixed folder; prints nothing but the build's own output.
#
#   scripts/build.sh release [TARGET...]   the programs, optimised (RelWithDebInfo), into build/bin/
#   scripts/build.sh bench [TARGET...]     the benchmarks and what they need, optimised, into build/bin/
#   scripts/build.sh test [TARGET...]      programs and tests with AddressSanitizer and
#                                          UndefinedBehaviorSanitizer, into build-test/bin/ (no benchmarks)
#   scripts/build.sh bench-tests [TARGET...]  the tests, optimised, into build/bin/, to be built, not run
#   scripts/build.sh fuzz [TARGET...]      the fuzz targets (clang, libFuzzer), into build-fuzz/bin/
#
# TARGET builds only those targets of the kind's folder. The optimised build builds no tests (only
# the helper programs a benchmark starts) and the sanitizer build no benchmarks. KIV_JOBS sets the
# number of parallel jobs (default: the number of processors); KIV_BUILD_DIR another folder for
# the kind. ccache is used when present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
jobs=${KIV_JOBS:-$(nproc)}

usage() {
    echo "usage: $0 release|bench|bench-tests|test|fuzz [TARGET...]   (KIV_JOBS=N for N parallel jobs)" >&2
    exit 2
}
[ $# -eq 0 ] || shift
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "build: KIV_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }

# Debug information is line tables only (-g1): stack traces, sanitizer reports and profiles keep
# their files and lines, and the builds take a sixth less time. A debugging session that needs
# local variables configures its own folder with -g.
optimised=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           -DKIV_SANITIZE=OFF -DKIV_BUILD_TESTS=OFF -DKIV_BUILD_BENCHMARKS=ON)
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
           -DKIV_SANITIZE=ON -DKIV_BUILD_TESTS=ON -DKIV_BUILD_BENCHMARKS=OFF)
fuzzing=(-DKIV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1")
case "$kind" in
    release) dir=build;      opts=("${optimised[@]}"); targets=(all) ;;
    bench)   dir=build;      opts=("${optimised[@]}"); targets=(kiv_benchmarks) ;;
    # The default configuration builds the tests optimised, where a missing piece can show that
    # the unoptimised sanitizer build never asks for (a vtable an inlined call needs).
    bench-tests) dir=build;  opts=("${optimised[@]}"); targets=(kiv_tests) ;;
    test)    dir=build-test; opts=("${sanitized[@]}"); targets=(all) ;;
    fuzz)    dir=build-fuzz; opts=("${fuzzing[@]}");   targets=(kiv_fuzzers) ;;
    *) usage ;;
esac
[ $# -eq 0 ] || targets=("$@")
dir=${KIV_BUILD_DIR:-$root/$dir}

# Ninja keeps both cores of a small machine busy where make waits for a target's last step. A
# folder configured by an older checkout with another generator is configured afresh.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
export CCACHE_DIR=${CCACHE_DIR:-$root/.ccache}
# A cache miss then costs no second run of the preprocessor: a fresh machine misses every file.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
cmake -G Ninja -S "$root" -B "$dir" "${opts[@]}" >/dev/null
cmake --build "$dir" --parallel "$jobs" --target "${targets[@]}"
