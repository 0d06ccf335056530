#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer; build
# folder build-fuzz/) and runs them, each with its seeds from fuzz/corpus/NAME/.
#
#   scripts/fuzz.sh [OPTIONS] [TARGET|all] [SECONDS] [-- LIBFUZZER_FLAGS...]
#       runs one target or all of them for SECONDS each (default 60), JOBS at a time
#   scripts/fuzz.sh --ci
#       the CI stage: every target, two at a time, all of them within 270 s together
#
# Options: --jobs N (targets side by side, default 2), --no-build, --build-dir DIR. KIV_JOBS sets
# the parallel jobs of the build (default: the number of processors).
#
# A crash, a sanitizer report, a leak, an input that takes longer than 1 s or goes over 2 GB
# stops that target and fails the command; the input is left in BUILD_DIR/fuzz-findings/NAME/
# until that target runs again (run it alone with BUILD_DIR/bin/NAME FILE). What the fuzzer
# learns is kept between runs in BUILD_DIR/fuzz-corpus/NAME/; each run's output is in
# BUILD_DIR/fuzz-logs/NAME.log. At the end a table shows every target's inputs run and
# executions per second.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

dir=$root/build-fuzz
jobs=2
build=1
ci=0
target=all
seconds=60
extra=()
positional=()
while [ $# -gt 0 ]; do
    case "$1" in
        --ci) ci=1 ;;
        --jobs) jobs=$2; shift ;;
        --no-build) build=0 ;;
        --build-dir) dir=$(readlink -f "$2"); shift ;;
        --) shift; extra=("$@"); break ;;
        -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
        *) positional+=("$1") ;;
    esac
    shift
done
[ ${#positional[@]} -ge 1 ] && target=${positional[0]}
[ ${#positional[@]} -ge 2 ] && seconds=${positional[1]}
if [ ${#positional[@]} -gt 2 ] || ! [[ $seconds =~ ^[0-9]+$ && $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--jobs N] [--no-build] [--build-dir DIR] [TARGET|all] [SECONDS] [-- FLAGS] | --ci" >&2
    exit 2
fi

if [ $build -eq 1 ]; then
    "$root/scripts/setup.sh"
    KIV_BUILD_DIR=$dir "$root/scripts/build.sh" fuzz
fi

targets=()
for program in "$dir"/bin/fuzz_*; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    if [ "$target" = all ] || [ "$target" = "$name" ]; then
        targets+=("$name")
    fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no fuzz target '$target' in $dir/bin" >&2
    exit 2
fi
if [ $ci -eq 1 ]; then
    jobs=2
    # Whole rounds of two: with an odd count the last target runs alone, and still in time.
    seconds=$((270 / ((${#targets[@]} + jobs - 1) / jobs)))
fi

# Each target keeps its files in a folder of its own below TMPDIR; in memory, the readers' saves
# (which wait for the disk) cost what they cost the program on a fast disk.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
# A small quarantine keeps freed memory in the caches: several times the speed, and a use after
# free within one input is still found.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
export UBSAN_OPTIONS=print_stacktrace=1
mkdir -p "$dir/fuzz-logs"

# One target's run; its outcome is the exit status of libFuzzer.
run_target() {
    local name=$1
    local options corpora=("$dir/fuzz-corpus/$name")
    options=$(cat "$dir/bin/$name.options")
    [ -d "$root/fuzz/corpus/$name" ] && corpora+=("$root/fuzz/corpus/$name")
    rm -rf "$dir/fuzz-findings/$name"
    mkdir -p "$dir/fuzz-corpus/$name" "$dir/fuzz-findings/$name"
    # shellcheck disable=SC2086 # the options file holds several flags
    "$dir/bin/$name" $options -timeout=1 -rss_limit_mb=2048 -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$dir/fuzz-findings/$name/" "${extra[@]}" \
        "${corpora[@]}" >"$dir/fuzz-logs/$name.log" 2>&1
}

echo "fuzz: ${#targets[@]} target(s), $seconds s each, $jobs at a time"
running=0
for name in "${targets[@]}"; do
    if [ $running -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    rm -f "$dir/fuzz-logs/$name.status"
    (
        set +e
        run_target "$name"
        echo $? >"$dir/fuzz-logs/$name.status"
    ) &
    running=$((running + 1))
done
wait

stat() { sed -n "s/^stat::$2: *//p" "$dir/fuzz-logs/$1.log" | tail -n 1; }
failed=()
printf '%-24s %-8s %12s %10s %8s\n' target result inputs exec/s corpus
for name in "${targets[@]}"; do
    result=ok
    if [ "$(cat "$dir/fuzz-logs/$name.status" 2>/dev/null)" != 0 ]; then
        result=FAILED
        failed+=("$name")
    fi
    printf '%-24s %-8s %12s %10s %8s\n' "$name" "$result" "$(stat "$name" number_of_executed_units)" \
        "$(stat "$name" average_exec_per_sec)" "$(find "$dir/fuzz-corpus/$name" -type f | wc -l)"
done

if [ ${#failed[@]} -gt 0 ]; then
    for name in "${failed[@]}"; do
        echo
        echo "== $name failed; its input is left in $dir/fuzz-findings/$name/:"
        ls -1 "$dir/fuzz-findings/$name/"
        # A stalled machine can make any input late: the time of the input run alone tells.
        for input in "$dir/fuzz-findings/$name"/timeout-*; do
            [ -f "$input" ] || continue
            echo "-- $(basename "$input") run alone: $("$dir/bin/$name" "$input" 2>&1 | grep -o 'Executed .* in [0-9]* ms' | sed 's/.* in //')"
        done
        echo "-- end of $dir/fuzz-logs/$name.log:"
        grep -v -E '^#[0-9]+\s' "$dir/fuzz-logs/$name.log" | tail -n 40
    done
    exit 1
fi
