#!/usr/bin/env bash
# The fleet health table against the camera panel on 500 cameras: the time from the camera
# list reply to the first frame that shows it in each, medians of alternating rounds, and
# their ratio.
#
#   bench/fleet/run.sh [BUILD_DIR] [--cameras N] [--rounds N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs xvfb-run,
# dbus-run-session and gnome-keyring. Prints a final "fleet: ..." line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-bench.sh"
run_window_bench bench_fleet "$@"
