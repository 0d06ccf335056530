#!/usr/bin/env bash
# Runs the whole test suite of the sanitizer build several times on a loaded machine, then once on
# two cores, and prints each run's failures and a summary line. Tests must hold on a busy or small
# machine; this is how to see that they do.
#
#   scripts/stress-tests.sh [--runs N] [--no-build] [--build-dir DIR] [-- CTEST_ARGS...]
#   scripts/stress-tests.sh --readme [--runs N] [--build-dir DIR]
#
#   --runs N        loaded runs (default 3): a CPU hog on every core while the suite runs
#   --no-build      use the build as it is (default: scripts/build.sh test first)
#   --build-dir D   the sanitizer build folder (default: build-test)
#   CTEST_ARGS      passed to every ctest run, e.g. -L unit or -R journey
#
# The last run is limited to two cores (the first two it may use) without hogs. Each hog is a
# busy loop bounded in time and ended by its process id after its run. Tests run side by side as
# scripts/test.sh runs them: KIV_TEST_JOBS (default: two more than the processors it may use, or
# KIV_JOBS); the two-core run 4. Run as root,
# like scripts/test.sh, so that the network tests get their test LAN. Logs of every run are kept
# in BUILD_DIR/stress/. Fails when any run has a failure.
#
# --readme measures the whole path a newcomer takes instead: N times (default 3) in a row, a fresh
# clone of this checkout's committed HEAD runs the README's test command (bash scripts/test.sh:
# set-up, sanitizer build, tests, optimised build, benchmarks) with a CPU hog on every core and a
# compiler cache of its own (empty), and each run's phase times are printed. The clone is removed
# after its run; its output is kept in BUILD_DIR/stress/readme-N.log.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

runs=3
build=1
readme=0
usage() {
    echo "usage: $0 [--runs N] [--no-build] [--build-dir DIR] [-- CTEST_ARGS...]" >&2
    echo "       $0 --readme [--runs N] [--build-dir DIR]" >&2
    exit 2
}
dir=$root/build-test
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=${2:-}; shift ;;
        --no-build) build=0 ;;
        --readme) readme=1 ;;
        --build-dir) [ -n "${2:-}" ] || usage; dir=$(readlink -f "$2"); shift ;;
        --) shift; ctest_args=("$@"); break ;;
        *) usage ;;
    esac
    shift
