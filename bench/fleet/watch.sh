#!/usr/bin/env bash
# The tray watch's resident memory and CPU over 10 minutes of watching 500 cameras with the
# window closed and a refresh every minute, against the same program idle at its login screen
# for as long; each printed as a ratio.
#
#   bench/fleet/watch.sh [BUILD_DIR] [--minutes N] [--cameras N]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs xvfb-run,
# dbus-run-session and gnome-keyring. Prints a final "fleet-watch: ..." line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-bench.sh"
run_window_bench bench_fleet_watch "$@"
