#!/usr/bin/env bash
# Configures and builds into build/<type> (Release-like by default, Debug for tests).
# Usage: scripts/build.sh [RelWithDebInfo|Debug]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-RelWithDebInfo}
dir="$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
jobs=$(nproc)
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$dir" -j "$jobs"
echo "$dir"
