#!/usr/bin/env bash
# Start-up time of the program, from its start to the first frame of the login screen, against a
# bare Qt Quick Controls window measured the same way in the same run.
#
#   bench/startup/run.sh [BUILD_DIR] [--runs N] [--program PATH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes); --program times
# another build of the program (one with the ZEROZIZ_STARTUP_PROBE hook) against the same bare
# window, to compare builds. The cloud emulator runs as in scripts/run.sh. Two set-ups, each
# under a virtual display of its own: no session bus (nothing to keep the session in), and a
# private session bus with an unlocked gnome-keyring (as the tests have). Prints each set-up's
# first start (the caches the run starts with are empty, as on a fresh install), every warm run,
# the medians and ratios, then a final "startup: ..." line.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/relwithdebinfo"
if [[ $# -gt 0 && "$1" != --* ]]; then
    build="$(cd "$1" && pwd)"
    shift
fi
runs=15
app="$build/zeroziz"
while [[ $# -gt 0 ]]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --program) app="$2"; shift 2 ;;
    *) echo "usage: bench/startup/run.sh [BUILD_DIR] [--runs N] [--program PATH]" >&2; exit 2 ;;
    esac
done

cmake --build "$build" --target bench_startup zeroziz-cloud-emulator >/dev/null
driver="$build/bench/startup/bench_startup"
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

# Settings, caches and keyrings of the run's own, with an account history like a returning
# user's, so the login screen shows its address list; nobody is signed in.
export XDG_CONFIG_HOME="$state/config" XDG_CACHE_HOME="$state/cache" XDG_DATA_HOME="$state/data"
mkdir -p "$XDG_CONFIG_HOME/Zeroziz" "$XDG_DATA_HOME"
printf '[General]\naccount_history=demo@zeroziz.com, ranger@zeroziz.com\n' \
    >"$XDG_CONFIG_HOME/Zeroziz/Zeroziz Native.conf"
export ZEROZIZ_KEYCHAIN_SERVICE="zeroziz-bench-startup-$$"
program=("$app" --api-base-url "https://127.0.0.1:$port" --ca-file "$state/ca.pem"
    --tile-host "127.0.0.1{s}:$tile_port")
screen="-screen 0 1920x1080x24"

# Without a session bus. Unset, the address would let D-Bus start a bus for the display on its
# own (dbus-launch, with gnome-keyring behind it); an address it cannot use keeps that out.
# Each set-up starts with empty caches of its own (Qt's pipeline cache, Mesa's shader cache), as
# a fresh install does, so its first start is a first start.
XDG_CACHE_HOME="$state/cache-none" DBUS_SESSION_BUS_ADDRESS=disabled: \
    xvfb-run -a -s "$screen" "$driver" --runs "$runs" --label "no keyring" "${program[@]}" \
    | tee "$state/none.txt"
XDG_CACHE_HOME="$state/cache-keyring" dbus-run-session -- bash -c '
    echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    xvfb-run -a -s "$1" "${@:2}"
' bash "$screen" "$driver" --runs "$runs" --label "keyring" "${program[@]}" | tee "$state/keyring.txt"

none=$(sed -n 's/^no keyring: ratio //p' "$state/none.txt")
keyring=$(sed -n 's/^keyring: ratio //p' "$state/keyring.txt")
none_first=$(sed -n 's/^no keyring: first start ratio //p' "$state/none.txt")
keyring_first=$(sed -n 's/^keyring: first start ratio //p' "$state/keyring.txt")
echo "startup: ${none} without a keyring, ${keyring} with an unlocked keyring" \
    "(program / bare window, median of $runs alternating warm runs);" \
    "first start with empty caches ${none_first} and ${keyring_first}"
