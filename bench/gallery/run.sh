#!/usr/bin/env bash
# Memory and frame times of the gallery of a camera with 2,000 records, every page loaded by
# scrolling, against a bare Qt Quick window scrolled the same way in the same run.
#
#   bench/gallery/run.sh [BUILD_DIR] [--records N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes); the run starts with
# no pictures on disk. Needs xvfb-run, dbus-run-session and gnome-keyring. Prints a final
# "gallery: ..." line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-bench.sh"
run_window_bench bench_gallery "$@"
