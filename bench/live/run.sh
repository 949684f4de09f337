#!/usr/bin/env bash
# The live view against the mpv command-line player on the emulator's RTSP stream, with the
# same options, in one run: time to the first picture, glass-to-glass delay, CPU.
#
#   bench/live/run.sh [BUILD_DIR] [--rounds N] [--warm-ms N] [--cpu-ms N] [--sample-ms N]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes; configured here if
# missing). Needs mpv, xvfb-run, dbus-run-session and gnome-keyring (the demo account signs in
# through the real credential store). Prints a final "live: ..." line of ratios (program / mpv).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/relwithdebinfo"
if [[ $# -gt 0 && "$1" != --* ]]; then
    build="$(cd "$1" && pwd)"
    shift
fi
command -v mpv >/dev/null || { echo "bench/live: mpv is not installed" >&2; exit 1; }

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_live zeroziz-cloud-emulator >/dev/null
program="$build/bench/bench_live"
# The debug log of a debug build would only slow the program down.
export QT_LOGGING_RULES="zeroziz.*.debug=false"

# The keyring and the settings live in a folder of their own for the run, so its password is
# ours to choose and nothing is left behind.
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
XDG_DATA_HOME="$sandbox" XDG_RUNTIME_DIR="$sandbox/runtime" dbus-run-session -- bash -c '
    echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
' bash "$program" "$@"
