#!/usr/bin/env bash
# Peak memory of zeroziz-cli on replies a hostile or broken server sends (a 50 MB camera list
# declared in advance, 50 MB without a declared length, an endless body, slow and fast, and the
# emulator's flood origin), against the ordinary camera list in the same run.
#
#   bench/cli-memory/run.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs /usr/bin/time,
# curl, dbus-run-session and gnome-keyring. Prints a final "cli-memory: ..." line.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/relwithdebinfo}"
build="$(cd "$build" && pwd)"
cmake --build "$build" --target zeroziz-cli zeroziz-cloud-emulator >/dev/null
cli="$build/tools/cli/zeroziz-cli"
emulator="$build/tools/cloud-emulator/zeroziz-cloud-emulator"

state="$(mktemp -d)"
emulator_pid=""
cleanup() {
    if [[ -n "$emulator_pid" ]]; then
        kill "$emulator_pid" 2>/dev/null || true
        # A killed emulator's status is 143; under set -e it would become the script's.
        wait "$emulator_pid" 2>/dev/null || true
    fi
    rm -rf "$state"
}
trap cleanup EXIT

"$emulator" --port 0 --port-file "$state/port" --ca-out "$state/ca.pem" --quiet >"$state/console" &
emulator_pid=$!
for _ in $(seq 100); do
    [[ -s "$state/port" ]] && grep -q "listening on https" "$state/console" && break
    sleep 0.1
done
base="https://127.0.0.1:$(cat "$state/port")"

control() {
    curl -sf --cacert "$state/ca.pem" -H 'Content-Type: application/json' -d "$2" "$base/__emulator/$1" >/dev/null
}

# Runs the CLI once in a session bus of its own with a keyring, and prints its peak resident set
# in kilobytes, then its exit code and the first line it wrote to standard error.
measure() {
    XDG_DATA_HOME="$state/keyrings" XDG_CONFIG_HOME="$state/config" \
        ZEROZIZ_API_BASE_URL="$base" ZEROZIZ_CA_FILE="$state/ca.pem" \
        ZEROZIZ_KEYCHAIN_SERVICE="zeroziz-bench-cli-memory" \
        dbus-run-session -- bash -c '
            echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
            set +e
            /usr/bin/time -f "%M" -o "$1/rss" "$2" call getCameraList >/dev/null 2>"$1/err"
            code=$?
            echo "$(tail -n 1 "$1/rss") $code $(head -n 1 "$1/err")"
        ' bash "$state" "$cli"
}

mkdir -p "$state/keyrings" "$state/config"
control faults/clear '{}'
read -r reference_kb reference_exit _ < <(measure)
printf '%-38s %8s KB  exit %s\n' "ordinary camera list (reference)" "$reference_kb" "$reference_exit"

worst_kb=$reference_kb
for fault in \
    'declared 50 MB|{"path":"/apiAppCamera/listCamera","bodyBytes":50000000}' \
    '50 MB without a declared length|{"path":"/apiAppCamera/listCamera","bodyBytes":50000000,"chunked":true}' \
    'endless body|{"path":"/apiAppCamera/listCamera","endless":true}' \
    'endless body, fast sender|{"path":"/apiAppCamera/listCamera","endless":true,"fast":true}'; do
    name="${fault%%|*}"
    control faults/clear '{}'
    control faults "${fault#*|}"
    read -r kb code message < <(measure)
    ratio=$(awk -v a="$kb" -v b="$reference_kb" 'BEGIN { printf "%.2f", a / b }')
    printf '%-38s %8s KB  x%s  exit %s  %s\n' "$name" "$kb" "$ratio" "$code" "$message"
    ((kb > worst_kb)) && worst_kb=$kb
done
# The flood origin: an endless list as fast as the connection takes it, over HTTP/2 if offered.
flood="$(sed -n 's/^Zeroziz cloud emulator flood origin on //p' "$state/console")"
if [[ -n "$flood" ]]; then
    control faults/clear '{}'
    read -r kb code message < <(base="$flood" measure)
    ratio=$(awk -v a="$kb" -v b="$reference_kb" 'BEGIN { printf "%.2f", a / b }')
    printf '%-38s %8s KB  x%s  exit %s  %s\n' "flood origin (fastest sender)" "$kb" "$ratio" "$code" "$message"
    ((kb > worst_kb)) && worst_kb=$kb
fi
worst_ratio=$(awk -v a="$worst_kb" -v b="$reference_kb" 'BEGIN { printf "%.2f", a / b }')
echo "cli-memory: worst peak $((worst_kb / 1024)) MB, x$worst_ratio the ordinary camera list" \
    "($((reference_kb / 1024)) MB)"
