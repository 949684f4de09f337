#!/usr/bin/env bash
# Memory and frame times of the gallery of a camera with 2,000 records, every page loaded by
# scrolling, against a bare Qt Quick window scrolled the same way in the same run.
#
#   bench/gallery/run.sh [BUILD_DIR] [--records N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs xvfb-run,
# dbus-run-session and gnome-keyring (the demo account signs in through the real credential
# store). Prints a final "gallery: ..." line.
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

cmake --build "$build" --target bench_gallery zeroziz-cloud-emulator >/dev/null
program="$build/bench/bench_gallery"

# The keyring, the preferences and the caches live in folders of their own for the run, so
# nothing is left behind and no earlier run's pictures are on disk.
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT
screen="${size}x24"
HOME="$state" XDG_DATA_HOME="$state/data" XDG_CACHE_HOME="$state/cache" \
    XDG_CONFIG_HOME="$state/config" QT_LOGGING_RULES="zeroziz.*.debug=false" \
    dbus-run-session -- bash -c '
    echo -n bench | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    xvfb-run -a -s "-screen 0 $1" "${@:2}"
' bash "$screen" "$program" "$@"