done
[[ "$runs" =~ ^[0-9]+$ ]] || { echo "stress: --runs must be a number, not '$runs'" >&2; exit 2; }
if [ $readme -eq 1 ] && { [ $build -eq 0 ] || [ ${#ctest_args[@]} -gt 0 ]; }; then
    echo "stress: --readme runs the README's command as it stands: no --no-build, no CTEST_ARGS" >&2
    exit 2
fi
jobs=${KIV_JOBS:-$(nproc)}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "stress: KIV_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }
test_jobs=${KIV_TEST_JOBS:-$((jobs + 2))}
cores=$(nproc)
# A hog outlives no run by more than this, even if this script is killed without its trap.
hog_bound=${KIV_STRESS_HOG_SECONDS:-7200}

logs=$dir/stress

hogs=()
start_hogs() {
    for ((i = 0; i < cores; i++)); do
        timeout "$hog_bound" bash -c 'while :; do :; done' &
        hogs+=($!)
    done
}
stop_hogs() {
    local pid
    for pid in "${hogs[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${hogs[@]}"; do
        wait "$pid" 2>/dev/null
    done
    hogs=()
}
trap 'stop_hogs' EXIT
trap 'stop_hogs; exit 130' INT TERM

# The first two processors this script may run on: "taskset -c 2-7 scripts/stress-tests.sh" keeps
# every run, the two-core one too, off processors 0 and 1.
first_two_cores() {
    local list range cores=()
    list=$(taskset -pc $$ | sed 's/.*: *//')
    for range in ${list//,/ }; do
        if [[ $range == *-* ]]; then
            cores+=($(seq "${range%-*}" "${range#*-}"))
        else
            cores+=("$range")
        fi
    done
    local IFS=,
    echo "${cores[*]:0:2}"
}

results=()
failed_runs=0
# run_suite NAME LOG JOBS [PREFIX...]: runs ctest (after PREFIX, e.g. taskset), notes its failures.
run_suite() {
    local name=$1 log=$2 parallel=$3 start=$SECONDS
    shift 3
    echo "==== $name"
    (cd "$dir" && "$@" ctest --output-on-failure --parallel "$parallel" "${ctest_args[@]}") >"$log" 2>&1
    local status=$?
    local failures
    failures=$(sed -n '/^The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*/\1/p')
    local count
    count=$(printf '%s' "$failures" | grep -c . || true)
    local total
    total=$(sed -n 's/^[0-9]*% tests passed, [0-9]* tests\? failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
    if [ $status -ne 0 ] && [ "$count" -eq 0 ]; then
        failures="(ctest ended with status $status; see $log)"
        count=1
    fi
    [ "$count" -gt 0 ] && failed_runs=$((failed_runs + 1))
    local line
    line=$(printf '%-26s %5d s   %s of %s tests failed' "$name" $((SECONDS - start)) "$count" "${total:-?}")
    echo "$line"
    results+=("$line")
    if [ -n "$failures" ]; then
        failures=$(printf '%s\n' "$failures" | sed 's/^/    /')
        echo "$failures"
        results+=("$failures")
    fi
}

# run_readme N: the README's test command in a fresh clone, as a newcomer runs it, under hogs.
run_readme() {
    local run=$1 log=$logs/readme-$1.log start=$SECONDS clone status
    # The folder is closed to other users, as a home is: tests that run a helper as another user
    # must not need more.
    clone=$(mktemp -d "${TMPDIR:-/tmp}/kiv-newcomer.XXXXXX")
    echo "==== README run $run: bash scripts/test.sh in a fresh clone ($clone/repo), $cores hogs"
    if git clone --quiet --no-hardlinks "$root" "$clone/repo" >"$log" 2>&1; then
        start_hogs
        (cd "$clone/repo" && env -u CCACHE_DIR bash scripts/test.sh) >>"$log" 2>&1 </dev/null
        status=$?
        stop_hogs
    else
        echo "stress: cloning $root failed" >>"$log"
        status=2
    fi
    rm -rf "$clone"
    [ $status -eq 0 ] || failed_runs=$((failed_runs + 1))
    local line
    line=$(printf '%-26s %5d s   %s' "README run $run" $((SECONDS - start)) \
        "$([ $status -eq 0 ] && echo passed || echo "FAILED (status $status; see $log)")")
    echo "$line"
    results+=("$line")
    # test.sh ends with its phase table, the failed tests and the count of passed and failed.
    local phases
    phases=$(sed -n '/^==== phases$/,$p' "$log" | sed '1d; s/^/    /')
    if [ -n "$phases" ]; then
        echo "$phases"
        results+=("$phases")
    fi
}

if [ $readme -eq 1 ]; then
    command -v git >/dev/null || { echo "stress: --readme needs git" >&2; exit 2; }
    [ -z "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ] \
        || echo "stress: uncommitted changes are not in the clone: it runs the committed HEAD"
    mkdir -p "$logs"
    for ((run = 1; run <= runs; run++)); do
        run_readme "$run"
    done
    total_runs=$runs
else
    if [ $build -eq 1 ]; then
        "$root/scripts/build.sh" test || { echo "stress: the sanitizer build failed" >&2; exit 1; }
    fi
    [ -f "$dir/CTestTestfile.cmake" ] || { echo "stress: no test build in $dir" >&2; exit 2; }
    mkdir -p "$logs"
    for ((run = 1; run <= runs; run++)); do
        start_hogs
        run_suite "run $run: $cores hogs" "$logs/run-$run.log" "$test_jobs"
        stop_hogs
    done
    run_suite "two cores" "$logs/two-cores.log" 4 taskset -c "$(first_two_cores)"
    total_runs=$((runs + 1))
fi

echo
echo "==== stress runs (logs in $logs)"
printf '%s\n' "${results[@]}"
if [ $failed_runs -eq 0 ]; then
    echo "stress: $total_runs runs, all passed"
else
    echo "stress: $total_runs runs, $failed_runs with failures"
fi
[ $failed_runs -eq 0 ]
