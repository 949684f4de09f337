#!/usr/bin/env bash
# Frame times of the home map while it pans and zooms over the cloud emulator's tiles, against a
# bare Qt Quick window in the same run, and tile requests per visible tile.
#
#   bench/map-pan/run.sh [BUILD_DIR] [--duration-ms N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs xvfb-run, dbus-run-session and gnome-keyring (the demo
# account signs in through the real credential store). Prints a final "map-pan: ..." line.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/relwithdebinfo"
if [[ $# -gt 0 && "$1" != --* ]]; then
    build="$(cd "$1" && pwd)"
    shift
fi
size="1280x800"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    [[ "${args[$i]}" == --size ]] && size="${args[$((i + 1))]}"
done

cmake --build "$build" --target bench_map_pan >/dev/null
program="$build/bench/bench_map_pan"

# The keyring lives in a folder of its own for the run, so its password is ours to choose and
# nothing is left behind.
keyrings="$(mktemp -d)"
trap 'rm -rf "$keyrings"' EXIT
screen="${size}x24"
XDG_DATA_HOME="$keyrings" dbus-run-session -- bash -c '
    echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    xvfb-run -a -s "-screen 0 $1" "${@:2}"
' bash "$screen" "$program" "$@"
