#!/usr/bin/env bash
# Installs what is needed, builds with the sanitizers and runs every test, then builds the
# benchmarks optimised and runs each once at its small size, and last builds the tests optimised
# too (not run), as the default configuration does. Ends with the time of every phase.
#
#   scripts/test.sh [CTEST_ARGS...]      e.g. scripts/test.sh -L unit
#
# The benchmarks run even when tests failed, so that both results show; the command fails when
# a build breaks, a test fails or a benchmark fails or crashes. KIV_JOBS sets the parallel jobs
# of the builds (default: the number of processors), KIV_TEST_JOBS the tests run side by side
# (default: two more, as most tests spend much of their time waiting for the programs they start).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${KIV_JOBS:-$(nproc)}
test_jobs=${KIV_TEST_JOBS:-$((jobs + 2))}

summary=()
failures=0

# phase NAME COMMAND...: runs the command, notes its time and outcome.
phase() {
    local name=$1 start=$SECONDS status
    shift
    echo "==== $name"
    "$@"
    status=$?
    local outcome=ok
    if [ $status -ne 0 ]; then
        outcome="FAILED (status $status)"
        failures=$((failures + 1))
    fi
    summary+=("$(printf '%-28s %5d s   %s' "$name" $((SECONDS - start)) "$outcome")")
    return $status
}

finish() {
    echo
    echo "==== phases"
    printf '%s\n' "${summary[@]}"
    printf '%-28s %5d s\n' "total" "$SECONDS"
    if [ -s "$root/build-test/Testing/Temporary/LastTestsFailed.log" ] && [ "$ctest_status" -ne 0 ]; then
        echo "failed tests:"
        sed 's/^[0-9]*:/  /' "$root/build-test/Testing/Temporary/LastTestsFailed.log"
    fi
    # CTest's own summary is no longer the last line: repeat its count as the closing line.
    local counts
    counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\)$/\1 \2/p' "$ctest_log" 2>/dev/null | tail -n 1)
    if [ -n "$counts" ]; then
        set -- $counts
        echo "tests: $(($2 - $1)) passed, $1 failed"
    fi
    [ $failures -eq 0 ]
    exit $?
}

ctest_status=0
ctest_log=$root/build-test/ctest-output.txt
rm -f "$ctest_log"
phase "setup" "$root/scripts/setup.sh" || finish
phase "sanitizer build" "$root/scripts/build.sh" test || finish
run_ctest() { (cd "$root/build-test" && ctest --output-on-failure --parallel "$test_jobs" "$@") | tee "$ctest_log"; }
phase "tests" run_ctest "$@" || ctest_status=1
phase "optimised benchmark build" "$root/scripts/build.sh" bench || finish
phase "benchmarks (small size)" "$root/scripts/bench.sh" --small "$root/build/bin"
phase "optimised test build" "$root/scripts/build.sh" bench-tests
finish
