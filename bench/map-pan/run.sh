#!/usr/bin/env bash
# Frame times of the home map while it pans and zooms over the cloud emulator's tiles, against a
# bare Qt Quick window in the same run, and tile requests per visible tile.
#
#   bench/map-pan/run.sh [BUILD_DIR] [--duration-ms N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes); the run starts with
# no tiles on disk. Needs xvfb-run, dbus-run-session and gnome-keyring. Prints a final
# "map-pan: ..." line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-bench.sh"
run_window_bench bench_map_pan "$@"
