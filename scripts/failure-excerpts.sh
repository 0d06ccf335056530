#!/usr/bin/env bash
# Prints, from a saved output of scripts/test.sh, the end of what each failed test and each failed
# benchmark printed, then the phase table.
#
#   scripts/failure-excerpts.sh LOG [LINES]     LINES per failure, default 40
set -uo pipefail
log=$1
lines=${2:-40}

# CTest prints a failed test's output right after its result line, until the next test starts or
# ends; a benchmark's output lies between its "== name" and "== name: ..., FAILED" lines.
awk -v keep="$lines" '
    function flush() {
        if (name != "") {
            print "---- " name
            from = n > keep ? n - keep + 1 : 1
            for (i = from; i <= n; i++) print buf[i]
        }
        name = ""; n = 0
    }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / {
        flush()
        if ($0 ~ /\*\*\*|Failed|Exception|Timeout/ && $0 !~ / Passed /) name = $0
        next
    }
    /^== bench_[A-Za-z0-9_]+$/ { flush(); bench = $2; n = 0; inbench = 1; next }
    inbench && /^== bench_[A-Za-z0-9_]+: .*FAILED/ { name = $0; inbench = 0; flush(); next }
    inbench && /^== bench_/ { inbench = 0; n = 0; next }
    /^==== / || /^[0-9]+% tests passed/ { flush() }
    { if (name != "" || inbench) buf[++n] = $0 }
    END { flush() }
' "$log"
sed -n '/^==== phases$/,$p' "$log"
