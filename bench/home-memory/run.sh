#!/usr/bin/env bash
# Resident memory of the program signed in on its desktop home, read a while after the start,
# against the bare Qt Quick Controls window of bench/startup read the same way in the same run.
#
#   bench/home-memory/run.sh [BUILD_DIR] [--runs N] [--after-ms MS] [--program PATH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). The demo account is
# signed in with zeroziz-cli into a private session bus with an unlocked gnome-keyring, so the
# program opens on the desktop home (1280x800) with the map of the emulator's cameras and
# tiles. Settings and caches are the run's own. Prints every run, the medians (resident, mapped
# files, anonymous) and the ratio, then a final "home-memory: ..." line.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/relwithdebinfo"
if [[ $# -gt 0 && "$1" != --* ]]; then
    build="$(cd "$1" && pwd)"
    shift
fi
runs=3
after=12000
app="$build/zeroziz"
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --after-ms) after="$2"; shift 2 ;;
    --program) app="$2"; shift 2 ;;
    *) echo "usage: bench/home-memory/run.sh [BUILD_DIR] [--runs N] [--after-ms MS] [--program PATH]" >&2
       exit 2 ;;
    esac
done

cmake --build "$build" --target bench_home_memory zeroziz-cloud-emulator zeroziz-cli >/dev/null
driver="$build/bench/home-memory/bench_home_memory"
source "$root/scripts/emulator.sh"

state="$(mktemp -d)"
emulator_pid=
cleanup() {
    if [[ -n "$emulator_pid" ]]; then kill "$emulator_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$state"
}
trap cleanup EXIT INT TERM
start_emulator "$build" "$state" "$state/emulator.log"

export HOME="$state/home" XDG_CONFIG_HOME="$state/config" XDG_CACHE_HOME="$state/cache" \
    XDG_DATA_HOME="$state/data" QT_LOGGING_RULES="zeroziz.*.debug=false"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
export ZEROZIZ_KEYCHAIN_SERVICE="zeroziz-bench-home-memory-$$"
base=(--api-base-url "https://127.0.0.1:$port" --ca-file "$state/ca.pem")
program=("$app" "${base[@]}" --tile-host "127.0.0.1{s}:$tile_port"
    --tianditu-host "127.0.0.1:$tile_port")

dbus-run-session -- bash -c '
    echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$1" "${@:4:4}" login demo@zeroziz.com Demo1234 >/dev/null
    xvfb-run -a -s "-screen 0 1920x1080x24" "$2" --runs "$3" "${@:8}"
' bash "$build/tools/cli/zeroziz-cli" "$driver" "$runs" "${base[@]}" --after-ms "$after" \
    "${program[@]}" | tee "$state/out.txt"

ratio=$(sed -n 's/^home-memory: ratio //p' "$state/out.txt")
summary=$(sed -n 's/^home-memory: \(program .*\)$/\1/p' "$state/out.txt")
echo "home-memory: ${ratio} (program / bare window); ${summary}"
