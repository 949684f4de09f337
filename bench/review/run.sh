#!/usr/bin/env bash
# Going through a trail camera's 5,000 captures: grouping and drawing the visits view against
# drawing the plain gallery of the same records, keyboard paging in the preview against a bare
# Image flipping between local files of the same size, and the review database on a file
# against the same in memory; each printed as a ratio.
#
#   bench/review/run.sh [BUILD_DIR] [--records N] [--pages N] [--size WxH]
#
# BUILD_DIR defaults to build/relwithdebinfo (what scripts/build.sh makes). Needs xvfb-run,
# dbus-run-session and gnome-keyring. Prints a final "review: ..." line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/window-bench.sh"
run_window_bench bench_review "$@"
