#!/usr/bin/env bash
# zeroziz-cli export of 2,000 files of the emulator's object store against curl fetching the
# same addresses, four at a time each; then the same export killed halfway and started again.
#
#   bench/export/run.sh [BUILD_DIR] [--records N] [--rounds N]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes; configured here if
# missing). Needs /usr/bin/time, curl, jq, dbus-run-session and gnome-keyring (the CLI keeps
# its session in the credential store). Prints a final "export: ..." line of ratios.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/relwithdebinfo"
if [[ $# -gt 0 && "$1" != --* ]]; then
    build="$(cd "$1" && pwd)"
    shift
fi
records=2000
rounds=3
while [[ $# -gt 0 ]]; do
    case "$1" in
    --records) records="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    *) echo "bench/export: unknown option $1" >&2; exit 2 ;;
    esac
done
for tool in curl jq dbus-run-session gnome-keyring-daemon; do
    command -v "$tool" >/dev/null || { echo "bench/export: $tool is not installed" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "bench/export: /usr/bin/time is not installed" >&2; exit 1; }

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target zeroziz-cli zeroziz-cloud-emulator >/dev/null
cli="$build/tools/cli/zeroziz-cli"
emulator="$build/tools/cloud-emulator/zeroziz-cloud-emulator"
camera=861234056000101

state="$(mktemp -d)"
emulator_pid=""
cleanup() {
    if [[ -n "$emulator_pid" ]]; then
        kill "$emulator_pid" 2>/dev/null || true
        wait "$emulator_pid" 2>/dev/null || true
    fi
    rm -rf "$state"
}
trap cleanup EXIT

# The built-in seed with the busy camera's series grown to the records asked for, over 30 days.
jq --arg imei "$camera" --argjson count "$records" '
    .devices |= map(if .camera.bindImei == $imei
                    then .mediaSeries.count = $count | .mediaSeries.days = 30 else . end)' \
    "$root/tools/cloud-emulator/seed.json" >"$state/seed.json"

# The drawn files are kept between runs, so only the first run pays for drawing them.
mkdir -p "$build/bench-export-media"
"$emulator" --port 0 --port-file "$state/port" --ca-out "$state/ca.pem" --seed "$state/seed.json" \
    --media-cache "$build/bench-export-media" --no-media-fill --quiet >"$state/console" &
emulator_pid=$!
for _ in $(seq 300); do
    [[ -s "$state/port" ]] && grep -q "listening on https" "$state/console" && break
    sleep 0.1
done
base="https://127.0.0.1:$(cat "$state/port")"
store() {
    curl -sf --cacert "$state/ca.pem" "$base/__emulator/store"
}
clear_store() {
    curl -sf --cacert "$state/ca.pem" -X POST -H 'Content-Type: application/json' -d '{}' \
        "$base/__emulator/store/clear" >/dev/null
}

# Everything below runs in a session bus of its own with an unlocked keyring.
export base state cli camera rounds records
export XDG_DATA_HOME="$state/data" XDG_CONFIG_HOME="$state/config"
export ZEROZIZ_API_BASE_URL="$base" ZEROZIZ_CA_FILE="$state/ca.pem"
export ZEROZIZ_KEYCHAIN_SERVICE="zeroziz-bench-export"
export -f store clear_store
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
dbus-run-session -- bash -c '
set -euo pipefail
echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$cli" login demo@zeroziz.com Demo1234 >/dev/null

# The addresses of every record, as the cloud lists them, and the list curl reads.
: >"$state/urls"
for ((page = 1; ; ++page)); do
    "$cli" call getListSDMedias "$camera" "$page" >"$state/page.json"
    jq -r ".rows[].filePath" "$state/page.json" >>"$state/urls"
    [[ $(jq ".rows | length" "$state/page.json") -lt 60 ]] && break
done
files=$(wc -l <"$state/urls")
: >"$state/curl.cfg"
n=0
while read -r url; do
    n=$((n + 1))
    printf "url = \"%s\"\noutput = \"%s/curl/%d\"\n" "$url" "$state" "$n" >>"$state/curl.cfg"
done <"$state/urls"

curl_fetch() {
    rm -rf "$state/curl"
    mkdir -p "$state/curl"
    /usr/bin/time -f "%e %M" -o "$state/time" \
        curl -sSf --no-progress-meter --cacert "$state/ca.pem" --parallel --parallel-max 4 --create-dirs \
        -K "$state/curl.cfg"
    cat "$state/time"
}
cli_export() {
    rm -rf "$state/out" "$XDG_DATA_HOME/Zeroziz"
    /usr/bin/time -f "%e %M" -o "$state/time" \
        "$cli" export --camera "$camera" --jobs 4 --dest "$state/out" >/dev/null
    cat "$state/time"
}

# The object store draws a file the first time it is asked for: one pass of curl first.
curl_fetch >/dev/null
clear_store
bytes=$(du -sb "$state/curl" | cut -f1)
echo "bench-export: $files files, $((bytes / 1024 / 1024)) MB, $rounds rounds each, in turns"

: >"$state/figures"
for ((round = 1; round <= rounds; ++round)); do
    read -r cli_s cli_kb < <(cli_export)
    read -r curl_s curl_kb < <(curl_fetch)
    got=$(find "$state/out" -type f | wc -l)
    [[ $got -eq $files ]] || { echo "bench-export: the export wrote $got of $files files" >&2; exit 1; }
    printf "round %d: zeroziz-cli %6.2f s %7d KB   curl %6.2f s %7d KB\n" \
        "$round" "$cli_s" "$cli_kb" "$curl_s" "$curl_kb"
    echo "$cli_s $cli_kb $curl_s $curl_kb" >>"$state/figures"
done
median() { sort -n | awk "{ v[NR] = \$1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }"; }
cli_s=$(cut -d" " -f1 "$state/figures" | median)
cli_kb=$(cut -d" " -f2 "$state/figures" | median)
curl_s=$(cut -d" " -f3 "$state/figures" | median)
curl_kb=$(cut -d" " -f4 "$state/figures" | median)

# Killed halfway (SIGKILL: no chance to write anything more), then the same command again.
rm -rf "$state/out" "$XDG_DATA_HOME/Zeroziz"
clear_store
"$cli" export --camera "$camera" --jobs 4 --dest "$state/out" >/dev/null &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
    [[ $(find "$state/out" -type f 2>/dev/null | wc -l) -ge $((files / 2)) ]] && break
    sleep 0.05
done
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
first=$(store)
left=$(find "$state/out" -type f | wc -l)
stray=$(find "$state/out" -type f -name "*.part*" | wc -l)
"$cli" export --camera "$camera" --jobs 4 --dest "$state/out" --verbose >"$state/resumed"
second=$(store)
fetched=$(jq -r .bytes <<<"$second")
resumed_files=$(( $(jq -r .files <<<"$second") - $(jq -r .files <<<"$first") ))
again=$((fetched - bytes))
got=$(find "$state/out" -type f | wc -l)
skipped=$(grep -c "^skipped " "$state/resumed" || true)
echo "killed with $left files written ($stray partial names); the second run fetched" \
    "$resumed_files files and skipped $skipped; $got of $files files at the end"
echo "object store sent $((fetched / 1024)) KB over both runs for $((bytes / 1024)) KB of files"

awk -v cs="$cli_s" -v ck="$cli_kb" -v us="$curl_s" -v uk="$curl_kb" -v again="$again" \
    -v total="$bytes" "BEGIN {
    printf \"medians: zeroziz-cli %.2f s %d KB, curl %.2f s %d KB\n\", cs, ck, us, uk
    printf \"export: wall time %.2fx curl, peak memory %.2fx curl; killed halfway and resumed, \" \
           \"%.1f %% of the bytes fetched again\n\", cs / us, ck / uk, 100 * again / total
}"
'
