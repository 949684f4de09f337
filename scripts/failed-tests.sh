#!/usr/bin/env bash
# Repeats, after the whole run, what matters of each failed test: the cases that failed, and
# for a crash the signal, the case it came in and the threads of QtTest's stack dump that
# received the signal or run the project's own code (their frames, without local variables).
# A long run's output is often cut in the middle, where a failure printed at its own place is
# lost.
# Usage: scripts/failed-tests.sh BUILD_DIR
set -uo pipefail
dir=$1
log="$dir/Testing/Temporary/LastTest.log"
failed="$dir/Testing/Temporary/LastTestsFailed.log"
[ -f "$log" ] && [ -f "$failed" ] || exit 0
root=$(cd "$(dirname "$0")/.." && pwd)
# The test's section of the log: from its "Testing: NAME" line to its end time.
section() {
    awk -v name="$1" '
        $0 ~ ("Testing: " name "$") { inside = 1; next }
        inside && $0 ~ ("^\"" name "\" end time") { exit }
        inside { print }
    ' "$log"
}

while IFS=: read -r _ name; do
    [ -n "$name" ] || continue
    echo "===== $name ====="
    section "$name" | awk -v root="$root" '
        function flush() {
            if (block != "" && keep)
                printf "%s", block
            block = ""; keep = 0
        }
        END { flush() }
        /^(FAIL!|XPASS|QFATAL)/ { print; failing = 1; next }
        /^   Loc:/ { if (failing) print; failing = 0; next }
        { failing = 0 }
        /^Received signal/ { print; getline; print; next }
        /^Thread [0-9]+ / { flush(); block = $0 "\n"; frames = 0; next }
        block != "" && /^#[0-9]+ / {
            if (index($0, "<signal handler called>") ||
                (index($0, " at " root "/") && !index($0, "/build/")))
                keep = 1
            line = $0
            sub(/ \(.*\) at /, " at ", line)
            if (++frames <= 40)
                block = block line "\n"
            next
        }
    ' | if command -v c++filt >/dev/null; then c++filt; else cat; fi
done <"$failed"
